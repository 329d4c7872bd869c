/*
 * Runs the whole program inside the test process, with temporary folders in place of the user's
 * and the system's. The constructor prepares the folders, the language file and the port source,
 * and Run() then blocks until the program has ended. The window pointers are set once the program
 * has made its windows and cleared after the run, so Main(), Sub() and the connection steps work
 * only in between. The current folder belongs to the process, so two runs alive at once would
 * disturb each other.
 */
#include "ui/kit/shell/CShellRun.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/CUIModShowDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/UserFiles.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/GuiApplication.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"

CShellRun::CShellRun()
    : m_sysfs(m_sysfsFolder.path().toStdString()), m_previousFolder(std::filesystem::current_path()) {
    EnsureGuiApplication();
    // Made here and not in the initializer list, so that the application object exists before
    // them.
    m_pScript = std::make_unique<CUiScript>();
    m_pBoxes = std::make_unique<CMsgBoxAnswerer>();
    std::filesystem::current_path(m_currentFolder.path().toStdString());
    std::filesystem::create_directories(m_userFolder.UserFolder());
    WriteLanguageFile(0);
    m_environment.portSource = {m_sysfsFolder.path().toStdString(), m_deviceFolder.path().toStdString()};
}

// The destructor's body runs before the members are destroyed, so the process has left the
// temporary folder by the time that folder is removed.
CShellRun::~CShellRun() { std::filesystem::current_path(m_previousFolder); }

void CShellRun::AddStationPort(const std::string& devicePath, const std::string& tty) {
    m_sysfs.AddUsbTty(tty, "3a7f", "0001", "0000", "KS-EC");
    std::filesystem::create_symlink(devicePath, PortPath(tty));
}

std::string CShellRun::PortPath(const std::string& tty) const {
    return m_deviceFolder.path().toStdString() + "/" + tty;
}

bool CShellRun::Shown(const CTmplDlg& dialog) { return dialog.HasWindow() && dialog.Window()->isVisible(); }

// IsRunning() is asked first because there is no main window to ask until the program has made it.
bool CShellRun::AtConnectionDialog() const { return IsRunning() && Shown(m_pMain->SoftSet()); }

bool CShellRun::StartedUp() const {
    return m_pMain->StartupState() == 8 && m_pMain->Window()->isVisible() && !m_pMain->SoftSet().HasWindow();
}

void CShellRun::ConnectOverNetwork(const QString& address) {
    CSoftSet& dialog = m_pMain->SoftSet();
    // On a real display the list's pop-up takes the activation, and the window manager may not
    // give it back to the dialog; there the kind is chosen by keys on the closed box.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        ChooseItemByClickAt(dialog.KindList(), CSoftSet::kKindNetwork);
    } else {
        // The current row is read once, at the start, so one Down key is sent for each row between
        // it and the network's row, and none if that row is already chosen.
        for (int row = dialog.KindList()->currentIndex(); row < CSoftSet::kKindNetwork; ++row)
            QTest::keyClick(dialog.KindList(), Qt::Key_Down);
        ASSERT_TRUE(WaitUntil([&dialog] { return dialog.AddressBox()->isVisible(); })) << "no address box";
    }
    TypeInto(dialog.AddressBox()->lineEdit(), address);
    EXPECT_TRUE(dialog.ConnectButton()->isEnabled()) << "Connect for the typed address";
    UserClick(dialog.ConnectButton());
}

void CShellRun::ConnectOverUsb() { QTest::mouseClick(m_pMain->SoftSet().ConnectButton(), Qt::LeftButton); }

void CShellRun::Run() {
    CKSVToolsApp::Environment environment = m_environment;
    // The caller's own hook is copied before it is replaced and runs after the pointers are set,
    // so it can already use Main() and Sub().
    environment.onWindowsMade = [this, chained = m_environment.onWindowsMade](
                                    CUIModShowDlg& mainWindow, const CKSVToolsApp::SubWindowTable& subWindows) {
        m_pMain = &mainWindow;
        m_subWindows = subWindows;
        if (chained) chained(mainWindow, subWindows);
    };
    // A run that does not end by itself fails the test and is wound down, dialog by dialog.
    QTimer deadline;
    deadline.setSingleShot(true);
    QTimer windDown;
    QObject::connect(&deadline, &QTimer::timeout, [this, &windDown] {
        ADD_FAILURE() << "the run did not end; waiting for: " << m_pScript->Waiting();
        windDown.start(100);
    });
    // This timer repeats every 100 ms, because closing one dialog may let the program go on and
    // open another. The main window may not exist yet when the deadline strikes, hence the null
    // check.
    QObject::connect(&windDown, &QTimer::timeout, [this] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isVisible()) dialog->reject();
        if (m_pMain != nullptr) m_pMain->EndDialog(IDCANCEL);
    });
    deadline.start(m_deadlineMs);
    CKSVToolsApp(std::move(environment)).InitInstance();
    m_pMain = nullptr;
    m_subWindows = {};
}

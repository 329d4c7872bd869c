#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CSubDlg.h"
#include "app/CSubWindowSet.h"
#include "app/CUIModShowDlg.h"
#include "app/ShellPictures.h"
#include "platform/FakeSysfsTree.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/MsgBoxResult.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CShotRegistry.h"
#include "ui/kit/CTempUserFolder.h"
#include "ui/texts/CLanguage.h"

namespace {

constexpr int kFixtureUnits = 6;

// The main window connected over USB to the fixture station, its start-up finished and every
// unit bound to its sub-window; the connection dialog it opens with is ended as a connect ends it.
class ConnectedShell {
public:
    explicit ConnectedShell(CFakeHub& hub) : m_sysfs(m_sysfsDir.path().toStdString()) {
        const int32_t languageId = GetLanguageHolder().m_languageId;
        const char* index = languageId == 0x0011 ? "1\r\n" : languageId == 0x20004 ? "2\r\n" : "0\r\n";
        std::filesystem::create_directories(m_userFolder.UserFolder());
        std::ofstream(m_userFolder.UserFolder() + "language.cnf", std::ios::binary) << index;
        m_sysfs.AddUsbTty("ttyACM0", "3a7f", "0001", "0000", "KS-EC");
        RegisterShellPictures();
        m_subs.Create();
        m_main.SetComAndData(&hub);
        m_main.SetSubWindows(m_subs.Table());
        m_main.SoftSet().SetPortListSource({m_sysfsDir.path().toStdString(), "/dev"});
        QTimer::singleShot(0, [this] {
            m_main.NotifyState(0, 1);
            m_main.SoftSet().EndDialog(IDOK);
        });
        m_main.CreateWindow(nullptr);
        for (int tick = 0; tick < 4 && m_main.StartupState() != 4; ++tick) m_main.Timers().Fire(CUIModShowDlg::kStartupTimer);
        while (m_main.StartupState() != 8) QApplication::processEvents();
        m_main.Timers().Fire(CUIModShowDlg::kStatusTimer);
    }
    ~ConnectedShell() {
        m_main.Window()->hide();
        m_main.EndRun();
    }

    CUIModShowDlg& Main() { return m_main; }
    CSubDlg& Sub(int index) { return m_subs.At(index); }

private:
    CTempUserFolder m_userFolder;
    QTemporaryDir m_sysfsDir;
    FakeSysfsTree m_sysfs;
    CSubWindowSet m_subs;
    CUIModShowDlg m_main{nullptr};
};

const ShotRegistration kMainWindow("main_window", [](CFakeHub& hub, const ShotSample::Capture& capture) {
    ConnectedShell shell(hub);
    shell.Main().Window()->show();
    QApplication::processEvents();
    capture(*shell.Main().Window());
});

const ShotRegistration kSubWindows("sub_windows", [](CFakeHub& hub, const ShotSample::Capture& capture) {
    ConnectedShell shell(hub);
    for (int unit = 0; unit < kFixtureUnits; ++unit) {
        shell.Main().ShowSubWindow(unit);
        QApplication::processEvents();
        capture(*shell.Sub(unit).Window());
        shell.Sub(unit).Window()->hide();
    }
});

}  // namespace

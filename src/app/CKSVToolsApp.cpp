#include "app/CKSVToolsApp.h"

#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>

#include "app/CRunModeStart.h"
#include "app/CStationComm.h"
#include "app/CSubWindowSet.h"
#include "app/CUIModShowDlg.h"
#include "app/ShellPictures.h"
#include "comm/serial/trace/DebugFile.h"
#include "comm/serial/trace/DebugTrace.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/MakeCmdTransDlg.h"

CKSVToolsApp::CKSVToolsApp() = default;

CKSVToolsApp::CKSVToolsApp(Environment environment) : m_environment(std::move(environment)) {}

bool CKSVToolsApp::InitInstance() {
    // Held until the run ends. A second instance of a mode that keeps to one ends here, before
    // any window and without touching the first one's debug file.
    CRunModeStart runMode(m_environment.arguments);
    if (!runMode.TakeInstanceLock()) return false;
    // Hiding the main window for a connect, or closing a sub-window meanwhile, must not end the run.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    RegisterShellPictures();
    CUIModShowDlg mainWindow(nullptr);
    std::unique_ptr<CCommStack> comm =
        m_environment.makeCommStack ? m_environment.makeCommStack() : std::make_unique<CStationComm>();
    mainWindow.SetComAndData(&comm->Hub());
    mainWindow.SoftSet().SetPortListSource(m_environment.portSource);
    mainWindow.SoftSet().SetWebPort(m_environment.webPort);
    mainWindow.SetStdDefFolders(m_environment.stdDefFolders);
    auto traceWindow = std::make_unique<MakeCmdTransDlg>(nullptr);
    runMode.Apply();
    DebugTrace("RunMode %d\r\n", runMode.Mode());
    if (runMode.ShowsCommandTrace()) {
        traceWindow->show();
        DebugTrace("コマンドトレース画面表示\r\n");
    }

    CSubWindowSet subWindows;
    subWindows.Create();
    mainWindow.SetSubWindows(subWindows.Table());
    if (m_environment.onWindowsMade) m_environment.onWindowsMade(mainWindow, subWindows.Table());

    RunMainWindow(mainWindow);

    mainWindow.EndRun();
    // The worker leaves the hub before the hub and the transports go.
    mainWindow.StopWorker();
    traceWindow.reset();
    comm.reset();
    subWindows.Destroy();
    // The end line, once nothing of the run traces any more; the debug run modes' file ends with it.
    DebugFile::GetInstance().Close();
    return false;
}

// The main window runs beside the sub-windows, not over them: a loop of its own until it ends.
void CKSVToolsApp::RunMainWindow(CUIModShowDlg& mainWindow) {
    mainWindow.CreateWindow(nullptr);
    auto* window = qobject_cast<QDialog*>(mainWindow.Window());
    if (mainWindow.EndedWhileOpening() || window == nullptr) return;
    QEventLoop loop;
    QObject::connect(window, &QDialog::finished, &loop, &QEventLoop::quit);
    window->show();
    loop.exec();
}

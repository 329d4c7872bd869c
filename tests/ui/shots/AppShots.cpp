/*
 * Registers pictures of the main window and of the units' sub-windows. Each shot builds a
 * ConnectedShell, which prepares a user folder and a fake USB port, starts the main window and
 * drives it by timers and events until its start-up is over. The shot then shows a window, lets
 * the event queue run so that it is painted, and hands it to the capture callback. The shell reads
 * the language when it is built, so a shot that wants another one must set it before.
 */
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
#include "ui/framework/CQtTranslation.h"
#include "ui/framework/runs/MsgBoxResult.h"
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
        // The saved index is 1 for 0x0011, 2 for 0x20004 and 0 for any other language. It is
        // written before the main window is created, so that the start-up finds the language of
        // the shot.
        const char* index = languageId == 0x0011 ? "1\r\n" : languageId == 0x20004 ? "2\r\n" : "0\r\n";
        std::filesystem::create_directories(m_userFolder.UserFolder());
        std::ofstream(m_userFolder.UserFolder() + "language.cnf", std::ios::binary) << index;
        m_sysfs.AddUsbTty("ttyACM0", "3a7f", "0001", "0000", "KS-EC");
        RegisterShellPictures();
        m_subs.Create();
        m_main.SetComAndData(&hub);
        m_main.SetSubWindows(m_subs.Table());
        m_main.SoftSet().SetPortListSource({m_sysfsDir.path().toStdString(), "/dev"});
        // The zero timer is queued before CreateWindow and runs from the first event loop that
        // turns afterwards. The connection is reported before the dialog ends, so the main window
        // already knows it when IDOK arrives.
        QTimer::singleShot(0, [this] {
            m_main.NotifyState(0, 1);
            m_main.SoftSet().EndDialog(IDOK);
        });
        m_main.CreateWindow(nullptr);
        // At most four start-up ticks are fired by hand, stopping early at state 4. The way from
        // there to state 8 runs through the event queue, so the loop after this one keeps
        // processing events and ends only when state 8 is reached.
        for (int tick = 0; tick < 4 && m_main.StartupState() != 4; ++tick) m_main.Timers().Fire(CUIModShowDlg::kStartupTimer);
        while (m_main.StartupState() != 8) QApplication::processEvents();
        // Status is brought up to date by one tick fired by hand, so a picture does not depend on
        // when the real timer would run.
        m_main.Timers().Fire(CUIModShowDlg::kStatusTimer);
    }
    ~ConnectedShell() {
        // The window is hidden and the run ended while the sub-windows and the fake port still
        // exist.
        m_main.Window()->hide();
        m_main.EndRun();
    }

    CUIModShowDlg& Main() { return m_main; }
    CSubDlg& Sub(int index) { return m_subs.At(index); }

private:
    // The order of these members matters, since they are built from top to bottom and destroyed in
    // reverse. The fake tree needs the directory's path, and the main window, which holds the
    // sub-window table, must go before the sub-windows.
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
        // Hidden again before the next unit, so that one sub-window at a time is on the screen.
        shell.Sub(unit).Window()->hide();
    }
});

// Two places hold the language: the program's own texts follow the holder, and Qt's built-in texts
// follow the translation. Changing one alone would mix languages in a window.
void ApplyLanguage(int32_t languageId) {
    GetLanguageHolder().SetUiLanguage(languageId);
    CQtTranslation::Apply(static_cast<uint32_t>(languageId));
}

// The IO-Link master's sub-window opened in another language and then given the shot's language,
// as a user who changes the language with the window open sees it.
const ShotRegistration kIolinkAfterLanguageChange("sub_window_iolink_after_language_change",
                                                  [](CFakeHub& hub, const ShotSample::Capture& capture) {
                                                      constexpr int kIolinkMaster = 5;
                                                      constexpr int32_t kEnglish = 0x0009;
                                                      constexpr int32_t kJapanese = 0x0011;
                                                      const int32_t shotLanguage =
                                                          GetLanguageHolder().m_languageId;
                                                      // The starting language must differ from the shot's:
                                                      // an English shot starts in Japanese, and any other
                                                      // shot starts in English.
                                                      ApplyLanguage(shotLanguage == kEnglish ? kJapanese
                                                                                             : kEnglish);
                                                      ConnectedShell shell(hub);
                                                      shell.Main().ShowSubWindow(kIolinkMaster);
                                                      QApplication::processEvents();
                                                      // The language is switched before the notice, so
                                                      // that the open window finds the new texts when it
                                                      // is told to change.
                                                      ApplyLanguage(shotLanguage);
                                                      shell.Main().NotifyState(1, shotLanguage);
                                                      QApplication::processEvents();
                                                      capture(*shell.Sub(kIolinkMaster).Window());
                                                      shell.Sub(kIolinkMaster).Window()->hide();
                                                  });

// The units the 18-unit station adds to the fixture's kinds: the 4-channel analog input and
// output, the 8-point digital input/output and the 2-channel analog input/output.
const ShotRegistration kStation18SubWindows("sub_windows_station18",
                                            [](CFakeHub&, const ShotSample::Capture& capture) {
                                                // A hub of its own takes the place of the one passed
                                                // in, which holds the fixture station. If the
                                                // station cannot be loaded, the shot ends without a
                                                // picture.
                                                CFakeHub hub;
                                                if (!hub.LoadStation("station18")) return;
                                                ConnectedShell shell(hub);
                                                for (const int unit : {3, 4, 9, 10}) {
                                                    shell.Main().ShowSubWindow(unit);
                                                    QApplication::processEvents();
                                                    capture(*shell.Sub(unit).Window());
                                                    shell.Sub(unit).Window()->hide();
                                                }
                                            });

}  // namespace

#pragma once

#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "CStallWatchdog.h"
#include "CWriteLedger.h"
#include "SoakOptions.h"
#include "ui/kit/shell/CIolinkMasterSteps.h"

class CFakeFileChooser;
class CShellRun;
class CSoakStation;
class CForceDlg;
class QWidget;

// Acts as a user and as the station's faults at once, for the soak's duration, choosing each step
// with a generator seeded from the options; every step is printed, so that a failure can be
// replayed. A tick every 100 ms, which runs in whatever event loop is running (the program's
// boxes, progress and dialogs run their own), looks at the program and may take one step. While a
// modal window is up the user acts on it only: he answers a box after holding it open a while,
// connects or disconnects in the connection dialog, or cancels a progress. Otherwise he opens
// pages, forces outputs, registers IODD files and scans the IO-Link master, opens a device window
// and its tabs, closes windows, or opens the connection dialog. Meanwhile the station falls
// silent, refuses, holds or delays its replies, fails one command, changes its units or is killed
// and started again.
//
// It fails the run when a modal window the program runs (a progress, a box once answered) waits
// longer than the hang bound, when the link sends nothing for that long while it is up with no
// fault on, when a confirmed write is neither made once nor told, and when the program does not
// end after the soak; a blocked UI thread is caught by the stall watchdog.
class CSoakDriver : public QObject {
public:
    CSoakDriver(CShellRun& run, CSoakStation& station, CFakeFileChooser& chooser, const SoakOptions& options,
                QString ioddFolder);

    // Before the run: the tick starts and every box is handed to the driver.
    void Start();
    // After the run: the write under way judged, and what was seen.
    void Finish();
    const std::vector<std::string>& Failures() const { return m_failures; }

private:
    struct HeldBox {
        QPointer<QMessageBox> box;
        int holdTicks = 0;
        bool answered = false;
        double ageSeconds = 0;
    };
    struct Fault {
        std::string offLine;
        double offAt = 0;
        bool keepsReplies = false;
    };
    struct Choice {
        int weight;
        std::function<bool()> possible;
        std::function<void()> act;
    };

    void Tick();
    void KeepWatch(double elapsed);
    void Step(const std::string& text);
    void Fail(const std::string& text);
    // Runs the action from an event of its own, so that a modal window it opens runs while the
    // ticks go on; ticks choose nothing until that window is up or the action has returned.
    void Act(const std::string& text, std::function<void()> action);
    bool ActionUnderWay() const;
    int Random(int low, int high);
    bool Chance(int inHundred);
    void ChooseOne(const std::vector<Choice>& choices);

    // Boxes.
    void HandBoxesToDriver();
    void BoxOpened(QMessageBox& box);
    void ActOnBox(HeldBox& held);
    int ChooseAnswer(const std::vector<int>& answers);
    HeldBox* HeldOf(QWidget* modal);

    // Modal windows other than boxes.
    void ActOnModal(QWidget& modal);
    void ActOnConnectionDialog();
    bool IsConnectionDialog(QWidget& modal) const;
    void CheckModalAge(double elapsed);
    static std::string Describe(QWidget& modal);
    double Now() const;
    void RelinkPort();

    // The user at the main window.
    void ActAtMainWindow();
    void OpenConnectionDialog();
    void Connect();
    void OpenForcedIoPage();
    void ForceAndApply();
    void ReleaseAllForcing();
    CForceDlg* ForcePage() const;
    CForceDlg* ShownForcePage() const;
    // The place of the first unit of the kind the program has bound, 0 when there is none.
    int UnitAt(uint32_t unitWord) const;
    CIolinkMasterSteps Master() const;
    bool MasterPresent() const;
    bool Registered() const;
    void OpenRegistrationPage();
    // The registration page's button when the page is shown and the button can be clicked.
    QWidget* RegistrationButton(int id) const;
    static void ClickIfThere(QWidget* button);
    void CloseAWindow();
    void ClickDeviceTab();
    bool DeviceWindowShown() const;

    // The station.
    void MaybeTurnAFault();
    void TurnFault(const std::string& onLine, const std::string& offLine, bool keepsReplies);
    void EndDueFaults();
    void KillStation();
    void RestartStation();
    bool ReplyFaultOn() const;

    // Checks.
    void CheckWrite();
    void CheckLinkGoesOn(double elapsed);
    void WindDown();
    void WindDownStep();

    CShellRun& m_run;
    CSoakStation& m_station;
    CFakeFileChooser& m_chooser;
    SoakOptions m_options;
    QString m_ioddFolder;
    std::mt19937 m_random;
    QTimer m_tick;
    QElapsedTimer m_clock;
    double m_lastTickSeconds = 0;
    CStallWatchdog m_watchdog;
    CWriteLedger m_ledger;
    double m_writeOpenedAt = 0;
    std::vector<HeldBox> m_boxes;
    double m_modalAge = 0;
    int m_modalHold = 0;
    QPointer<QWidget> m_lastModal;
    int m_modalHoldTicks = 0;
    std::vector<Fault> m_faults;
    double m_restartAt = -1;
    struct ActionStart {
        QPointer<QWidget> modal;
        double at = 0;
    };
    std::vector<ActionStart> m_modalsAtActionStart;
    int m_nQueuedActions = 0;
    int m_nTicks = 0;
    double m_checkElapsed = 0;
    double m_endAskedAt = -1;
    int m_nSteps = 0;
    std::string m_lastStep = "start-up";
    std::vector<std::string> m_failures;
    bool m_bConfirmingWrite = false;
    bool m_bConfirmingRelease = false;
    std::string m_writeStep;
    // The user chose Disconnect and has not connected since: no failure of that link is told.
    bool m_bUserClosedLink = false;
    // The connection dialog shown was opened by the user from the main window.
    bool m_bDialogFromMainWindow = false;
    bool m_bWindingDown = false;
    double m_windDownAt = 0;
    double m_linkQuietSeconds = 0;
    size_t m_lastRequests = 0;
    int m_nBoxes = 0;
    int m_nFaults = 0;
};

#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "CClearJudge.h"
#include "CConnectWatch.h"
#include "CIsduReadJudge.h"
#include "CIsduWriteJudge.h"
#include "CMemoryWatch.h"
#include "CReleaseJudge.h"
#include "CStallWatchdog.h"
#include "CStationWriteJudge.h"
#include "CWriteBoxJudge.h"
#include "CWriteLedger.h"
#include "SoakOptions.h"
#include "ui/kit/shell/CIolinkMasterSteps.h"

class CFakeFileChooser;
class CShellRun;
class CSoakStation;
class CDlgHaveTab;
class CForceDlg;
class CIOLnkMstrISDU;
class CIoddDeviceList;
class CListBinary;
class CPageStep;
class CNowUnit;
class CListTmpDlg;
class CSetUnitDlg;
class CDlgTmpTab;
class QFileDialog;
class QWindow;
class QWidget;

// Acts as a user and as the station's faults at once, for the soak's duration, choosing each step
// with a generator seeded from the options; every step is printed, so that a failure can be
// replayed. A tick every 100 ms, which runs in whatever event loop is running (the program's
// boxes, progress and dialogs run their own), looks at the program and may take one step. While a
// modal window is up the user acts on it only: he answers a box after holding it open a while,
// connects or disconnects in the connection dialog, or cancels a progress. Otherwise he opens
// pages, forces outputs, changes a unit's setting and applies it, sets the station's clock, clears
// its error log, resets its latched LEDs (now and then with the station spoiling its answers to
// that command first), registers IODD files and scans the IO-Link master, opens a device window
// and its tabs, writes on the master's ISDU page (now and then on a station silent for unit mails
// or slow), closes windows, or opens the connection dialog. Meanwhile the station falls
// silent, refuses, holds or delays its replies, fails one command, changes its units, asks for a
// login or is killed and started again. Some steps come as a sequence that meets one fault at a
// given moment: two Applies 1.2 s apart on a slow station, a write of several lines cut by the
// station's end, an answer just after its time-out, a write confirmed as the link gives up,
// Disconnect during an unanswered write, a login cancelled over a write, Qt's own folder chooser
// held open while the units change or a Retry connects, a device window closed while its reads
// wait or during "Read all" on a slow station, a read on the IO-Link master's ISDU page beside
// that window's "Read all" of the same port, the window closed while both wait on a slow station,
// "All unit cancel" with both sides of the IO-Link master of 256-byte sides just forced, a login
// forced during a Device scan, a station killed right after a scan's Yes, and two clears of a
// unit's current-status page in a row on a slow station.
//
// It fails the run when a modal window the program runs (a progress, a box once answered) waits
// longer than the hang bound, when the link sends nothing for that long while it is up with no
// fault on, when a write is judged wrong by the station's own record (CWriteLedger), when a side
// the user released with "All unit cancel" stays forced there (CReleaseJudge), when a read the
// ISDU page started neither reaches the station nor is told as not done (CIsduReadJudge), when a
// write on the ISDU page is told as not made though the station took it, or "Succeeded" though it
// did not (CIsduWriteJudge), when a clear the station refused is not told once (CClearJudge), when
// a settings write, a clock write, a log clear or a latch reset is told as refused, not sent or
// maybe not made against what the station received and refused (CStationWriteJudge), when
// a modal window is not the active window once it has opened, when a folder chooser outlives the
// window it belongs to, when a box about a closed device window opens, when the user's Connects on a
// healthy station fail in a row for a minute (CConnectWatch), and when the program does not end
// after the soak; a blocked UI thread is caught by the stall watchdog.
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
    // A write the user makes with a click and a confirmation: its step, kind and unit.
    struct OwnWrite {
        std::string step;
        CStationWriteJudge::Kind kind = CStationWriteJudge::Kind::Settings;
        int unit = 0;
    };
    struct HeldBox {
        QPointer<QMessageBox> box;
        int holdTicks = 0;
        bool answered = false;
        double ageSeconds = 0;
        // The write it asks the user to confirm, made once he answers Yes or OK.
        std::optional<OwnWrite> confirms;
    };
    struct Fault {
        std::string offLine;
        double offAt = 0;
        bool keepsReplies = false;
        int delayMs = 0;  // a delay's, 0 for other faults
        bool hindersConnect = false;
    };
    struct Choice {
        int weight;
        std::function<bool()> possible;
        std::function<void()> act;
    };
    // A step of a sequence, taken once its time has come and no modal window is up (or, with
    // overModal, whatever is up).
    struct FollowUp {
        double at = 0;
        std::string text;
        std::function<void()> act;
        bool overModal = false;
    };
    // The write an Apply makes, until its confirmation is answered.
    struct PendingWrite {
        std::string step;
        std::string target;
        int unit = 0;
        CWriteLedger::Points points;
        // It goes out as one line or one HTTP request.
        bool oneRequest = true;
    };

    void Tick();
    void KeepWatch(double elapsed);
    void Step(const std::string& text);
    void Fail(const std::string& text);
    // Runs the user's action from an event of its own, so that a modal window it opens runs while
    // the ticks go on; ticks choose nothing until that window is up or the action has returned.
    // The action is done only while the window he chose it at is still the one in front (the
    // modal window, or none): one that came up meanwhile (a box a deferred call opened, a login)
    // keeps him from reaching it, and the step is told as not done and unreachable runs instead.
    void Act(const std::string& text, std::function<void()> action, std::function<void()> unreachable = {});
    // The same for a step that is not the user's (the station's, the soak's end): done whatever
    // is in front.
    void ActAnyway(const std::string& text, std::function<void()> action);
    bool ActionUnderWay() const;
    int Random(int low, int high);
    bool Chance(int inHundred);
    void ChooseOne(const std::vector<Choice>& choices);

    // Boxes.
    void HandBoxesToDriver();
    void BoxOpened(QMessageBox& box);
    void ActOnBox(HeldBox& held);
    // What an answer landed on a box means: a write confirmed, a release, a scan's Yes.
    void NoteAnswer(bool asks, int answer);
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
    // As a user: the unit's picture on the unit configuration page clicked, then Settings; false,
    // with the reason told, when the sub-window is not shown then.
    bool OpenSubWindow(int unit);
    static void ClickTabOf(CDlgHaveTab& window, int index);
    void OpenForcedIoPage(uint32_t unitWord);
    // Forces a point of the unit's forced I/O page, an output or (on an IO-Link master's page, its
    // side chosen first) an input, and clicks Apply; the confirmation is answered Yes at once when
    // `yes`, after holdTicks when given.
    void ForceAndApply(uint32_t unitWord, bool yes = false, int holdTicks = -1, bool input = false);
    // "All unit cancel" on the unit's forced I/O page; the confirmation answered Yes at once when
    // `yes`.
    void ReleaseAllForcing(uint32_t unitWord, bool yes = false);
    CForceDlg* ForcePage(uint32_t unitWord) const;
    CForceDlg* ShownForcePage(uint32_t unitWord) const;
    // The points of one side the page shows, as the user sees them set.
    static CWriteLedger::Points ShownPoints(CForceDlg& page, bool input);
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
    void OpenDeviceWindow();
    void ClickDeviceTab();
    // Whether "Device settings" of port 0 can be clicked once the registration page is in sight.
    bool DeviceSettingsReady() const;
    bool DeviceWindowShown() const;
    QWidget* ReadAllButton() const;
    // The device window's tab of the page with "Read all", -1 when the port's device has none.
    int ReadAllTab() const;

    // Clears on a unit's current-status page: "Reset Off_On cycle" of the output unit, the
    // data-storage clear of the IO-Link master.
    CNowUnit* StatusPage(uint32_t unitWord) const;
    static int ClearButton(uint32_t unitWord);
    // The page opened, then its clear clicked; the channel selection it opens is answered by the
    // tick. The station refuses unit mails first when `refused`.
    void ClearOnStatusPage(uint32_t unitWord, bool refused);
    void ClickClear(uint32_t unitWord);
    bool OpenStatusPage(uint32_t unitWord);
    bool IsClearSelection(QWidget& modal);
    // Every channel chosen, then OK (or Cancel now and then); the unit's window closed a moment
    // later when the step asked for it.
    void ActOnClearSelection();
    // The station refuses the next unit mail (USB) or unit mails for a while (web).
    void RefuseUnitMails();
    void TwoClearsOnASlowStation(uint32_t unitWord);

    // Settings and the station's own writes.
    // As a user: the unit's sub-window opened and the tab of the page clicked; false, with the
    // reason told, when the page is not in sight then. `page` looks the page up as it is now.
    bool OpenPageOf(uint32_t unitWord, const std::function<CDlgTmpTab*()>& page);
    // The unit's first page of settings among its tabs, null when it has none.
    CListTmpDlg* SettingsPage(uint32_t unitWord) const;
    CSetUnitDlg* UnitSettingsPage(uint32_t unitWord) const;
    // A setting of the unit's settings page changed as a user does (its cell clicked, another item
    // of the pop-up clicked), then Apply.
    void ChangeSettingAndApply(uint32_t unitWord);
    void ChooseOtherSetting(CPageStep& step, uint32_t unitWord);
    // "Set time for KS" on the coupler's settings page; the date and time dialog it opens is
    // answered by the tick.
    void SetTheStationClock();
    bool IsClockDialog(QWidget& modal) const;
    void ActOnClockDialog();
    // Clear on the main window's Error tab, and the latch reset on the coupler's current-status
    // page: each asks first, and the box's Yes or OK makes the write.
    void ClearTheErrorLog();
    void ResetTheLatches();
    // Now and then the station spoils its answers to the command first: refused, failed,
    // unreadable or none, as the road allows.
    void MaybeSpoilCommand(const std::string& code);
    void CheckStationWrites(bool atEnd);

    // Sequences.
    void After(double seconds, std::string text, std::function<void()> act, bool overModal = false);
    bool RunDueFollowUp(bool modalUp);
    void TwoQuickApplies();
    void CutSeveralLineWrite();
    void ForceAndCut();
    void AnswerJustAfterTimeOut();
    void ConfirmAsLinkGivesUp();
    void DisconnectDuringWrite();
    void LoginCancelledOverWrite();
    void HoldFolderChooser();
    void ActOnFolderChooser(QFileDialog& chooser);
    // Runs the steps on port 0's device window, opened first (from the registration page) when
    // not in sight.
    void OnDeviceWindow(std::function<void()> then);
    // Read all on the device window, closed while its reads wait: the station silent to device
    // requests, or slow to every request.
    void CloseDeviceWindowWhileReading(bool slowStation);
    void ReadAllThenClose(bool slowStation);
    // The device window's tab of the page with Read all clicked, then Read all.
    void ReadAllOnDeviceWindow();
    void CloseDeviceWindowAfter(double seconds, std::string text);
    // The device window's Parameter page when the window is shown, null otherwise.
    CIoddDeviceList* ParameterPage() const;
    // A value of the Parameter page chosen as a user does (its set value clicked, another item of
    // the pop-up clicked), then Apply all; now and then the station spoils its answer to the mail.
    void WriteOnDeviceWindow();
    // False, with the reason told, when the row clicked offers no choice.
    bool ChooseOtherParameterValue(CIoddDeviceList& page);
    void SlowStation();
    // A read of an index port 0's device holds on the ISDU page and Read all on that port's device
    // window, in either order, the window closed while both wait on a slow station.
    void IsduReadBesideReadAll();
    void IsduReadAndReadAllThenClose();
    // The ISDU page's read of an index and Read all on that port's device window, the station
    // refusing reads of the index after the page's read (its result must stay its own) or before
    // it (the page must tell the refusal).
    void IsduReadBesideARefusal();
    void IsduReadThenRefusedReadAll();
    // As a user: the master's ISDU tab, port 0 and the direction chosen, the index typed and the
    // subindex emptied, then `typeData` (a write's size and bytes) and Start. The time of the
    // Start, or a negative one with the reason told ("nothing <done>") when the page started none.
    double StartOnIsduPage(int directionRadio, int index, const std::function<bool(CPageStep&)>& typeData,
                           const std::string& done);
    // As a user: the master's ISDU tab, port 0 and Read chosen, the index typed, then Start.
    void ReadIsduOnPage(int index);
    // A write on the ISDU page, now and then on a station silent for unit mails or slow.
    void WriteOnIsduPage();
    // As a user: the master's ISDU tab, port 0 and Write chosen, the scratch index, the size and
    // bytes of their own typed, then Start.
    void WriteIsduOnPage(int size);
    // The ISDU page of the IO-Link master, opened on its tab first; null, with the reason told,
    // when it is not in sight then.
    CIOLnkMstrISDU* OpenIsduPage();
    // The ISDU page when it has a window, shown or not.
    CIOLnkMstrISDU* IsduPage() const;
    // Runs the steps on the big IO-Link master's forced I/O page, opened first when not in sight.
    void OnBigMasterPage(std::function<void()> then);
    void CancelAllWithBigMasterForced();
    void ForceBothSidesThenCancelAll();
    void LoginDuringScan();
    void KillAfterScanYes();
    // A Device scan answered Yes while port 0's device window cannot be opened yet, so that the
    // sequences on the device window come before the faults undo the scan.
    void ScanForTheDeviceWindow();
    void ScanAnsweredYes(const std::string& what, bool killAfterYes);
    // Checks of the sequences.
    void CheckModalOnTop(QWidget& modal);
    // Whether the modal window is transient for a window that is shown.
    static bool OverAShownWindow(const QWidget& modal);
    static std::string HiddenWindow(const QWindow* window);
    void CheckFolderChooser();
    void CheckDeviceBox(const QString& text);

    // The station.
    // The station killed or its units changed: what the soak's writes went to is not where it was.
    void NoteStationChanged();
    void MaybeTurnAFault();
    void TurnFault(const std::string& onLine, const std::string& offLine, bool keepsReplies);
    void EndDueFaults();
    void KillStation();
    void RestartStation();
    bool ReplyFaultOn() const;
    // The delay in ms when a delay is the only fault keeping replies; 0 otherwise.
    int OnlyDelayMs() const;
    // Down, or a fault keeps its replies (other than by a delay) or asks for a login.
    bool StationSilenced() const;
    // A fault under which a request may leave the program and never reach the station: down,
    // deaf, a login asked.
    bool SwallowsRequests() const;

    // Checks.
    void CheckWrites(bool atEnd);
    // The ISDU page's reads and writes.
    void CheckIsduPage(bool atEnd);
    void CheckClears(bool atEnd);
    // The bytes a byte list of the ISDU page holds, at most `most`, in hex.
    static std::string ListBytes(CListBinary& list, size_t most = SIZE_MAX);
    void WatchMemory();
    void FailAll(const std::vector<std::string>& failures, const std::string& judged);
    void WatchLink();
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
    std::chrono::steady_clock::time_point m_startTime;
    double m_lastTickSeconds = 0;
    CStallWatchdog m_watchdog;
    CWriteLedger m_ledger;
    CReleaseJudge m_releases;
    // The step of the "All unit cancel" whose confirmation is awaited.
    std::string m_pendingRelease;
    CConnectWatch m_connects;
    CIsduReadJudge m_isduReads;
    CIsduWriteJudge m_isduWrites;
    // The ISDU page's last request is a write; the writes it made.
    bool m_bIsduPageWrites = false;
    int m_nIsduWrites = 0;
    CClearJudge m_clears;
    // The unit whose clear's channel selection is awaited, 0 for none; its window is closed once
    // the clear is made when asked.
    uint32_t m_dwClearingUnitWord = 0;
    bool m_bCloseAfterClear = false;
    CWriteBoxJudge m_writeBoxes;
    CStationWriteJudge m_stationWrites;
    // The write the box about to open asks the user to confirm.
    std::optional<OwnWrite> m_pendingOwnWrite;
    CMemoryWatch m_memory;
    PendingWrite m_pendingWrite;
    bool m_bLinkUp = false;
    std::vector<FollowUp> m_followUps;
    // The next confirmation of a write is answered Yes: at once, or after this many ticks.
    bool m_bScriptedYes = false;
    int m_nScriptedHoldTicks = 0;
    bool m_bKillAfterScanYes = false;
    bool m_bScanning = false;
    // The modal checked for being on top, and the ticks it has been the active modal.
    QPointer<QWidget> m_onTopModal;
    int m_nOnTopTicks = 0;
    bool m_bOpenedOverShown = false;
    QPointer<QFileDialog> m_folderChooser;
    QPointer<QWidget> m_folderChooserOwner;
    double m_chooserOwnerGoneAt = -1;
    bool m_bChooserFaultTurned = false;
    // Until then, a box about the IO-Link device opening with no device window shown fails.
    double m_deviceClosedUntil = -1;
    bool m_bLastValuesJudged = false;
    // The connection dialog about to open is for a Disconnect.
    bool m_bWantsDisconnect = false;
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

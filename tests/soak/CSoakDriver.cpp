#include "CSoakDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QWindow>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <utility>

#include "CPageStep.h"
#include "CSoakStation.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/runs/FileChooserIF.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/CSelectCHDlg.h"
#include "ui/dialogs/CSetDateTimeDlg.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/framework/lists/CListTmpDlg.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/framework/runs/CMsgBoxStyle.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/ForceCells.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/shell/CShellRun.h"
#include "ui/pages/CForceDlg.h"
#include "ui/pages/CForceIOLDlg.h"
#include "ui/pages/CNowUnit.h"
#include "ui/pages/CSetUnitDlg.h"
#include "ui/pages/CTabErr.h"
#include "ui/pages/CTabPosi.h"

namespace {

constexpr int kTickMs = 100;
// The checks that read the station's logs run once a second: the logs grow with the run.
constexpr int kTicksPerCheck = 10;
// The units the soak acts on, found wherever the station's unit changes have put them.
constexpr uint32_t kOutputUnitWord = 0x2C100002;
constexpr uint32_t kMasterUnitWord = 0xD3000D05;
// An IO-Link master whose sides are 256 bytes: its forced-I/O writes take several lines.
constexpr uint32_t kBigMasterUnitWord = 0xD3030000;
// The coupler: its settings page sets the station's clock, its current-status page resets the
// latched LEDs.
constexpr uint32_t kCouplerUnitWord = 0x07000000;
// The main window's tab of the station's error log.
constexpr int kErrorLogTab = 3;
constexpr int kDevicePort = 0;
constexpr int kOutputPoints = 16;
// An IO-Link master's page shows one byte of the fixed-size part at a time.
constexpr int kIolinkMasterPoints = 8;
// The style of a forced-I/O cell forced ON.
constexpr uint8_t kForcedOnStyle = 2;
constexpr size_t kBoxAnswersAhead = 32;
// A pause of the UI thread this long is printed as a step; one of kStallFailSeconds fails the run
// (a close that waits on a write the station takes no bytes of), far above what a loaded machine
// pauses for under the sanitizers.
constexpr double kPauseToldSeconds = 1;
constexpr double kStallFailSeconds = 10;
// How long an action's own waits for the events it causes may hold the soak's next step.
constexpr double kActionSettleSeconds = 5;
// The forced-I/O and settings writes among them: over the web, their replies cut unreadable.
constexpr const char* kFailedCodes[] = {"2000", "6000", "1000", "E210", "5122", "3010",
                                        "3110", "5121", "0100", "4100", "1100"};
// The program's time-out of a command, after which it sends the line again.
constexpr int kTimeOutMs = 3000;
// A modal window is judged to be on top once it has been the active modal this many ticks.
constexpr int kOnTopTicks = 3;
// A folder chooser may outlive its window this long before it counts as left open.
constexpr double kChooserOutlivesSeconds = 5;
// The wind-down waits this long on the healthy station before it judges what it holds, so that
// a write still queued behind another reaches it.
constexpr double kSettleSeconds = 8;
constexpr const char* kLoginLine = "login admin soak";
// This many Connects on a healthy station failing in a row, over this long, is a program that
// never connects again: a healthy one connects at the first, and a station starts again in
// seconds.
constexpr int kConnectsFailedInARow = 10;
constexpr double kConnectsFailedOverSeconds = 60;
// A delay shorter than this leaves a Connect's replies in time.
constexpr int kConnectDelayMs = 1000;
// The device window's page whose "Read all" reads the device's parameters.
constexpr int kReadAllPageKind = CDeviceDlg::kFirstMenuTab + 1;
// The parameters of port 0's device that page reads and the station holds (soak-station.json).
constexpr int kFirstParameterIndex = 64;
constexpr int kLastParameterIndex = 71;
// An index of port 0's device that the station holds as two bytes (soak-station.json) and that no
// page reads or other step judges: the ISDU page's writes go there, each with bytes of its own.
constexpr int kScratchIndex = 100;
constexpr int kScratchBytes = 2;
// The values of a settings page the user clicks at most to find one chosen from a list.
constexpr int kSettingClicks = 8;
// The program's memory is judged by a person from its growth after these first minutes.
constexpr double kMemorySettleMinutes = 15;

// Whether a station fault may fail a Connect: one that holds, spoils or refuses replies, a login,
// a delay of a second or more, or a failed command other than an IO-Link mail or a write, which a
// Connect does not send. Units changed and ISDU refusals fail none.
bool HindersConnect(const std::string& onLine) {
    if (onLine.starts_with("delay ")) return std::stoi(onLine.substr(6)) >= kConnectDelayMs;
    for (const char* harmless : {"fail E210", "fail 5122", "fail 5121", "fail 3110", "fail 0100", "fail 4100",
                                 "fail 1100", "units ", "refuse isdu"})
        if (onLine.starts_with(harmless)) return false;
    return true;
}

QString ButtonName(int result) {
    switch (result) {
        case IDOK: return QStringLiteral("OK");
        case IDCANCEL: return QStringLiteral("Cancel");
        case IDRETRY: return QStringLiteral("Retry");
        case IDYES: return QStringLiteral("Yes");
        case IDNO: return QStringLiteral("No");
        default: return QString::number(result);
    }
}

std::vector<int> AnswersOf(QMessageBox& box) {
    std::vector<int> answers;
    for (QAbstractButton* button : box.buttons()) answers.push_back(CMsgBoxStyle::ResultOf(box.standardButton(button)));
    return answers;
}

bool Has(const std::vector<int>& answers, int answer) {
    return std::find(answers.begin(), answers.end(), answer) != answers.end();
}

}  // namespace

CSoakDriver::CSoakDriver(CShellRun& run, CSoakStation& station, CFakeFileChooser& chooser,
                         const SoakOptions& options, QString ioddFolder)
    : m_run(run),
      m_station(station),
      m_chooser(chooser),
      m_options(options),
      m_ioddFolder(std::move(ioddFolder)),
      m_random(options.seed),
      m_startTime(std::chrono::steady_clock::now()),
      m_watchdog(options.hangSeconds, options.ReplayLine()),
      m_connects(kConnectsFailedInARow, kConnectsFailedOverSeconds),
      m_memory(kMemorySettleMinutes) {
    m_tick.setInterval(kTickMs);
    QObject::connect(&m_tick, &QTimer::timeout, this, [this] { Tick(); });
}

void CSoakDriver::Start() {
    m_watchdog.Enter(m_lastStep);
    HandBoxesToDriver();
    m_startTime = std::chrono::steady_clock::now();
    m_tick.start();
}

double CSoakDriver::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_startTime).count();
}

void CSoakDriver::Step(const std::string& text) {
    m_lastStep = text;
    m_watchdog.Enter(text);
    std::printf("[%8.1fs] %5d  %s\n", Now(), ++m_nSteps, text.c_str());
    std::fflush(stdout);
}

void CSoakDriver::Fail(const std::string& text) {
    std::printf("SOAK FAILURE (road %s, seed %u) at %.1fs, step %d (\"%s\"): %s\n  replay: %s\n",
                m_options.Road().c_str(), m_options.seed, Now(), m_nSteps, m_lastStep.c_str(), text.c_str(),
                m_options.ReplayLine().c_str());
    std::fflush(stdout);
    ADD_FAILURE() << text << " (road " << m_options.Road() << ", seed " << m_options.seed << ", step " << m_nSteps
                  << ": " << m_lastStep << ")";
    m_failures.push_back(text);
    if (!m_bWindingDown) WindDown();
}

int CSoakDriver::Random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

bool CSoakDriver::Chance(int inHundred) { return Random(1, 100) <= inHundred; }

void CSoakDriver::ChooseOne(const std::vector<Choice>& choices) {
    std::vector<const Choice*> possible;
    int total = 0;
    for (const Choice& choice : choices) {
        if (!choice.possible()) continue;
        possible.push_back(&choice);
        total += choice.weight;
    }
    if (total == 0) return;
    int pick = Random(1, total);
    for (const Choice* choice : possible) {
        pick -= choice->weight;
        if (pick <= 0) return choice->act();
    }
}

void CSoakDriver::Act(const std::string& text, std::function<void()> action, std::function<void()> unreachable) {
    const QPointer<QWidget> front = QApplication::activeModalWidget();
    const bool hadFront = !front.isNull();
    ActAnyway(text, [this, text, front, hadFront, action = std::move(action), unreachable = std::move(unreachable)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == front.data() && (!hadFront || !front.isNull())) return action();
        Step("not done, as the user cannot reach it now: " +
             (modal != nullptr ? Describe(*modal) + " is in front" : std::string("the window he acted on went")) +
             " (" + text + ")");
        if (unreachable) unreachable();
    });
}

void CSoakDriver::ActAnyway(const std::string& text, std::function<void()> action) {
    Step(text);
    ++m_nQueuedActions;
    QTimer::singleShot(0, this, [this, action = std::move(action)] {
        --m_nQueuedActions;
        m_modalsAtActionStart.push_back({QPointer<QWidget>(QApplication::activeModalWidget()), Now()});
        action();
        m_modalsAtActionStart.pop_back();
    });
}

bool CSoakDriver::ActionUnderWay() const {
    if (m_nQueuedActions > 0) return true;
    if (m_modalsAtActionStart.empty()) return false;
    // An action whose click runs the same window's modal loop again (a progress shown anew from
    // its own Cancel) leaves the user free to act on it after a while.
    const ActionStart& start = m_modalsAtActionStart.back();
    return QApplication::activeModalWidget() == start.modal && Now() - start.at < kActionSettleSeconds;
}

void CSoakDriver::Tick() {
    const double now = Now();
    const double elapsed = now - m_lastTickSeconds;
    m_lastTickSeconds = now;
    // The first beat comes after the program's start-up, which is no pause of a running program.
    const double pause = m_watchdog.Beat();
    if (m_nTicks > 0 && pause > kPauseToldSeconds) Step("the UI thread paused " + std::to_string(pause) + " s");
    if (m_nTicks > 0 && pause > kStallFailSeconds) Fail("the UI thread took no event for " + std::to_string(pause) + " s");
    if (!m_run.IsRunning()) return;
    KeepWatch(elapsed);
    if (!m_bWindingDown && now >= m_options.durationSeconds) WindDown();
    if (!m_bWindingDown) MaybeTurnAFault();
    if (ActionUnderWay()) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!m_bWindingDown && RunDueFollowUp(modal != nullptr)) return;
    if (modal != nullptr) return ActOnModal(*modal);
    if (m_bWindingDown) return WindDownStep();
    ActAtMainWindow();
}

void CSoakDriver::KeepWatch(double elapsed) {
    EndDueFaults();
    if (m_restartAt >= 0 && Now() >= m_restartAt) RestartStation();
    if (ReplyFaultOn()) {
        m_ledger.NoteReplyFault(Now(), OnlyDelayMs());
        m_writeBoxes.NoteReplyFault(Now(), OnlyDelayMs());
    }
    if (SwallowsRequests()) {
        m_writeBoxes.NoteSwallowing(Now());
        m_stationWrites.NoteSwallowing(Now());
    }
    if (ReplyFaultOn() && OnlyDelayMs() == 0) {
        m_clears.NoteReplyFault(Now());
        m_isduWrites.NoteReplyFault(Now());
        m_stationWrites.NoteReplyFault(Now());
    }
    if (std::any_of(m_faults.begin(), m_faults.end(),
                    [](const Fault& fault) { return fault.offLine.starts_with("login "); })) {
        m_clears.NoteLoginAsked(Now());
        m_stationWrites.NoteLoginAsked(Now());
    }
    WatchMemory();
    if (StationSilenced()) m_isduReads.NoteDisturbed(Now());
    WatchLink();
    m_ledger.NoteConnectionDialog(CShellRun::Shown(m_run.Main().SoftSet()), Now());
    if (QWidget* modal = QApplication::activeModalWidget()) CheckModalOnTop(*modal);
    CheckModalAge(elapsed);
    CheckFolderChooser();
    m_checkElapsed += elapsed;
    if (++m_nTicks % kTicksPerCheck != 0) return;
    CheckWrites(false);
    CheckIsduPage(false);
    CheckClears(false);
    CheckStationWrites(false);
    CheckLinkGoesOn(m_checkElapsed);
    m_checkElapsed = 0;
}

// --- Boxes -------------------------------------------------------------------------------------

void CSoakDriver::HandBoxesToDriver() {
    while (m_run.Boxes().Pending() < kBoxAnswersAhead)
        m_run.Boxes().Then([this](QMessageBox& box) { BoxOpened(box); });
}

void CSoakDriver::BoxOpened(QMessageBox& box) {
    HandBoxesToDriver();
    ++m_nBoxes;
    QString buttons;
    for (int answer : AnswersOf(box)) buttons += QLatin1Char(' ') + ButtonName(answer);
    Step("box opened: \"" + box.text().simplified().toStdString() + "\" [" + buttons.trimmed().toStdString() + "]");
    const std::string falseWarning = m_ledger.NoteBox(box.text(), Now(), m_station.AppliedWrites(m_startTime));
    if (!falseWarning.empty()) Fail(falseWarning);
    m_writeBoxes.NoteBox(box.text(), Now());
    m_releases.NoteBox(box.text(), Now());
    m_clears.NoteBox(box.text(), Now());
    m_stationWrites.NoteBox(box.text(), Now());
    CheckDeviceBox(box.text());
    if (m_bUserClosedLink && Has(AnswersOf(box), IDRETRY))
        Fail("the link the user closed himself was told as a failure, with Retry: \"" +
             box.text().simplified().toStdString() + "\"");
    std::erase_if(m_boxes, [](const HeldBox& held) { return held.box.isNull(); });
    // Half the boxes are answered at once, the others held open a while, so that the program's
    // timers and the link run under them.
    int hold = m_bWindingDown ? 0 : (Chance(50) ? Random(0, 3) : Random(10, 60));
    if (m_bScriptedYes && (m_bConfirmingWrite || m_bConfirmingRelease || m_bScanning)) hold = m_nScriptedHoldTicks;
    // The question the user's click opened: Yes or OK makes the write it asks about.
    const std::vector<int> answers = AnswersOf(box);
    const bool asks =
        (Has(answers, IDYES) && Has(answers, IDNO)) || (Has(answers, IDOK) && Has(answers, IDCANCEL));
    std::optional<OwnWrite> confirms;
    if (asks) confirms = std::exchange(m_pendingOwnWrite, std::nullopt);
    m_boxes.push_back({QPointer<QMessageBox>(&box), hold, false, 0, std::move(confirms)});
}

CSoakDriver::HeldBox* CSoakDriver::HeldOf(QWidget* modal) {
    for (HeldBox& held : m_boxes)
        if (held.box == modal) return &held;
    return nullptr;
}

int CSoakDriver::ChooseAnswer(const std::vector<int>& answers) {
    if (m_bScriptedYes && (m_bConfirmingWrite || m_bConfirmingRelease || m_bScanning) && Has(answers, IDYES) &&
        Has(answers, IDNO)) {
        m_bScriptedYes = false;
        return IDYES;
    }
    if (m_bWindingDown) {
        for (int ending : {IDCANCEL, IDYES, IDOK, IDNO})
            if (Has(answers, ending)) return ending;
        return answers.front();
    }
    std::vector<Choice> choices;
    int chosen = answers.front();
    for (int answer : answers) {
        const int weight = answer == IDRETRY ? 3 : answer == IDYES ? 4 : answer == IDCANCEL ? 2 : 1;
        choices.push_back({weight, [] { return true; }, [&chosen, answer] { chosen = answer; }});
    }
    ChooseOne(choices);
    return chosen;
}

void CSoakDriver::ActOnBox(HeldBox& held) {
    if (held.answered || --held.holdTicks > 0) return;
    held.answered = true;
    const std::vector<int> answers = AnswersOf(*held.box);
    if (answers.empty()) return;
    const bool asks = Has(answers, IDYES) && Has(answers, IDNO);
    const bool scriptedYes = m_bScriptedYes;
    const int answer = ChooseAnswer(answers);
    QPointer<QMessageBox> box = held.box;
    // What the answer means (a write confirmed, a scan begun) counts once the click has landed on
    // the box in front: a box another window has come over is answered when it is in front again.
    Act(
        "answer \"" + box->text().simplified().left(60).toStdString() + "\" with " +
            ButtonName(answer).toStdString(),
        [this, box, answer, asks, confirms = held.confirms] {
            if (box.isNull()) return;
            CMsgBoxAnswerer::Click(*box, answer);
            NoteAnswer(asks, answer);
            if (confirms && (answer == IDYES || answer == IDOK))
                m_stationWrites.NoteWrite(confirms->step, confirms->kind, confirms->unit, Now());
        },
        [this, box, scriptedYes] {
            m_bScriptedYes = scriptedYes;
            if (HeldBox* again = HeldOf(box.data())) again->answered = false;
        });
}

void CSoakDriver::NoteAnswer(bool asks, int answer) {
    const bool scanYes = m_bScanning && asks;
    const bool confirmsWrite = m_bConfirmingWrite && asks;
    if (confirmsWrite && answer == IDYES) {
        m_ledger.Confirm(m_pendingWrite.step, m_pendingWrite.target, m_pendingWrite.unit, m_pendingWrite.points, Now());
        m_writeBoxes.Confirm(m_pendingWrite.step, m_pendingWrite.target, m_pendingWrite.unit, m_pendingWrite.points,
                             m_pendingWrite.oneRequest, Now());
    }
    if (confirmsWrite) m_bConfirmingWrite = false;
    const bool confirmsRelease = m_bConfirmingRelease && asks;
    // A release writes every unit: not writes the ledger can follow one by one, but each side the
    // station holds forced now must be released there.
    if (confirmsRelease && answer == IDYES) {
        m_ledger.NoteDisturbed(Now());
        m_writeBoxes.NoteRelease(Now());
        m_releases.NoteRelease(m_pendingRelease, m_station.ForcedSides(), Now());
    }
    if (confirmsRelease) m_bConfirmingRelease = false;
    if (scanYes && answer == IDYES)
        m_stationWrites.NoteWrite(std::to_string(m_nSteps) + ": Device scan, Yes",
                                  CStationWriteJudge::Kind::DeviceScan, 0, Now());
    if (scanYes) m_bScanning = false;
    if (scanYes && answer == IDYES && m_bKillAfterScanYes) {
        m_bKillAfterScanYes = false;
        After(0, "kill the station right after the scan's Yes", [this] { KillStation(); }, true);
    }
}

// --- Other modal windows -------------------------------------------------------------------------

bool CSoakDriver::IsConnectionDialog(QWidget& modal) const {
    CSoftSet& dialog = m_run.Main().SoftSet();
    return dialog.HasWindow() && dialog.Window() == &modal;
}

std::string CSoakDriver::Describe(QWidget& modal) {
    QString text = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(modal.metaObject()->className()), modal.windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(&modal)) return (text + QStringLiteral(": ") + box->text()).toStdString();
    for (QLabel* label : modal.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) text += QStringLiteral(" / ") + label->text().simplified();
    return text.toStdString();
}

void CSoakDriver::CheckModalAge(double elapsed) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != m_lastModal.data()) {
        m_lastModal = modal;
        m_modalAge = 0;
        m_modalHoldTicks = 0;
        m_modalHold = Random(3, 20);
        return;
    }
    if (modal == nullptr || IsConnectionDialog(*modal)) return;
    // A box the user still holds open waits for him, not for the program.
    if (const HeldBox* held = HeldOf(modal); held != nullptr && !held->answered) return;
    m_modalAge += elapsed;
    if (m_modalAge <= m_options.hangSeconds) return;
    Fail("a wait without end: " + Describe(*modal) + " has been the active modal window for " +
         std::to_string(static_cast<int>(m_modalAge)) + " s");
    m_modalAge = 0;
}

void CSoakDriver::ActOnModal(QWidget& modal) {
    if (qobject_cast<QMessageBox*>(&modal) != nullptr) {
        if (HeldBox* held = HeldOf(&modal)) ActOnBox(*held);
        return;
    }
    if (IsConnectionDialog(modal)) return ActOnConnectionDialog();
    if (auto* chooser = qobject_cast<QFileDialog*>(&modal)) return ActOnFolderChooser(*chooser);
    if (++m_modalHoldTicks < m_modalHold) return;
    if (IsClearSelection(modal)) return ActOnClearSelection();
    if (IsClockDialog(modal)) return ActOnClockDialog();
    if (modal.findChild<QProgressBar*>() != nullptr) {
        // Now and then the user gives up on a progress; winding down after a failure was told, at
        // once, so that a wait without end does not hold the run until its own deadline.
        m_modalHoldTicks = 0;
        m_modalHold = Random(20, 200);
        if (m_bWindingDown ? m_failures.empty() : !Chance(25)) return;
        for (QPushButton* button : modal.findChildren<QPushButton*>())
            if (button->isVisible() && button->isEnabled())
                return Act("cancel the progress: " + Describe(modal),
                           [button = QPointer<QPushButton>(button)] {
                               if (!button.isNull()) UserClick(button.data());
                           });
        return Step("the user would cancel the progress, but it offers no button: " + Describe(modal));
    }
    m_modalHoldTicks = 0;
    Act("close the window " + Describe(modal), [window = QPointer<QWidget>(&modal)] {
        if (!window.isNull()) window->close();
    });
}

void CSoakDriver::ActOnConnectionDialog() {
    if (++m_modalHoldTicks < m_modalHold) return;
    m_modalHoldTicks = 0;
    m_modalHold = Random(3, 20);
    CSoftSet& dialog = m_run.Main().SoftSet();
    // The program's own connection dialog (at start-up, after a link ended) ends the program
    // when closed: the soak's user closes only the one he opened from the main window, or any
    // once a failure was told, as a program that never connects again would hold the run.
    const bool closable = m_bDialogFromMainWindow || (m_bWindingDown && !m_failures.empty());
    const auto close = [this, &dialog] {
        m_bDialogFromMainWindow = false;
        Act("connection dialog: close it", [&dialog] { dialog.Window()->close(); });
    };
    const bool wantsDisconnect = std::exchange(m_bWantsDisconnect, false);
    if ((m_bWindingDown && closable) || (closable && !wantsDisconnect && Chance(10))) return close();
    if (dialog.IsConnectedState()) {
        if (!wantsDisconnect && Chance(50)) return close();
        return Act("connection dialog: Disconnect", [this, &dialog] {
            // The link may have ended since the step was chosen, and Connect stands in the
            // button's place: the user sees that and clicks nothing.
            if (!dialog.IsConnectedState()) return Step("not done, as the link ended before the click (Disconnect)");
            m_bUserClosedLink = true;
            UserClick(dialog.DisconnectButton());
        });
    }
    m_bUserClosedLink = false;
    m_bDialogFromMainWindow = false;
    Act("connection dialog: Connect over " + m_options.Road(), [this] { Connect(); });
}

void CSoakDriver::Connect() {
    // A Connect under a fault may fail; one on a healthy station must not.
    const bool excused = m_bWindingDown || m_station.IsDown() || m_restartAt >= 0 ||
                         std::any_of(m_faults.begin(), m_faults.end(), [](const Fault& fault) { return fault.hindersConnect; });
    if (const std::string failure = m_connects.NoteConnect(Now(), excused); !failure.empty()) Fail(failure);
    if (m_options.overWeb)
        m_run.ConnectOverNetwork();
    else
        m_run.ConnectOverUsb();
}

// --- The main window ---------------------------------------------------------------------------

void CSoakDriver::ActAtMainWindow() {
    if (!CShellRun::Shown(m_run.Main()) || !Chance(12)) return;
    const bool connected = m_run.Main().ConnState() != 0;
    // The units' windows are bound once the start-up has ended.
    const bool ready = connected && m_run.StartedUp();
    const bool web = m_options.overWeb;
    // A write is tried only where the user sees Apply he can click: not greyed while the link is
    // down or a write waits.
    const auto applyReady = [this](uint32_t word) {
        CForceDlg* page = ShownForcePage(word);
        return page != nullptr && page->GetDlgItem(CForceDlg::kApplyButton)->isEnabled();
    };
    // The big master's page is opened first when it is not in sight; one in sight waits for its Apply.
    const auto bigMasterReachable = [&] {
        return applyReady(kBigMasterUnitWord) ||
               (ready && ForcePage(kBigMasterUnitWord) != nullptr && ShownForcePage(kBigMasterUnitWord) == nullptr);
    };
    // The device window is opened first when it is not in sight, from the registration page, which
    // is opened first too.
    const auto readAllReachable = [&] {
        return connected && ((DeviceWindowShown() && ReadAllTab() >= 0) || (ready && DeviceSettingsReady()));
    };
    ChooseOne({
        {6, [&] { return !connected; },
         [this] { Act("open the connection dialog", [this] { OpenConnectionDialog(); }); }},
        {1, [&] { return connected; },
         [this] { Act("open the connection dialog", [this] { OpenConnectionDialog(); }); }},
        {2, [&] { return ready && ForcePage(kOutputUnitWord) != nullptr; },
         [this] {
             Act("open the output unit's forced I/O page", [this] { OpenForcedIoPage(kOutputUnitWord); });
         }},
        {1, [&] { return ready && ForcePage(kBigMasterUnitWord) != nullptr; },
         [this] {
             Act("open the big IO-Link master's forced I/O page",
                 [this] { OpenForcedIoPage(kBigMasterUnitWord); });
         }},
        {4, [&] { return applyReady(kOutputUnitWord); }, [this] { ForceAndApply(kOutputUnitWord); }},
        {1, [&] { return applyReady(kOutputUnitWord); }, [this] { ReleaseAllForcing(kOutputUnitWord); }},
        {1, [&] { return applyReady(kOutputUnitWord); }, [this] { TwoQuickApplies(); }},
        {1, [&] { return applyReady(kOutputUnitWord); }, [this] { AnswerJustAfterTimeOut(); }},
        {1, [&] { return applyReady(kOutputUnitWord); }, [this] { ConfirmAsLinkGivesUp(); }},
        {1, [&] { return applyReady(kOutputUnitWord); }, [this] { DisconnectDuringWrite(); }},
        {1, [&] { return web && applyReady(kOutputUnitWord); }, [this] { LoginCancelledOverWrite(); }},
        {1, [&] { return bigMasterReachable(); }, [this] { CutSeveralLineWrite(); }},
        // Not while another sequence's steps wait: its release would come amid them.
        {1, [&] { return bigMasterReachable() && m_followUps.empty(); },
         [this] { CancelAllWithBigMasterForced(); }},
        {1, [&] { return ready && RegistrationButton(IolinkDeviceSubDlg::kLoadButton) != nullptr; },
         [this] { HoldFolderChooser(); }},
        // The sequences on the device window not while another sequence's steps wait: their faults
        // and closes would come amid its own (a silence excuses the ISDU page's read).
        {2, [&] { return readAllReachable() && m_followUps.empty(); },
         [this] { CloseDeviceWindowWhileReading(false); }},
        {2, [&] { return readAllReachable() && m_followUps.empty(); },
         [this] { CloseDeviceWindowWhileReading(true); }},
        {2, [&] { return readAllReachable() && m_followUps.empty(); }, [this] { IsduReadBesideReadAll(); }},
        {1, [&] { return readAllReachable() && m_followUps.empty(); }, [this] { IsduReadBesideARefusal(); }},
        {2, [&] { return ready && MasterPresent() && m_followUps.empty(); }, [this] { WriteOnIsduPage(); }},
        {1,
         [&] {
             return web && ready && Registered() &&
                    RegistrationButton(IolinkDeviceSubDlg::kScanButton) != nullptr;
         },
         [this] { LoginDuringScan(); }},
        {1,
         [&] {
             return ready && Registered() && RegistrationButton(IolinkDeviceSubDlg::kScanButton) != nullptr;
         },
         [this] { KillAfterScanYes(); }},
        {2,
         [&] {
             return ready && Registered() && !DeviceSettingsReady() &&
                    RegistrationButton(IolinkDeviceSubDlg::kScanButton) != nullptr;
         },
         [this] { ScanForTheDeviceWindow(); }},
        {2, [&] { return ready && MasterPresent() && !CShellRun::Shown(Master().Registration()); },
         [this] { Act("open the IO-Link master's registration page", [this] { OpenRegistrationPage(); }); }},
        {2,
         [&] {
             return ready && !Registered() && RegistrationButton(IolinkDeviceSubDlg::kLoadButton) != nullptr;
         },
         [this] {
             Act("register the IODD files on the IO-Link master", [this] {
                 if (QWidget* load = RegistrationButton(IolinkDeviceSubDlg::kLoadButton)) {
                     m_chooser.Choose(m_ioddFolder);
                     UserClick(load);
                 }
             });
         }},
        {3,
         [&] {
             return ready && Registered() && RegistrationButton(IolinkDeviceSubDlg::kScanButton) != nullptr;
         },
         [this] {
             Act("Device scan on the IO-Link master", [this] {
                 m_bScanning = true;
                 ClickIfThere(RegistrationButton(IolinkDeviceSubDlg::kScanButton));
                 m_bScanning = false;
             });
         }},
        {2, [&] { return ready && StatusPage(kOutputUnitWord) != nullptr; },
         [this] { ClearOnStatusPage(kOutputUnitWord, Chance(40)); }},
        {1, [&] { return ready && StatusPage(kMasterUnitWord) != nullptr; },
         [this] { ClearOnStatusPage(kMasterUnitWord, Chance(40)); }},
        {1, [&] { return ready && StatusPage(kOutputUnitWord) != nullptr && m_followUps.empty(); },
         [this] { TwoClearsOnASlowStation(kOutputUnitWord); }},
        {1, [&] { return ready && StatusPage(kMasterUnitWord) != nullptr && m_followUps.empty(); },
         [this] { TwoClearsOnASlowStation(kMasterUnitWord); }},
        {2, [&] { return ready && SettingsPage(kOutputUnitWord) != nullptr; },
         [this] { ChangeSettingAndApply(kOutputUnitWord); }},
        {1, [&] { return ready && UnitSettingsPage(kCouplerUnitWord) != nullptr; },
         [this] { SetTheStationClock(); }},
        {1, [&] { return ready; }, [this] { ClearTheErrorLog(); }},
        {1, [&] { return ready && StatusPage(kCouplerUnitWord) != nullptr; }, [this] { ResetTheLatches(); }},
        {2,
         [&] { return Registered() && RegistrationButton(IolinkDeviceSubDlg::kSettingsButton) != nullptr; },
         [this] { Act("open the device window of port 0", [this] { OpenDeviceWindow(); }); }},
        {3, [&] { return DeviceWindowShown(); }, [this] { ClickDeviceTab(); }},
        {2, [&] { return readAllReachable() && m_followUps.empty(); }, [this] { WriteOnDeviceWindow(); }},
        {1, [] { return true; }, [this] { CloseAWindow(); }},
    });
}

void CSoakDriver::OpenRegistrationPage() {
    m_run.Main().ShowSubWindow(UnitAt(kMasterUnitWord));
    CSubDlg& sub = m_run.Sub(UnitAt(kMasterUnitWord));
    if (!MasterPresent() || !CShellRun::Shown(sub)) return Step("the IO-Link master's sub-window did not open");
    for (int index = 0; index < sub.PageCount(); ++index)
        if (sub.Page(index) == &Master().Registration()) CIolinkMasterSteps::ClickTab(sub, index);
}

QWidget* CSoakDriver::RegistrationButton(int id) const {
    if (!MasterPresent() || !CShellRun::Shown(Master().Registration())) return nullptr;
    QWidget* button = Master().Registration().GetDlgItem(id);
    return button != nullptr && button->isVisible() && button->isEnabled() ? button : nullptr;
}

void CSoakDriver::ClickIfThere(QWidget* button) {
    if (button != nullptr) UserClick(button);
}

void CSoakDriver::OpenConnectionDialog() {
    m_bDialogFromMainWindow = true;
    UserClick(m_run.Main().GetDlgItem(CUIModShowDlg::kConnectButtonId));
}

bool CSoakDriver::OpenSubWindow(int unit) {
    auto* posi = dynamic_cast<CTabPosi*>(m_run.Main().PageObject(0));
    if (posi == nullptr || !CShellRun::Shown(*posi)) {
        Step("the unit configuration page is not in sight");
        return false;
    }
    posi->Window()->repaint();
    const std::vector<UnitPictureArea>& areas = posi->PictureAreas();
    const auto area = std::find_if(areas.begin(), areas.end(), [unit](const UnitPictureArea& shown) {
        return shown.nPosition == unit;
    });
    const QPoint centre = area == areas.end() ? QPoint(-1, -1)
                                              : QPoint((area->left + area->right) / 2, (area->top + area->bottom) / 2);
    if (!posi->Window()->rect().contains(centre)) {
        Step("the picture of unit " + std::to_string(unit) + " is not in sight");
        return false;
    }
    CPageStep step([this] { return m_run.Main().PageObject(0); });
    UserClickAt(posi->Window(), centre);
    // The click runs the program's events: a link that ended took the page.
    if (!step.Click(CTabPosi::kSettingsId)) {
        Step("the unit configuration page went out of sight");
        return false;
    }
    if (CShellRun::Shown(m_run.Sub(unit))) return true;
    Step("the sub-window of unit " + std::to_string(unit) + " did not open");
    return false;
}

void CSoakDriver::ClickTabOf(CDlgHaveTab& window, int index) {
    QTabBar* tabs = window.TabCtrl()->TabBar();
    UserClickAt(tabs, tabs->tabRect(index).center());
}

void CSoakDriver::OpenForcedIoPage(uint32_t unitWord) {
    const int unit = UnitAt(unitWord);
    if (ForcePage(unitWord) == nullptr || !OpenSubWindow(unit)) return;
    // Looked up after each click, which runs the program's events: a link that ended took the pages.
    CSubDlg& sub = m_run.Sub(unit);
    for (int index = 0; index < sub.PageCount(); ++index)
        if (sub.Page(index) == ForcePage(unitWord)) ClickTabOf(sub, index);
    // An IO-Link master's page opens on its inputs; the soak forces outputs.
    CForceDlg* page = ForcePage(unitWord);
    if (dynamic_cast<CForceIOLDlg*>(page) != nullptr && CShellRun::Shown(*page)) {
        CPageStep step([this, unitWord] { return ForcePage(unitWord); });
        if (!qobject_cast<QAbstractButton*>(step.Control(CForceIOLDlg::kOutRadio))->isChecked())
            step.Click(CForceIOLDlg::kOutRadio);
    }
    if (ShownForcePage(unitWord) != nullptr) return;
    page = ForcePage(unitWord);
    if (page == nullptr) return Step("the forced I/O page of unit " + std::to_string(unit) + " went");
    const bool shown = CShellRun::Shown(*page);
    if (shown) page->EditList()->viewport()->repaint();
    Step("the forced I/O page of unit " + std::to_string(UnitAt(unitWord)) + " is not in sight (" +
         (shown ? std::to_string(page->EditList()->GetCellAreas().size()) + " cells drawn" : std::string("not shown")) + ")");
}

CForceDlg* CSoakDriver::ForcePage(uint32_t unitWord) const {
    CSubDlg& sub = m_run.Sub(UnitAt(unitWord));
    if (sub.UnitIdWord() != unitWord) return nullptr;
    // The page the unit's sub-window lists: an IO-Link master's is a kind of its own.
    for (int index = 0; index < sub.PageCount(); ++index)
        if (auto* page = dynamic_cast<CForceDlg*>(sub.Page(index))) return page;
    return nullptr;
}

CForceDlg* CSoakDriver::ShownForcePage(uint32_t unitWord) const {
    CForceDlg* page = ForcePage(unitWord);
    if (page == nullptr || !CShellRun::Shown(*page)) return nullptr;
    return DrawnForceCell(*page->EditList(), 0).has_value() ? page : nullptr;
}

void CSoakDriver::ForceAndApply(uint32_t unitWord, bool yes, int holdTicks, bool input) {
    const std::string side = input ? "input" : "output";
    const int point = Random(0, (unitWord == kBigMasterUnitWord ? kIolinkMasterPoints : kOutputPoints) - 1);
    const std::string step = "force " + side + " " + std::to_string(point) + " of unit " +
                             std::to_string(UnitAt(unitWord)) + " and Apply" + (yes ? ", Yes" : "");
    // The write is named by this step's number too, so that its failure points at the line.
    const std::string numbered = std::to_string(m_nSteps + 1) + ": " + step;
    Act(step, [this, unitWord, point, numbered, yes, holdTicks, input, side] {
        CForceDlg* page = ShownForcePage(unitWord);
        if (page == nullptr) return Step("the forced I/O page is not shown: nothing applied");
        // An IO-Link master's page shows one side at a time: the user chooses it first.
        if (dynamic_cast<CForceIOLDlg*>(page) != nullptr) {
            auto* choice = qobject_cast<QAbstractButton*>(
                page->GetDlgItem(input ? CForceIOLDlg::kInRadio : CForceIOLDlg::kOutRadio));
            if (!choice->isChecked()) UserClick(choice);
            // The click runs the program's events: the link may have ended and the page gone.
            page = ShownForcePage(unitWord);
            if (page == nullptr) return Step("the forced I/O page went out of sight: nothing applied");
        }
        const auto sideCell = [page, input](uint32_t index) {
            for (const ForceCellArea& cell : page->EditList()->GetCellAreas())
                if (cell.index == index && (cell.isInput != 0) == input) return std::optional<ForceCellArea>(cell);
            return std::optional<ForceCellArea>();
        };
        page->EditList()->viewport()->repaint();
        const auto cell = sideCell(static_cast<uint32_t>(point));
        if (!cell) return Step(side + " " + std::to_string(point) + " is not in sight: nothing applied");
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(page->EditList()->viewport(), Qt::LeftButton, {}, cell->rect.center());
        // A cell's handlers may run a modal window's events.
        page = ShownForcePage(unitWord);
        if (page == nullptr) return Step("the forced I/O page went out of sight: nothing applied");
        // Each Apply confirmed writes the side once: the write the ledger follows.
        char target[40];
        std::snprintf(target, sizeof target, "(%08X) forced %s", unitWord, side.c_str());
        QWidget* apply = page->GetDlgItem(CForceDlg::kApplyButton);
        if (!apply->isEnabled()) return Step("Apply is greyed: nothing applied");
        // Over USB the big master's sides take several lines.
        m_pendingWrite = {numbered, target, UnitAt(unitWord), ShownPoints(*page, input),
                          m_options.overWeb || unitWord != kBigMasterUnitWord};
        m_bConfirmingWrite = true;
        m_bScriptedYes = yes;
        m_nScriptedHoldTicks = holdTicks < 0 ? 0 : holdTicks;
        UserClick(apply);
        m_bConfirmingWrite = false;
        m_bScriptedYes = false;
    });
}

CWriteLedger::Points CSoakDriver::ShownPoints(CForceDlg& page, bool input) {
    page.EditList()->viewport()->repaint();
    CWriteLedger::Points points;
    for (const ForceCellArea& cell : page.EditList()->GetCellAreas())
        if ((cell.isInput != 0) == input) points[cell.index] = {cell.forced != 0, cell.style == kForcedOnStyle};
    return points;
}

void CSoakDriver::ReleaseAllForcing(uint32_t unitWord, bool yes) {
    const std::string step = "All unit cancel on the forced I/O page of unit " + std::to_string(UnitAt(unitWord)) +
                             (yes ? ", Yes" : "");
    const std::string numbered = std::to_string(m_nSteps + 1) + ": " + step;
    Act(step, [this, unitWord, numbered, yes] {
        CForceDlg* page = ShownForcePage(unitWord);
        if (page == nullptr) return Step("the forced I/O page is not shown: nothing released");
        // The button has another place on an IO-Link master's page.
        const int cancelAllId = dynamic_cast<CForceIOLDlg*>(page) != nullptr ? int{CForceIOLDlg::kAllUnitCancelButton}
                                                                              : int{CForceDlg::kAllUnitCancelButton};
        QWidget* cancelAll = page->GetDlgItem(cancelAllId);
        if (!cancelAll->isEnabled()) return Step("All unit cancel is greyed: nothing released");
        m_pendingRelease = numbered;
        m_bConfirmingRelease = true;
        m_bScriptedYes = yes;
        m_nScriptedHoldTicks = 0;
        UserClick(cancelAll);
        m_bConfirmingRelease = false;
        m_bScriptedYes = false;
    });
}

int CSoakDriver::UnitAt(uint32_t unitWord) const {
    for (int index = 0; index < CUIModShowDlg::kSubWindowCount; ++index)
        if (m_run.Sub(index).UnitIdWord() == unitWord) return index;
    return 0;
}

CIolinkMasterSteps CSoakDriver::Master() const { return CIolinkMasterSteps(m_run, UnitAt(kMasterUnitWord)); }

bool CSoakDriver::MasterPresent() const {
    return m_run.Sub(UnitAt(kMasterUnitWord)).UnitIdWord() == kMasterUnitWord &&
           m_run.Sub(UnitAt(kMasterUnitWord)).PageOfClass("IolinkDeviceSubDlg") != nullptr;
}

bool CSoakDriver::Registered() const {
    return MasterPresent() && Master().Registration().HasWindow() && Master().Registered();
}

bool CSoakDriver::DeviceSettingsReady() const {
    // The registration page keeps its button's state while hidden: enabled once port 0 is chosen
    // and its device's IODD found.
    return Registered() && Master().Registration().GetDlgItem(IolinkDeviceSubDlg::kSettingsButton)->isEnabled();
}

bool CSoakDriver::DeviceWindowShown() const {
    if (!MasterPresent()) return false;
    CDeviceDlg* device = m_run.Sub(UnitAt(kMasterUnitWord)).DeviceWindow(kDevicePort);
    return device != nullptr && CShellRun::Shown(*device);
}

void CSoakDriver::ClickDeviceTab() {
    CDeviceDlg& device = *m_run.Sub(UnitAt(kMasterUnitWord)).DeviceWindow(kDevicePort);
    const int count = device.TabCtrl()->GetItemCount();
    if (count == 0) return;
    const int tab = Random(0, count - 1);
    Act("device window: click tab " + std::to_string(tab), [this, tab] {
        if (DeviceWindowShown()) CIolinkMasterSteps::ClickTab(*m_run.Sub(UnitAt(kMasterUnitWord)).DeviceWindow(kDevicePort), tab);
    });
}

void CSoakDriver::CloseAWindow() {
    std::vector<std::pair<std::string, CTmplDlg*>> shown;
    for (int unit : {UnitAt(kOutputUnitWord), UnitAt(kMasterUnitWord)})
        if (CShellRun::Shown(m_run.Sub(unit)))
            shown.emplace_back("the sub-window of unit " + std::to_string(unit), &m_run.Sub(unit));
    if (DeviceWindowShown())
        shown.emplace_back("the device window of port 0", m_run.Sub(UnitAt(kMasterUnitWord)).DeviceWindow(kDevicePort));
    if (shown.empty()) return;
    const auto& [name, window] = shown[static_cast<size_t>(Random(0, static_cast<int>(shown.size()) - 1))];
    // By its close box; the window is looked up again, as the step runs after this tick.
    Act("close " + name, [window = QPointer<QWidget>(window->Window())] {
        if (!window.isNull() && window->isVisible()) window->close();
    });
}

// --- Clears --------------------------------------------------------------------------------------

CNowUnit* CSoakDriver::StatusPage(uint32_t unitWord) const {
    CSubDlg& sub = m_run.Sub(UnitAt(unitWord));
    if (sub.UnitIdWord() != unitWord) return nullptr;
    return dynamic_cast<CNowUnit*>(sub.PageOfClass("CNowUnit"));
}

int CSoakDriver::ClearButton(uint32_t unitWord) {
    return unitWord == kMasterUnitWord ? int{CNowUnit::kClearPortStorageButton} : int{CNowUnit::kResetOnCountsButton};
}

void CSoakDriver::ClearOnStatusPage(uint32_t unitWord, bool refused) {
    if (refused) RefuseUnitMails();
    m_bCloseAfterClear = Chance(30);
    Act(std::string(unitWord == kMasterUnitWord ? "the data-storage clear" : "Reset Off_On cycle") +
            " on the current status page of unit " + std::to_string(UnitAt(unitWord)) +
            (m_bCloseAfterClear ? ", its window closed right after" : ""),
        [this, unitWord] { ClickClear(unitWord); });
}

bool CSoakDriver::OpenStatusPage(uint32_t unitWord) {
    return OpenPageOf(unitWord, [this, unitWord]() -> CDlgTmpTab* { return StatusPage(unitWord); });
}

void CSoakDriver::ClickClear(uint32_t unitWord) {
    if (!OpenStatusPage(unitWord)) return;
    CPageStep step([this, unitWord]() -> CTmplDlg* { return StatusPage(unitWord); });
    const QWidget* clear = step.Control(ClearButton(unitWord));
    if (clear == nullptr || !clear->isVisible() || !clear->isEnabled()) return Step("the clear cannot be clicked: nothing cleared");
    // Its channel selection runs under the click, and the tick answers it.
    m_dwClearingUnitWord = unitWord;
    step.Click(ClearButton(unitWord));
    m_dwClearingUnitWord = 0;
}

bool CSoakDriver::IsClearSelection(QWidget& modal) {
    CNowUnit* page = m_dwClearingUnitWord != 0 ? StatusPage(m_dwClearingUnitWord) : nullptr;
    return page != nullptr && page->SelectDialog().HasWindow() && page->SelectDialog().Window() == &modal;
}

void CSoakDriver::ActOnClearSelection() {
    m_modalHoldTicks = 0;
    const uint32_t unitWord = m_dwClearingUnitWord;
    const bool ok = Chance(90);
    const bool closeAfter = std::exchange(m_bCloseAfterClear, false);
    Act(ok ? "channel selection: Select all, then OK" : "channel selection: Cancel", [this, unitWord, ok, closeAfter] {
        CPageStep step([this, unitWord]() -> CTmplDlg* {
            CNowUnit* page = StatusPage(unitWord);
            return page != nullptr ? &page->SelectDialog() : nullptr;
        });
        if (!ok) {
            step.Click(CSelectCHDlg::kCancelId);
            return;
        }
        // Every channel makes one mail of the clear, which the station's record shows as one.
        if (!step.Click(CSelectCHDlg::kSelectAllId)) return Step("the channel selection went: nothing cleared");
        if (step.Control(CSelectCHDlg::kOkId) == nullptr)
            return Step("the channel selection went: nothing cleared");
        // The selection ends with the click, so its OK is the clear made.
        m_stationWrites.NoteWrite(
            std::to_string(m_nSteps) + ": clear of unit " + std::to_string(UnitAt(unitWord)),
            unitWord == kMasterUnitWord ? CStationWriteJudge::Kind::DataStorageClear
                                        : CStationWriteJudge::Kind::OnCountsClear,
            UnitAt(unitWord), Now());
        step.Click(CSelectCHDlg::kOkId);
        const int unit = UnitAt(unitWord);
        if (closeAfter)
            After(Random(0, 15) / 10.0, "close the sub-window of unit " + std::to_string(unit) + " after its clear", [this, unit] {
                if (CShellRun::Shown(m_run.Sub(unit))) m_run.Sub(unit).Window()->close();
            });
    });
}

void CSoakDriver::RefuseUnitMails() {
    if (m_options.overWeb)
        TurnFault("fail E210 http500", "fail E210 off", false);
    else
        TurnFault("fault resng:E210:1", std::string(), false);
}

void CSoakDriver::TwoClearsOnASlowStation(uint32_t unitWord) {
    // The station answers in 2-2.9 s: the second clear comes while the first waits for its answer,
    // the first refused now and then.
    Step("two clears of unit " + std::to_string(UnitAt(unitWord)) + " in a row on a slow station");
    TurnFault("delay " + std::to_string(Random(20, 29) * 100), "delay 0", true);
    ClearOnStatusPage(unitWord, Chance(60));
    After(Random(3, 10) / 10.0, "the second of two clears", [this, unitWord] {
        m_bCloseAfterClear = Chance(30);
        ClickClear(unitWord);
    });
}

// --- Settings and the station's own writes -----------------------------------------------------

bool CSoakDriver::OpenPageOf(uint32_t unitWord, const std::function<CDlgTmpTab*()>& page) {
    const int unit = UnitAt(unitWord);
    if (page() == nullptr || !OpenSubWindow(unit)) return false;
    // Looked up after each click, which runs the program's events: a link that ended took the pages.
    CSubDlg& sub = m_run.Sub(unit);
    for (int index = 0; index < sub.PageCount(); ++index)
        if (page() != nullptr && sub.Page(index) == page() && !CShellRun::Shown(*page()))
            ClickTabOf(sub, index);
    if (page() != nullptr && CShellRun::Shown(*page())) return true;
    Step("the page is not in sight on the sub-window of unit " + std::to_string(unit));
    return false;
}

CListTmpDlg* CSoakDriver::SettingsPage(uint32_t unitWord) const {
    CSubDlg& sub = m_run.Sub(UnitAt(unitWord));
    if (sub.UnitIdWord() != unitWord) return nullptr;
    // The first of the unit's tabs that lists settings: its unit's, or its channels'.
    for (int index = 0; index < sub.PageCount(); ++index)
        if (auto* page = dynamic_cast<CListTmpDlg*>(sub.Page(index))) return page;
    return nullptr;
}

CSetUnitDlg* CSoakDriver::UnitSettingsPage(uint32_t unitWord) const {
    CSubDlg& sub = m_run.Sub(UnitAt(unitWord));
    if (sub.UnitIdWord() != unitWord) return nullptr;
    return dynamic_cast<CSetUnitDlg*>(sub.PageOfClass("CSetUnitDlg"));
}

void CSoakDriver::ChangeSettingAndApply(uint32_t unitWord) {
    MaybeSpoilCommand("3110");
    const std::string step = "change a setting of unit " + std::to_string(UnitAt(unitWord)) + " and Apply";
    const std::string numbered = std::to_string(m_nSteps + 1) + ": " + step;
    Act(step, [this, unitWord, numbered] {
        if (!OpenPageOf(unitWord, [this, unitWord]() -> CDlgTmpTab* { return SettingsPage(unitWord); }))
            return;
        CPageStep step([this, unitWord]() -> CTmplDlg* { return SettingsPage(unitWord); });
        ChooseOtherSetting(step, unitWord);
        // The choice runs the program's events: the page may have gone.
        const QWidget* apply = step.Control(CListTmpDlg::kTransferButton);
        if (apply == nullptr || !apply->isEnabled()) return Step("Apply cannot be clicked: nothing applied");
        m_stationWrites.NoteWrite(numbered, CStationWriteJudge::Kind::Settings, UnitAt(unitWord), Now());
        step.Click(CListTmpDlg::kTransferButton);
    });
}

void CSoakDriver::ChooseOtherSetting(CPageStep& step, uint32_t unitWord) {
    // The user clicks values until one offers a list to choose from: a group's heading opens or
    // closes the group, a number's or a text's editor is left with Escape.
    for (int tries = 0; tries < kSettingClicks && step.Here(); ++tries) {
        CListTmpDlg& page = *SettingsPage(unitWord);
        CSetList& list = *page.List();
        if (list.GetItemCount() == 0) break;
        const int row = Random(0, list.GetItemCount() - 1);
        list.EnsureVisible(row, false);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.GetCellRect(row, list.ColumnCount() - 1).center());
        if (!step.Here()) return;
        CCloseUpComboBox* combo = SettingsPage(unitWord)->ChoiceEditor();
        if (combo != nullptr && combo->view()->isVisible() && combo->count() >= 2) {
            int other = Random(0, combo->count() - 2);
            if (other >= combo->currentIndex()) ++other;
            Step("setting row " + std::to_string(row) + ": \"" + combo->itemText(other).toStdString() + "\" chosen");
            return ChooseItemByClickAt(combo, other);
        }
        if (combo != nullptr && combo->view()->isVisible())
            DismissByEscape(combo);
        else if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus != list.viewport())
            QTest::keyClick(focus, Qt::Key_Escape);
    }
    Step("no setting clicked offered a choice: nothing changed");
}

void CSoakDriver::SetTheStationClock() {
    MaybeSpoilCommand("0100");
    Act("Set time for KS on the coupler's settings page", [this] {
        if (!OpenPageOf(kCouplerUnitWord,
                        [this]() -> CDlgTmpTab* { return UnitSettingsPage(kCouplerUnitWord); }))
            return;
        CPageStep step([this]() -> CTmplDlg* { return UnitSettingsPage(kCouplerUnitWord); });
        const QWidget* clock = step.Control(CSetUnitDlg::kClockButton);
        if (clock == nullptr || !clock->isVisible() || !clock->isEnabled())
            return Step("Set time for KS cannot be clicked");
        // The date and time dialog runs under the click, and the tick answers it.
        step.Click(CSetUnitDlg::kClockButton);
    });
}

bool CSoakDriver::IsClockDialog(QWidget& modal) const {
    const CSetUnitDlg* page = UnitSettingsPage(kCouplerUnitWord);
    return page != nullptr && page->DateTimeDialog().HasWindow() && page->DateTimeDialog().Window() == &modal;
}

void CSoakDriver::ActOnClockDialog() {
    m_modalHoldTicks = 0;
    const bool ok = Chance(85);
    const std::string text = ok ? "date and time: OK" : "date and time: Cancel";
    const std::string numbered = std::to_string(m_nSteps + 1) + ": " + text;
    Act(text, [this, ok, numbered] {
        CPageStep step([this]() -> CTmplDlg* {
            CSetUnitDlg* page = UnitSettingsPage(kCouplerUnitWord);
            return page != nullptr ? &page->DateTimeDialog() : nullptr;
        });
        QWidget* button = step.Control(ok ? CSetDateTimeDlg::kOkId : CSetDateTimeDlg::kCancelId);
        if (button == nullptr) return Step("the date and time dialog went: nothing set");
        // The dialog ends with the click, so its OK is the write made.
        if (ok) m_stationWrites.NoteWrite(numbered, CStationWriteJudge::Kind::Clock, 0, Now());
        UserClick(button);
    });
}

void CSoakDriver::ClearTheErrorLog() {
    MaybeSpoilCommand("4100");
    const std::string step = "Clear on the Error tab";
    const std::string numbered = std::to_string(m_nSteps + 1) + ": " + step;
    Act(step, [this, numbered] {
        ClickTabOf(m_run.Main(), kErrorLogTab);
        CPageStep step([this] { return m_run.Main().PageObject(kErrorLogTab); });
        const QWidget* clear = step.Control(CTabErr::kClearButton);
        if (clear == nullptr || !clear->isVisible() || !clear->isEnabled())
            return Step("Clear cannot be clicked: nothing cleared");
        m_pendingOwnWrite = OwnWrite{numbered, CStationWriteJudge::Kind::LogClear, 0};
        step.Click(CTabErr::kClearButton);
        m_pendingOwnWrite.reset();
    });
}

void CSoakDriver::ResetTheLatches() {
    MaybeSpoilCommand("1100");
    const std::string step = "Latch reset on the coupler's current status page";
    const std::string numbered = std::to_string(m_nSteps + 1) + ": " + step;
    Act(step, [this, numbered] {
        if (!OpenStatusPage(kCouplerUnitWord)) return;
        CPageStep step([this]() -> CTmplDlg* { return StatusPage(kCouplerUnitWord); });
        const QWidget* reset = step.Control(CNowUnit::kLatchResetButton);
        if (reset == nullptr || !reset->isVisible() || !reset->isEnabled())
            return Step("Latch reset cannot be clicked: nothing reset");
        m_pendingOwnWrite = OwnWrite{numbered, CStationWriteJudge::Kind::LatchReset, 0};
        step.Click(CNowUnit::kLatchResetButton);
        m_pendingOwnWrite.reset();
    });
}

void CSoakDriver::MaybeSpoilCommand(const std::string& code) {
    if (!Chance(30)) return;
    // Refused: over USB by RES:NG once (the clock's and the log clear's replies carry no result to
    // refuse with), over the web by "refuse on", which takes every write but the mails.
    if (Chance(40)) {
        if (!m_options.overWeb && (code == "3110" || code == "1100" || code == "E210"))
            return TurnFault("fault resng:" + code + ":1", std::string(), false);
        if (m_options.overWeb && code != "E210") return TurnFault("refuse on", "refuse off", false);
    }
    std::vector<std::string> kinds = {"malformed", "silent"};
    if (m_options.overWeb) kinds.insert(kinds.end(), {"http400", "http500"});
    const std::string kind = kinds[static_cast<size_t>(Random(0, static_cast<int>(kinds.size()) - 1))];
    TurnFault("fail " + code + " " + kind, "fail " + code + " off", kind == "malformed" || kind == "silent");
}

// --- Sequences -----------------------------------------------------------------------------------

void CSoakDriver::After(double seconds, std::string text, std::function<void()> act, bool overModal) {
    m_followUps.push_back({Now() + seconds, std::move(text), std::move(act), overModal});
}

bool CSoakDriver::RunDueFollowUp(bool modalUp) {
    for (auto followUp = m_followUps.begin(); followUp != m_followUps.end(); ++followUp) {
        if (followUp->at > Now() || (modalUp && !followUp->overModal)) continue;
        FollowUp due = std::move(*followUp);
        m_followUps.erase(followUp);
        // A step over whatever is up is the station's, not the user's.
        if (due.overModal)
            ActAnyway(due.text, std::move(due.act));
        else
            Act(due.text, std::move(due.act));
        return true;
    }
    return false;
}

void CSoakDriver::TwoQuickApplies() {
    // The station answers in 2.5-2.9 s: the second Apply comes before the first write has left.
    Step("two quick Applies on a slow station");
    TurnFault("delay " + std::to_string(Random(25, 29) * 100), "delay 0", true);
    ForceAndApply(kOutputUnitWord, true);
    After(1.2, "the second of two quick Applies", [this] { ForceAndApply(kOutputUnitWord, true); });
}

void CSoakDriver::OnBigMasterPage(std::function<void()> then) {
    if (ShownForcePage(kBigMasterUnitWord) != nullptr) return then();
    // The steps follow once the page is in sight: a click may run the events of the steps after it.
    Act("open the big IO-Link master's forced I/O page", [this, then = std::move(then)] {
        OpenForcedIoPage(kBigMasterUnitWord);
        if (ShownForcePage(kBigMasterUnitWord) != nullptr) then();
    });
}

void CSoakDriver::CancelAllWithBigMasterForced() {
    Step("All unit cancel with both sides of the big IO-Link master forced");
    OnBigMasterPage([this] { ForceBothSidesThenCancelAll(); });
}

void CSoakDriver::ForceBothSidesThenCancelAll() {
    // Each side's write takes four lines over USB; the release comes while they wait in the queue
    // or once they are made.
    const double outputsAt = Random(0, 10) / 10.0;
    ForceAndApply(kBigMasterUnitWord, true, -1, true);
    After(outputsAt, "the big IO-Link master's outputs forced too", [this] { ForceAndApply(kBigMasterUnitWord, true); });
    After(outputsAt + Random(1, 50) / 10.0, "release the forcing of both sides",
          [this] { ReleaseAllForcing(kBigMasterUnitWord, true); });
}

void CSoakDriver::CutSeveralLineWrite() {
    Step("a forced-I/O write of several lines cut by the station's end");
    OnBigMasterPage([this] { ForceAndCut(); });
}

void CSoakDriver::ForceAndCut() {
    ForceAndApply(kBigMasterUnitWord, true);
    After(Random(0, 3) / 10.0, "cut the write of several lines", [this] {
        if (Chance(50) || m_options.overWeb) return KillStation();
        TurnFault("deaf on", "deaf off", true);
    }, true);
}

void CSoakDriver::AnswerJustAfterTimeOut() {
    Step("an answer just after its time-out");
    TurnFault("delay " + std::to_string(kTimeOutMs + Random(1, 8) * 25), "delay 0", true);
    ForceAndApply(kOutputUnitWord, true);
}

void CSoakDriver::ConfirmAsLinkGivesUp() {
    // Three time-outs of 3 s end the link: Yes comes as the last one runs out.
    Step("a write confirmed as the link gives up");
    TurnFault("silent on", "silent off", true);
    ForceAndApply(kOutputUnitWord, true, Random(80, 95));
}

void CSoakDriver::DisconnectDuringWrite() {
    Step("Disconnect during an unanswered write");
    TurnFault(m_options.overWeb ? "hold on" : "deaf on", m_options.overWeb ? "hold off" : "deaf off", true);
    ForceAndApply(kOutputUnitWord, true);
    After(Random(5, 20) / 10.0, "open the connection dialog to Disconnect", [this] {
        m_bWantsDisconnect = true;
        OpenConnectionDialog();
    });
}

void CSoakDriver::LoginCancelledOverWrite() {
    // The soak's user knows no password: he closes the login, which cancels it.
    Step("a login cancelled over a write");
    TurnFault(kLoginLine, "login off", false);
    ForceAndApply(kOutputUnitWord, true);
}

void CSoakDriver::HoldFolderChooser() {
    // Qt's own chooser this time, so that its window is there while the units change or a Retry
    // connects; the soak's user never picks a folder in it.
    Act("open the folder chooser of Load IODD file and keep it open", [this] {
        QWidget* load = RegistrationButton(IolinkDeviceSubDlg::kLoadButton);
        if (load == nullptr) return;
        m_bChooserFaultTurned = false;
        m_chooserOwnerGoneAt = -1;
        FileChooserIF::SetCurrent(nullptr);
        UserClick(load);
        FileChooserIF::SetCurrent(&m_chooser);
        Step("the folder chooser has ended");
    });
}

void CSoakDriver::ActOnFolderChooser(QFileDialog& chooser) {
    if (m_folderChooser != &chooser) {
        m_folderChooser = &chooser;
        m_folderChooserOwner = chooser.parentWidget() != nullptr ? chooser.parentWidget()->window() : nullptr;
        m_modalHoldTicks = 0;
        m_modalHold = Random(100, 250);
    }
    if (!m_bChooserFaultTurned && !m_bWindingDown) {
        m_bChooserFaultTurned = true;
        if (Chance(50))
            TurnFault(Chance(50) ? "units swap 1 2" : "units add 1", std::string(), false);
        else
            TurnFault("silent on", "silent off", true);
        return;
    }
    if (++m_modalHoldTicks < m_modalHold && !m_bWindingDown) return;
    Act("cancel the folder chooser with Escape", [chooser = QPointer<QFileDialog>(&chooser)] {
        if (!chooser.isNull()) QTest::keyClick(chooser.data(), Qt::Key_Escape);
    });
}

void CSoakDriver::CheckFolderChooser() {
    if (m_folderChooser.isNull() || !m_folderChooser->isVisible()) {
        m_chooserOwnerGoneAt = -1;
        return;
    }
    const bool ownerGone = m_folderChooserOwner.isNull() || !m_folderChooserOwner->isVisible();
    if (!ownerGone) return;
    if (m_chooserOwnerGoneAt < 0) m_chooserOwnerGoneAt = Now();
    if (Now() - m_chooserOwnerGoneAt <= kChooserOutlivesSeconds) return;
    m_chooserOwnerGoneAt = Now();
    Fail("the folder chooser of Load IODD file stayed open " + std::to_string(static_cast<int>(kChooserOutlivesSeconds)) +
         " s after the window it belongs to was closed: it must end as Cancel with its owner");
}

QWidget* CSoakDriver::ReadAllButton() const {
    if (!DeviceWindowShown()) return nullptr;
    CDeviceDlg& device = *m_run.Sub(UnitAt(kMasterUnitWord)).DeviceWindow(kDevicePort);
    for (QPushButton* button : device.Window()->findChildren<QPushButton*>())
        if (button->isVisible() && button->isEnabled() && button->text() == QStringLiteral("Read all")) return button;
    return nullptr;
}

int CSoakDriver::ReadAllTab() const {
    const QTabBar* tabs = m_run.Sub(UnitAt(kMasterUnitWord)).DeviceWindow(kDevicePort)->TabCtrl()->TabBar();
    for (int index = 0; index < tabs->count(); ++index)
        if (tabs->tabText(index) == CDeviceDlg::TabLabel(kReadAllPageKind)) return index;
    return -1;
}

void CSoakDriver::OpenDeviceWindow() {
    if (RegistrationButton(IolinkDeviceSubDlg::kSettingsButton) != nullptr) Master().OpenDeviceWindow(kDevicePort);
}

void CSoakDriver::OnDeviceWindow(std::function<void()> then) {
    if (DeviceWindowShown()) return then();
    // The steps follow once the window is in sight: a click may run the events of the steps after it.
    Act("open the device window of port 0", [this, then = std::move(then)] {
        if (!CShellRun::Shown(Master().Registration())) OpenRegistrationPage();
        OpenDeviceWindow();
        if (DeviceWindowShown()) then();
    });
}

void CSoakDriver::CloseDeviceWindowWhileReading(bool slowStation) {
    Step(slowStation ? "a device window closed during Read all, the station slow"
                     : "a device window closed while its reads wait");
    OnDeviceWindow([this, slowStation] { ReadAllThenClose(slowStation); });
}

void CSoakDriver::SlowStation() {
    // Each request takes about two seconds, so most reads still wait in the queue at the close.
    TurnFault("delay " + std::to_string(Random(15, 25) * 100), "delay 0", true);
}

void CSoakDriver::ReadAllThenClose(bool slowStation) {
    if (slowStation)
        SlowStation();
    else
        TurnFault("fail E210 silent", "fail E210 off", true);
    Act("device window: its " + CDeviceDlg::TabLabel(kReadAllPageKind).trimmed().toStdString() + " tab, then Read all",
        [this] { ReadAllOnDeviceWindow(); });
    CloseDeviceWindowAfter(1.5, "close the device window of port 0 while its reads wait");
}

void CSoakDriver::ReadAllOnDeviceWindow() {
    if (!DeviceWindowShown() || ReadAllTab() < 0) return Step("the device window shows no page with Read all");
    ClickTabOf(*m_run.Sub(UnitAt(kMasterUnitWord)).DeviceWindow(kDevicePort), ReadAllTab());
    QWidget* readAll = ReadAllButton();
    if (readAll == nullptr) return Step("Read all is not in sight: nothing read");
    UserClick(readAll);
}

CIoddDeviceList* CSoakDriver::ParameterPage() const {
    if (!DeviceWindowShown()) return nullptr;
    return &m_run.Sub(UnitAt(kMasterUnitWord))
                .DeviceWindow(kDevicePort)
                ->MenuPage(kReadAllPageKind - CDeviceDlg::kFirstMenuTab);
}

void CSoakDriver::WriteOnDeviceWindow() {
    MaybeSpoilCommand("E210");
    OnDeviceWindow([this] {
        const std::string step = "device window: a value chosen on the Parameter page, then Apply all";
        const std::string numbered = std::to_string(m_nSteps + 1) + ": " + step;
        Act(step, [this, numbered] {
            if (!DeviceWindowShown() || ReadAllTab() < 0)
                return Step("the device window shows no Parameter page");
            ClickTabOf(*m_run.Sub(UnitAt(kMasterUnitWord)).DeviceWindow(kDevicePort), ReadAllTab());
            CPageStep step([this]() -> CTmplDlg* { return ParameterPage(); });
            if (!step.Here() || !ChooseOtherParameterValue(*ParameterPage())) return;
            const QWidget* applyAll = step.Control(CIoddDeviceList::kApplyAllButton);
            if (applyAll == nullptr || !applyAll->isVisible() || !applyAll->isEnabled())
                return Step("Apply all cannot be clicked: nothing written");
            m_stationWrites.NoteWrite(numbered, CStationWriteJudge::Kind::IolinkWrite,
                                      UnitAt(kMasterUnitWord), Now());
            step.Click(CIoddDeviceList::kApplyAllButton);
        });
    });
}

bool CSoakDriver::ChooseOtherParameterValue(CIoddDeviceList& page) {
    IoddDeviceCnfListClass& list = *page.List();
    if (list.GetItemCount() == 0) {
        Step("the Parameter page lists nothing");
        return false;
    }
    const int row = Random(0, list.GetItemCount() - 1);
    list.EnsureVisible(row, false);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.GetCellRect(row, list.EditableColumn()).center());
    CCloseUpComboBox* combo = page.ValueCombo();
    if (combo == nullptr || !combo->isVisible() || !combo->view()->isVisible() || combo->count() < 2) {
        // A number's editor, or none: the user leaves it as it was.
        if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, Qt::Key_Escape);
        Step("parameter row " + std::to_string(row) + " offers no choice: nothing changed");
        return false;
    }
    int other = Random(0, combo->count() - 2);
    if (other >= combo->currentIndex()) ++other;
    Step("parameter row " + std::to_string(row) + ": \"" + combo->itemText(other).toStdString() +
         "\" chosen");
    ChooseItemByClickAt(combo, other);
    return true;
}

void CSoakDriver::CloseDeviceWindowAfter(double seconds, std::string text) {
    After(seconds, std::move(text), [this] {
        if (!DeviceWindowShown()) return;
        m_run.Sub(UnitAt(kMasterUnitWord)).DeviceWindow(kDevicePort)->Window()->close();
        m_deviceClosedUntil = Now() + 30;
    });
}

void CSoakDriver::IsduReadBesideReadAll() {
    Step("the ISDU page's read beside a device window closed during Read all, the station slow");
    OnDeviceWindow([this] { IsduReadAndReadAllThenClose(); });
}

void CSoakDriver::IsduReadAndReadAllThenClose() {
    SlowStation();
    const int index = Random(kFirstParameterIndex, kLastParameterIndex);
    const std::string readText = "ISDU page: read index " + std::to_string(index) + " of port 0";
    const std::string readAllText = "device window: Read all of port 0";
    // The page's read first, so that Read all's read of the same index finds it waiting; or Read
    // all first, so that the page's read finds the window's waiting.
    const bool pageFirst = Chance(50);
    const double second = Random(1, 8) / 10.0;
    if (pageFirst) {
        Act(readText, [this, index] { ReadIsduOnPage(index); });
        After(second, readAllText, [this] { ReadAllOnDeviceWindow(); });
    } else {
        Act(readAllText, [this] { ReadAllOnDeviceWindow(); });
        After(second, readText, [this, index] { ReadIsduOnPage(index); });
    }
    CloseDeviceWindowAfter(second + Random(2, 10) / 10.0,
                           "close the device window of port 0 while its reads and the ISDU page's wait");
}

void CSoakDriver::IsduReadBesideARefusal() {
    Step("the ISDU page's read beside Read all of the same port, the station refusing reads of its index");
    OnDeviceWindow([this] { IsduReadThenRefusedReadAll(); });
}

void CSoakDriver::IsduReadThenRefusedReadAll() {
    const int index = Random(kFirstParameterIndex, kLastParameterIndex);
    const std::string refuse = "refuse isdu " + std::to_string(index);
    if (Chance(30)) TurnFault(refuse, "refuse isdu off", false);
    Act("ISDU page: read index " + std::to_string(index) + " of port 0", [this, index] { ReadIsduOnPage(index); });
    // Once the page's read has been answered, or while it still waits on a slow station.
    After(Random(5, 30) / 10.0, "the station refuses reads of index " + std::to_string(index) + ", then Read all of port 0",
          [this, refuse] {
              TurnFault(refuse, "refuse isdu off", false);
              ReadAllOnDeviceWindow();
          });
}

CIOLnkMstrISDU* CSoakDriver::IsduPage() const {
    if (!MasterPresent()) return nullptr;
    const CSubDlg& sub = m_run.Sub(UnitAt(kMasterUnitWord));
    for (int index = 0; index < sub.PageCount(); ++index)
        if (auto* page = dynamic_cast<CIOLnkMstrISDU*>(sub.Page(index))) return page->HasWindow() ? page : nullptr;
    return nullptr;
}

CIOLnkMstrISDU* CSoakDriver::OpenIsduPage() {
    if (!MasterPresent()) {
        Step("the IO-Link master is not there: no ISDU page");
        return nullptr;
    }
    const int unit = UnitAt(kMasterUnitWord);
    if (!CShellRun::Shown(m_run.Sub(unit))) m_run.Main().ShowSubWindow(unit);
    CSubDlg& sub = m_run.Sub(unit);
    for (int index = 0; index < sub.PageCount(); ++index) {
        auto* page = dynamic_cast<CIOLnkMstrISDU*>(sub.Page(index));
        if (page == nullptr) continue;
        if (!CShellRun::Shown(*page)) ClickTabOf(sub, index);
        break;
    }
    // Looked up again: the click runs the program's events, and a link that ended took the pages.
    CIOLnkMstrISDU* page = IsduPage();
    if (page != nullptr && CShellRun::Shown(*page)) return page;
    Step("the IO-Link master's ISDU page is not in sight");
    return nullptr;
}

double CSoakDriver::StartOnIsduPage(int directionRadio, int index, const std::function<bool(CPageStep&)>& typeData,
                                    const std::string& done) {
    const auto nothing = [this, &done](const std::string& why) {
        Step(why + ": nothing " + done);
        return -1.0;
    };
    if (OpenIsduPage() == nullptr) return -1;
    CPageStep step([this] { return IsduPage(); });
    const std::string went = "the ISDU page went out of sight";
    const auto* port = qobject_cast<QComboBox*>(step.Control(CIOLnkMstrISDU::kPortBox));
    if (port->currentIndex() != kDevicePort && !step.Choose(CIOLnkMstrISDU::kPortBox, kDevicePort)) return nothing(went);
    const auto* direction = qobject_cast<QAbstractButton*>(step.Control(directionRadio));
    if (!direction->isChecked() && !step.Click(directionRadio)) return nothing(went);
    if (!step.Type(CIOLnkMstrISDU::kIndexEdit, QString::number(index))) return nothing(went);
    const QWidget* subindex = step.Control(CIOLnkMstrISDU::kSubindexEdit);
    if (!subindex->property("text").toString().isEmpty() && !step.Type(CIOLnkMstrISDU::kSubindexEdit, QString()))
        return nothing(went);
    if (typeData && !typeData(step)) return nothing(went);
    if (!step.Control(CIOLnkMstrISDU::kStartButton)->isEnabled()) return nothing("Start is greyed");
    const double startedAt = Now();
    step.Click(CIOLnkMstrISDU::kStartButton);
    // The page waits on its answer while a request is under way; a box (no index, say) leaves none.
    CIOLnkMstrISDU* page = IsduPage();
    if (page == nullptr || !page->Timers().IsRunning(CIOLnkMstrISDU::kPollTimer))
        return nothing("the ISDU page started no request");
    return startedAt;
}

void CSoakDriver::ReadIsduOnPage(int index) {
    const double startedAt = StartOnIsduPage(CIOLnkMstrISDU::kReadRadio, index, {}, "read");
    if (startedAt < 0) return;
    m_bIsduPageWrites = false;
    m_isduReads.NoteRead("ISDU page: read index " + std::to_string(index) + " of port 0",
                         {kMasterUnitWord, kDevicePort, index, 0}, startedAt);
}

void CSoakDriver::WriteOnIsduPage() {
    // Now and then on a station that leaves the write unanswered, so that the link may give up on
    // it, or answers it slowly; now and then one byte more than the index holds, which the device
    // refuses.
    const int fault = Random(0, 9);
    if (fault < 3) TurnFault("fail E210 silent", "fail E210 off", true);
    if (fault >= 3 && fault < 5) SlowStation();
    const bool tooLong = Chance(15);
    Act("ISDU page: write index " + std::to_string(kScratchIndex) + " of port 0" + (tooLong ? ", a byte too many" : ""),
        [this, tooLong] { WriteIsduOnPage(tooLong ? kScratchBytes + 1 : kScratchBytes); });
}

void CSoakDriver::WriteIsduOnPage(int size) {
    // Bytes of its own for each write, so that the station's record tells its copies from others'.
    const QString typed = QStringLiteral("%1").arg(++m_nIsduWrites & 0xFFFF, 2 * kScratchBytes, 16, QLatin1Char('0')).toUpper();
    std::string bytes;
    const auto typeData = [&](CPageStep& step) {
        if (!step.Type(CIOLnkMstrISDU::kSizeEdit, QString::number(size))) return false;
        auto* list = qobject_cast<CListBinary*>(step.Control(CIOLnkMstrISDU::kWriteList));
        if (list == nullptr) return false;
        UserClickAt(list->viewport(), list->GetCellRect(1, 1).center());
        // Looked up again: the click runs the program's events.
        list = qobject_cast<CListBinary*>(step.Control(CIOLnkMstrISDU::kWriteList));
        if (list == nullptr) return false;
        QTest::keyClicks(list, typed);
        if (!step.Here()) return false;
        // What the request carries: the bytes the list holds now, as many as the size typed.
        bytes = ListBytes(*qobject_cast<CListBinary*>(step.Control(CIOLnkMstrISDU::kWriteList)), static_cast<size_t>(size));
        return true;
    };
    const double startedAt = StartOnIsduPage(CIOLnkMstrISDU::kWriteRadio, kScratchIndex, typeData, "written");
    if (startedAt < 0) return;
    m_bIsduPageWrites = true;
    m_stationWrites.NoteWrite(std::to_string(m_nSteps) + ": ISDU page write",
                              CStationWriteJudge::Kind::IolinkWrite, UnitAt(kMasterUnitWord), startedAt);
    m_isduWrites.NoteWrite("ISDU page: write " + bytes + " to index " + std::to_string(kScratchIndex) + " of port 0",
                           {kMasterUnitWord, kDevicePort, kScratchIndex, 0}, bytes, startedAt);
}

void CSoakDriver::CheckDeviceBox(const QString& text) {
    if (Now() > m_deviceClosedUntil || DeviceWindowShown()) return;
    if (!text.contains(QStringLiteral("IO-Link device"))) return;
    Fail("a box about the device window closed while its reads waited opened with no device window in sight: \"" +
         text.simplified().toStdString() + "\"");
}

void CSoakDriver::LoginDuringScan() {
    Step("a login forced during a Device scan");
    TurnFault(kLoginLine, "login off", false);
    Act("Device scan on the IO-Link master", [this] {
        m_bScanning = true;
        ClickIfThere(RegistrationButton(IolinkDeviceSubDlg::kScanButton));
        m_bScanning = false;
    });
}

void CSoakDriver::ScanForTheDeviceWindow() {
    ScanAnsweredYes("Device scan on the IO-Link master, answered Yes, for port 0's device window", false);
}

void CSoakDriver::KillAfterScanYes() {
    ScanAnsweredYes("Device scan on the IO-Link master, the station killed right after its Yes", true);
}

void CSoakDriver::ScanAnsweredYes(const std::string& what, bool killAfterYes) {
    Act(what, [this, killAfterYes] {
        m_bScanning = true;
        m_bScriptedYes = true;
        m_nScriptedHoldTicks = 0;
        m_bKillAfterScanYes = killAfterYes;
        ClickIfThere(RegistrationButton(IolinkDeviceSubDlg::kScanButton));
        m_bScanning = false;
        m_bScriptedYes = false;
        m_bKillAfterScanYes = false;
    });
}

std::string CSoakDriver::HiddenWindow(const QWindow* window) {
    if (window == nullptr) return "no window";
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window) return "the hidden window " + Describe(*widget);
    return "a hidden window";
}

bool CSoakDriver::OverAShownWindow(const QWidget& modal) {
    const QWindow* over = modal.windowHandle() != nullptr ? modal.windowHandle()->transientParent() : nullptr;
    return over != nullptr && over->isVisible();
}

void CSoakDriver::CheckModalOnTop(QWidget& modal) {
    if (m_onTopModal != &modal) {
        m_onTopModal = &modal;
        m_nOnTopTicks = 0;
        m_bOpenedOverShown = false;
    }
    // Looked at as it opens (the first tick it is in front) and a little later: a dialog run by
    // the program gets its window set just after it shows.
    if (++m_nOnTopTicks == 1) m_bOpenedOverShown = OverAShownWindow(modal);
    if (m_nOnTopTicks != kOnTopTicks || IsConnectionDialog(modal)) return;
    // A window manager keeps a dialog above the window it is transient for: one transient for
    // nothing, or for a hidden window (a closed progress, the main window hidden behind the
    // connection dialog), may open under the program's windows it blocks.
    if (OverAShownWindow(modal)) return;
    const QWindow* over = modal.windowHandle() != nullptr ? modal.windowHandle()->transientParent() : nullptr;
    // It opened above a shown window that has gone since (a box answered, a window torn down):
    // it was in sight when it opened, which is what is judged here.
    if (m_bOpenedOverShown)
        return Step(Describe(modal) + " opened above a shown window, which went while it stayed open: now over " +
                    HiddenWindow(over));
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &modal || !window->isVisible() || window->isAncestorOf(&modal) || !window->isWindow() ||
            (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog))
            continue;
        return Fail(Describe(modal) + " is not above the window it blocks: it is transient for " + HiddenWindow(over) +
                    " while " + Describe(*window) + " is shown");
    }
}

// --- The station ---------------------------------------------------------------------------------

void CSoakDriver::MaybeTurnAFault() {
    if (m_station.IsDown() || m_faults.size() >= 2 || !Chance(2)) return;
    const std::string code = kFailedCodes[Random(0, static_cast<int>(std::size(kFailedCodes)) - 1)];
    const std::vector<std::string> failKinds = m_options.overWeb
                                                   ? std::vector<std::string>{"http500", "http400", "malformed", "silent"}
                                                   : std::vector<std::string>{"malformed", "silent"};
    const std::string failKind = failKinds[static_cast<size_t>(Random(0, static_cast<int>(failKinds.size()) - 1))];
    const std::string unitChanges[] = {"units swap 1 2", "units drop 1", "units add 1", "units add 0"};
    ChooseOne({
        {3, [] { return true; }, [this] { TurnFault("silent on", "silent off", true); }},
        {1, [] { return true; }, [this] { TurnFault("hold on", "hold off", true); }},
        {3, [] { return true; }, [this] { TurnFault("refuse on", "refuse off", false); }},
        {1, [] { return true; }, [this] { TurnFault("malformed on", "malformed off", true); }},
        {2, [] { return true; }, [this] { TurnFault("delay " + std::to_string(Random(3, 40) * 100), "delay 0", true); }},
        {1, [this] { return !m_options.overWeb; }, [this] { TurnFault("deaf on", "deaf off", true); }},
        {4, [] { return true; },
         [&] { TurnFault("fail " + code + " " + failKind, "fail " + code + " off", failKind == "malformed" || failKind == "silent"); }},
        {1, [] { return true; }, [&] { TurnFault(unitChanges[Random(0, 3)], std::string(), false); }},
        {1, [] { return true; }, [this] { KillStation(); }},
    });
}

void CSoakDriver::TurnFault(const std::string& onLine, const std::string& offLine, bool keepsReplies) {
    for (const Fault& fault : m_faults)
        if (!offLine.empty() && fault.offLine == offLine)
            return Step("station: " + onLine + " not turned: a fault of its kind is on until \"" + offLine + "\"");
    ++m_nFaults;
    const bool hindersConnect = HindersConnect(onLine);
    if (hindersConnect) m_connects.NoteFault();
    Step("station: " + onLine + " -> " + m_station.Apply(onLine));
    const int delayMs = onLine.starts_with("delay ") ? std::stoi(onLine.substr(6)) : 0;
    if (!offLine.empty()) m_faults.push_back({offLine, Now() + Random(2, 15), keepsReplies, delayMs, hindersConnect});
    if (onLine.starts_with("units ")) {
        NoteStationChanged();
        m_isduReads.NoteUnitsMoved(Now());
    }
}

void CSoakDriver::NoteStationChanged() {
    m_ledger.NoteDisturbed(Now());
    m_writeBoxes.NoteDisturbed(Now());
    m_releases.NoteDisturbed(Now());
    m_isduReads.NoteDisturbed(Now());
    m_isduWrites.NoteDisturbed(Now());
    m_clears.NoteDisturbed(Now());
    m_stationWrites.NoteDisturbed(Now());
}

void CSoakDriver::EndDueFaults() {
    const double now = Now();
    for (size_t i = 0; i < m_faults.size(); ++i) {
        if (m_faults[i].offAt > now) continue;
        const std::string offLine = m_faults[i].offLine;
        Step("station: " + offLine + " -> " + m_station.Apply(offLine));
        // A switch turned off drops every fault of the station; deaf, a login, a delay or one
        // failed code ends alone.
        if (offLine.ends_with(" off") && !offLine.starts_with("fail ") && !offLine.starts_with("deaf ") &&
            !offLine.starts_with("login ") && !offLine.starts_with("refuse isdu ")) {
            std::erase_if(m_faults, [](const Fault& fault) { return !fault.offLine.starts_with("login "); });
            return;
        }
        m_faults.erase(m_faults.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

int CSoakDriver::OnlyDelayMs() const {
    int delayMs = 0;
    for (const Fault& fault : m_faults) {
        if (fault.keepsReplies && fault.delayMs == 0) return 0;
        delayMs = std::max(delayMs, fault.delayMs);
    }
    return m_station.IsDown() ? 0 : delayMs;
}

bool CSoakDriver::StationSilenced() const {
    if (m_station.IsDown()) return true;
    return std::any_of(m_faults.begin(), m_faults.end(), [](const Fault& fault) {
        return (fault.keepsReplies && fault.delayMs == 0) || fault.offLine.starts_with("login ");
    });
}

bool CSoakDriver::SwallowsRequests() const {
    if (m_station.IsDown()) return true;
    return std::any_of(m_faults.begin(), m_faults.end(), [](const Fault& fault) {
        return fault.offLine.starts_with("deaf ") || fault.offLine.starts_with("login ");
    });
}

bool CSoakDriver::ReplyFaultOn() const {
    if (m_station.IsDown()) return true;
    for (const Fault& fault : m_faults)
        if (fault.keepsReplies) return true;
    return false;
}

void CSoakDriver::KillStation() {
    ++m_nFaults;
    m_connects.NoteFault();
    Step("station: killed");
    NoteStationChanged();
    m_station.Kill();
    // Unplugged, as a USB device pulled out: a link left to the dead station's pseudo-terminal
    // would lead a Connect to whatever other program's station the system gives that number next.
    if (!m_options.overWeb) std::filesystem::remove(m_run.PortPath());
    m_faults.clear();
    m_restartAt = Now() + Random(1, 10);
}

void CSoakDriver::RestartStation() {
    std::string error;
    if (!m_station.Start(error)) {
        Step("station: could not start again yet: " + error);
        m_restartAt = Now() + 1;
        return;
    }
    m_restartAt = -1;
    if (!m_options.overWeb) RelinkPort();
    Step("station: started again, its units as described");
}

void CSoakDriver::RelinkPort() {
    // The station's port comes back under its former name, as a USB device plugged in again.
    std::filesystem::create_symlink(m_station.SlavePath(), m_run.PortPath());
}

// --- Checks and the end --------------------------------------------------------------------------

void CSoakDriver::CheckWrites(bool atEnd) {
    const std::vector<CWriteLedger::Applied> record = m_station.AppliedWrites(m_startTime);
    FailAll(m_ledger.Judge(record, Now(), m_options.hangSeconds, atEnd), "write");
    FailAll(m_releases.Judge(record, Now(), m_options.hangSeconds, atEnd), "write");
    FailAll(m_writeBoxes.Judge(record, m_station.RefusedWrites(m_startTime), Now(), atEnd), "box");
}

void CSoakDriver::WatchMemory() {
    const std::string line = m_memory.Tick(Now());
    if (line.empty()) return;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string CSoakDriver::ListBytes(CListBinary& list, size_t most) {
    std::vector<uint8_t> bytes(CListBinary::kCapacity);
    bytes.resize(std::min<size_t>(list.GetData(bytes.data()), most));
    std::string hex;
    for (uint8_t byte : bytes) hex += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper().toStdString();
    return hex;
}

void CSoakDriver::CheckIsduPage(bool atEnd) {
    // What the page shows of its last request, a read or a write: "Failed" and the reason, the
    // labels it hides and shows; nothing once the program has ended and its windows are gone.
    if (CIOLnkMstrISDU* page = m_run.IsRunning() ? IsduPage() : nullptr) {
        const auto shownText = [page](int id) {
            const QWidget* label = page->GetDlgItem(id);
            return label->isHidden() ? std::string() : label->property("text").toString().toStdString();
        };
        const std::string result = shownText(CIOLnkMstrISDU::kResultStatic);
        const std::string reason = shownText(CIOLnkMstrISDU::kFailureReason);
        if (m_bIsduPageWrites)
            m_isduWrites.NoteShown(result, reason, Now());
        else
            m_isduReads.NoteShown({result, reason, ListBytes(*page->ReadList())});
    }
    FailAll(m_isduReads.Judge(m_station.IsduReads(m_startTime), Now(), atEnd), "ISDU read");
    FailAll(m_isduWrites.Judge(m_station.IsduWrites(m_startTime), Now(), atEnd), "ISDU write");
}

void CSoakDriver::CheckClears(bool atEnd) {
    FailAll(m_clears.Judge(m_station.Clears(m_startTime), Now(), atEnd), "clear");
}

void CSoakDriver::CheckStationWrites(bool atEnd) {
    FailAll(m_stationWrites.Judge(m_station.StationWrites(m_startTime), Now(), atEnd),
            "settings or station write");
}

void CSoakDriver::FailAll(const std::vector<std::string>& failures, const std::string& judged) {
    for (const std::string& failure : failures) {
        Step(judged + " judged: " + failure);
        Fail(failure);
    }
}

void CSoakDriver::WatchLink() {
    const bool up = m_run.Main().ConnState() != 0;
    if (up == m_bLinkUp) return;
    m_bLinkUp = up;
    if (up) {
        m_ledger.NoteLinkStarted(Now());
        m_writeBoxes.NoteLinkStarted(Now());
        m_stationWrites.NoteLinkStarted(Now());
        m_isduReads.NoteLinkStarted();
        m_connects.NoteLinkUp();
    } else {
        m_ledger.NoteLinkEnded(Now());
        m_writeBoxes.NoteLinkEnded(Now());
        m_releases.NoteLinkEnded(Now());
        m_isduReads.NoteDisturbed(Now());
        m_clears.NoteLinkEnded(Now());
        m_stationWrites.NoteLinkEnded(Now());
    }
}

void CSoakDriver::CheckLinkGoesOn(double elapsed) {
    const size_t requests = m_station.Requests();
    const bool watched = !m_bWindingDown && m_run.Main().ConnState() != 0 && QApplication::activeModalWidget() == nullptr &&
                         m_faults.empty() && !m_station.IsDown();
    if (!watched || requests != m_lastRequests) {
        m_lastRequests = requests;
        m_linkQuietSeconds = 0;
        return;
    }
    m_linkQuietSeconds += elapsed;
    if (m_linkQuietSeconds <= m_options.hangSeconds) return;
    Fail("a wait without end: the link is up, no fault is on and no window is modal, but nothing was sent for " +
         std::to_string(static_cast<int>(m_linkQuietSeconds)) + " s");
    m_linkQuietSeconds = 0;
}

void CSoakDriver::WindDown() {
    m_bWindingDown = true;
    m_windDownAt = Now();
    m_faults.clear();
    if (m_station.IsDown())
        RestartStation();
    else
        Step("wind down: station: clear -> " + m_station.Apply("clear") +
             (m_options.overWeb ? ", login off -> " + m_station.Apply("login off") : std::string()));
}

void CSoakDriver::WindDownStep() {
    // A write or a release under way is judged before the program ends: once it settles on the
    // healthy station, or at the hang bound.
    if (m_station.IsDown() || m_ledger.HasOpen() || m_releases.HasOpen() || m_isduReads.HasOpen()) return;
    if (!m_bLastValuesJudged) {
        if (Now() - m_windDownAt < kSettleSeconds) return;
        m_bLastValuesJudged = true;
        const std::vector<std::string> failures = m_ledger.JudgeLastValues(m_station.AppliedWrites(m_startTime));
        Step("wind down: what the station holds judged against what the user applied last: " +
             (failures.empty() ? std::string("held") : std::to_string(failures.size()) + " failed"));
        FailAll(failures, "write");
    }
    if (Now() - m_windDownAt > m_options.hangSeconds) {
        m_windDownAt = Now();
        Fail("a wait without end: the program did not end after the soak asked it to");
    }
    // The close may be refused by a box answered Cancel: asked again while the program runs.
    if (m_endAskedAt >= 0 && Now() - m_endAskedAt < 3) return;
    m_endAskedAt = Now();
    ActAnyway("wind down: close the main window", [this] { m_run.Main().EndDialog(IDCANCEL); });
}

void CSoakDriver::Finish() {
    m_tick.stop();
    if (!m_bWindingDown) Fail("the program ended by itself before the soak's end");
    m_run.Boxes().ForgetPending();
    CheckWrites(true);
    CheckIsduPage(true);
    CheckClears(true);
    CheckStationWrites(true);
    std::printf("%s\n", m_memory.Summary().c_str());
    std::printf("soak: %d refusals of writes and %d boxes about writes judged against the station's record\n",
                m_writeBoxes.RefusalsJudged(), m_writeBoxes.BoxesJudged());
    std::printf("soak: %d refusals of clears judged against the station's record\n", m_clears.RefusalsJudged());
    for (CStationWriteJudge::Kind kind : CStationWriteJudge::kKinds)
        std::printf(
            "soak: %s: %d writes made, %d refusals and %d boxes judged against the station's record\n",
            CStationWriteJudge::Name(kind).c_str(), m_stationWrites.WritesMade(kind),
            m_stationWrites.RefusalsJudged(kind), m_stationWrites.BoxesJudged(kind));
    std::printf("soak: %d steps, %d boxes, %d station faults, %d writes judged (%d told as not made), "
                "%d releases of all forcing judged (%d forced sides found released, %d excused), "
                "%d reads of the ISDU page judged (%d reached the station, %d excused), "
                "%d writes of the ISDU page judged (%d excused)\n",
                m_nSteps, m_nBoxes, m_nFaults, m_ledger.Judged(), m_ledger.Told(), m_releases.Judged(),
                m_releases.SidesReleased(), m_releases.Excused(), m_isduReads.Judged(), m_isduReads.Reached(),
                m_isduReads.Excused(), m_isduWrites.Judged(), m_isduWrites.Excused());
    std::printf("soak: the longest pause of the UI thread: %.1f s, after step \"%s\"\n",
                m_watchdog.LongestPauseSeconds(), m_watchdog.LongestPauseStep().c_str());
    std::printf("soak: %s; replay: %s\n", m_failures.empty() ? "PASSED" : "FAILED", m_options.ReplayLine().c_str());
    std::fflush(stdout);
}

#include "CSoakDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <utility>

#include "CSoakStation.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/framework/CMsgBoxStyle.h"
#include "ui/framework/MsgBoxResult.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/ForceCells.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/shell/CShellRun.h"
#include "ui/pages/CForceDlg.h"
#include "ui/units/SubPageId.h"

namespace {

constexpr int kTickMs = 100;
// The checks that read the station's logs run once a second: the logs grow with the run.
constexpr int kTicksPerCheck = 10;
// The units the soak acts on, found wherever the station's unit changes have put them.
constexpr uint32_t kOutputUnitWord = 0x2C100002;
constexpr uint32_t kMasterUnitWord = 0xD3000D05;
constexpr int kDevicePort = 0;
constexpr int kOutputPoints = 16;
constexpr size_t kBoxAnswersAhead = 32;
// A pause of the UI thread this long is printed as a step; one of kStallFailSeconds fails the run
// (a close that waits on a write the station takes no bytes of), far above what a loaded machine
// pauses for under the sanitizers.
constexpr double kPauseToldSeconds = 1;
constexpr double kStallFailSeconds = 10;
// How long an action's own waits for the events it causes may hold the soak's next step.
constexpr double kActionSettleSeconds = 5;
constexpr const char* kFailedCodes[] = {"2000", "6000", "1000", "E210", "5122", "3010"};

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
      m_watchdog(options.hangSeconds) {
    m_tick.setInterval(kTickMs);
    QObject::connect(&m_tick, &QTimer::timeout, this, [this] { Tick(); });
}

void CSoakDriver::Start() {
    m_watchdog.Enter(m_lastStep);
    HandBoxesToDriver();
    m_clock.start();
    m_tick.start();
}

double CSoakDriver::Now() const { return static_cast<double>(m_clock.elapsed()) / 1000.0; }

void CSoakDriver::Step(const std::string& text) {
    m_lastStep = text;
    m_watchdog.Enter(text);
    std::printf("[%8.1fs] %5d  %s\n", Now(), ++m_nSteps, text.c_str());
    std::fflush(stdout);
}

void CSoakDriver::Fail(const std::string& text) {
    std::printf("SOAK FAILURE at %.1fs, step %d (\"%s\"): %s\n", Now(), m_nSteps, m_lastStep.c_str(), text.c_str());
    std::fflush(stdout);
    ADD_FAILURE() << text << " (step " << m_nSteps << ": " << m_lastStep << ")";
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

void CSoakDriver::Act(const std::string& text, std::function<void()> action) {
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
    if (QWidget* modal = QApplication::activeModalWidget()) return ActOnModal(*modal);
    if (m_bWindingDown) return WindDownStep();
    ActAtMainWindow();
}

void CSoakDriver::KeepWatch(double elapsed) {
    EndDueFaults();
    if (m_restartAt >= 0 && Now() >= m_restartAt) RestartStation();
    if (ReplyFaultOn()) m_ledger.NoteReplyFault();
    CheckModalAge(elapsed);
    m_checkElapsed += elapsed;
    if (++m_nTicks % kTicksPerCheck != 0) return;
    CheckWrite();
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
    m_ledger.NoteBox(box.text());
    if (m_bUserClosedLink && Has(AnswersOf(box), IDRETRY))
        Fail("the link the user closed himself was told as a failure, with Retry: \"" +
             box.text().simplified().toStdString() + "\"");
    std::erase_if(m_boxes, [](const HeldBox& held) { return held.box.isNull(); });
    // Half the boxes are answered at once, the others held open a while, so that the program's
    // timers and the link run under them.
    const int hold = m_bWindingDown ? 0 : (Chance(50) ? Random(0, 3) : Random(10, 60));
    m_boxes.push_back({QPointer<QMessageBox>(&box), hold, false, 0});
}

CSoakDriver::HeldBox* CSoakDriver::HeldOf(QWidget* modal) {
    for (HeldBox& held : m_boxes)
        if (held.box == modal) return &held;
    return nullptr;
}

int CSoakDriver::ChooseAnswer(const std::vector<int>& answers) {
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
    const int answer = ChooseAnswer(answers);
    const bool confirmsWrite = m_bConfirmingWrite && Has(answers, IDYES) && Has(answers, IDNO);
    if (confirmsWrite && answer == IDYES) {
        m_ledger.Open(m_writeStep, m_station.ForcedOutputWrites());
        m_writeOpenedAt = Now();
    }
    if (confirmsWrite) m_bConfirmingWrite = false;
    const bool confirmsRelease = m_bConfirmingRelease && Has(answers, IDYES) && Has(answers, IDNO);
    if (confirmsRelease && answer == IDYES) m_ledger.NoteUncountedWrites();
    if (confirmsRelease) m_bConfirmingRelease = false;
    QPointer<QMessageBox> box = held.box;
    Act("answer \"" + box->text().simplified().left(60).toStdString() + "\" with " + ButtonName(answer).toStdString(),
        [box, answer] {
            if (!box.isNull()) CMsgBoxAnswerer::Click(*box, answer);
        });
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
    if (++m_modalHoldTicks < m_modalHold) return;
    if (modal.findChild<QProgressBar*>() != nullptr) {
        // Now and then the user gives up on a progress.
        m_modalHoldTicks = 0;
        m_modalHold = Random(20, 200);
        if (m_bWindingDown || !Chance(25)) return;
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
    // when closed: the soak's user closes only the one he opened from the main window.
    const bool closable = m_bDialogFromMainWindow;
    const auto close = [this, &dialog] {
        m_bDialogFromMainWindow = false;
        Act("connection dialog: close it", [&dialog] { dialog.Window()->close(); });
    };
    if ((m_bWindingDown && closable) || (closable && Chance(10))) return close();
    if (dialog.IsConnectedState()) {
        if (Chance(50)) return close();
        m_ledger.NoteUserClosed();
        m_bUserClosedLink = true;
        return Act("connection dialog: Disconnect", [&dialog] { UserClick(dialog.DisconnectButton()); });
    }
    m_bUserClosedLink = false;
    m_bDialogFromMainWindow = false;
    Act("connection dialog: Connect over " + m_options.Road(), [this] { Connect(); });
}

void CSoakDriver::Connect() {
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
    const bool writeFree = !m_ledger.IsOpen();
    ChooseOne({
        {6, [&] { return !connected; }, [this] { Act("open the connection dialog", [this] { OpenConnectionDialog(); }); }},
        {1, [&] { return connected; }, [this] { Act("open the connection dialog", [this] { OpenConnectionDialog(); }); }},
        {2, [&] { return ready && ForcePage() != nullptr; },
         [this] { Act("open the output unit's forced I/O page", [this] { OpenForcedIoPage(); }); }},
        {4, [&] { return writeFree && ShownForcePage() != nullptr; }, [this] { ForceAndApply(); }},
        {1, [&] { return writeFree && ShownForcePage() != nullptr; }, [this] { ReleaseAllForcing(); }},
        {2, [&] { return ready && MasterPresent() && !CShellRun::Shown(Master().Registration()); },
         [this] { Act("open the IO-Link master's registration page", [this] { OpenRegistrationPage(); }); }},
        {2, [&] { return ready && !Registered() && RegistrationButton(IolinkDeviceSubDlg::kLoadButton) != nullptr; },
         [this] {
             Act("register the IODD files on the IO-Link master", [this] {
                 if (QWidget* load = RegistrationButton(IolinkDeviceSubDlg::kLoadButton)) {
                     m_chooser.Choose(m_ioddFolder);
                     UserClick(load);
                 }
             });
         }},
        {3, [&] { return ready && Registered() && RegistrationButton(IolinkDeviceSubDlg::kScanButton) != nullptr; },
         [this] {
             Act("Device scan on the IO-Link master",
                 [this] { ClickIfThere(RegistrationButton(IolinkDeviceSubDlg::kScanButton)); });
         }},
        {2, [&] { return Registered() && RegistrationButton(IolinkDeviceSubDlg::kSettingsButton) != nullptr; },
         [this] {
             Act("open the device window of port 0", [this] {
                 if (RegistrationButton(IolinkDeviceSubDlg::kSettingsButton) != nullptr)
                     Master().OpenDeviceWindow(kDevicePort);
             });
         }},
        {3, [&] { return DeviceWindowShown(); }, [this] { ClickDeviceTab(); }},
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

void CSoakDriver::OpenForcedIoPage() {
    m_run.Main().ShowSubWindow(UnitAt(kOutputUnitWord));
    CSubDlg& sub = m_run.Sub(UnitAt(kOutputUnitWord));
    if (!sub.HasWindow()) return;
    QTabBar* tabs = sub.TabCtrl()->TabBar();
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->tabText(tab) == CSubDlg::SubPageTitle(kSubPageForcedIo))
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
}

CForceDlg* CSoakDriver::ForcePage() const {
    CSubDlg& sub = m_run.Sub(UnitAt(kOutputUnitWord));
    return sub.UnitIdWord() == kOutputUnitWord ? dynamic_cast<CForceDlg*>(sub.PageOfClass("CForceDlg")) : nullptr;
}

CForceDlg* CSoakDriver::ShownForcePage() const {
    CForceDlg* page = ForcePage();
    if (page == nullptr || !CShellRun::Shown(*page)) return nullptr;
    return DrawnForceCell(*page->EditList(), 0).has_value() ? page : nullptr;
}

void CSoakDriver::ForceAndApply() {
    const int point = Random(0, kOutputPoints - 1);
    m_writeStep = "force output " + std::to_string(point) + " of the unit and Apply";
    Act(m_writeStep, [this, point] {
        CForceDlg* page = ShownForcePage();
        if (page == nullptr) return;
        ClickForceCell(*page->EditList(), static_cast<uint32_t>(point));
        ClickForceCell(*page->EditList(), static_cast<uint32_t>(point));
        // Each Apply confirmed writes the unit's outputs once: the write the ledger follows.
        m_bConfirmingWrite = true;
        UserClick(page->GetDlgItem(CForceDlg::kApplyButton));
        m_bConfirmingWrite = false;
    });
}

void CSoakDriver::ReleaseAllForcing() {
    // It writes every unit with outputs, as many writes as units: not one the ledger can follow.
    Act("release the forcing of every unit", [this] {
        CForceDlg* page = ShownForcePage();
        if (page == nullptr) return;
        m_bConfirmingRelease = true;
        UserClick(page->GetDlgItem(CForceDlg::kAllUnitCancelButton));
        m_bConfirmingRelease = false;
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
        if (!offLine.empty() && fault.offLine == offLine) return;
    ++m_nFaults;
    Step("station: " + onLine + " -> " + m_station.Apply(onLine));
    if (!offLine.empty()) m_faults.push_back({offLine, Now() + Random(2, 15), keepsReplies});
}

void CSoakDriver::EndDueFaults() {
    const double now = Now();
    for (size_t i = 0; i < m_faults.size(); ++i) {
        if (m_faults[i].offAt > now) continue;
        const std::string offLine = m_faults[i].offLine;
        Step("station: " + offLine + " -> " + m_station.Apply(offLine));
        // A switch turned off drops every fault of the station.
        if (offLine.ends_with(" off") && !offLine.starts_with("fail ")) {
            m_faults.clear();
            return;
        }
        m_faults.erase(m_faults.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

bool CSoakDriver::ReplyFaultOn() const {
    if (m_station.IsDown()) return true;
    for (const Fault& fault : m_faults)
        if (fault.keepsReplies) return true;
    return false;
}

void CSoakDriver::KillStation() {
    ++m_nFaults;
    Step("station: killed");
    m_station.Kill();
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
    std::filesystem::remove(m_run.PortPath());
    std::filesystem::create_symlink(m_station.SlavePath(), m_run.PortPath());
}

// --- Checks and the end --------------------------------------------------------------------------

void CSoakDriver::CheckWrite() {
    if (!m_ledger.IsOpen()) return;
    const size_t writes = m_station.ForcedOutputWrites();
    if (!m_ledger.Settled(writes, ReplyFaultOn()) && Now() - m_writeOpenedAt < m_options.hangSeconds) return;
    const std::string failure = m_ledger.Close(writes);
    Step("write judged: " + (failure.empty() ? std::string("made once or told") : failure));
    if (!failure.empty()) Fail(failure);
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
        Step("wind down: station: clear -> " + m_station.Apply("clear"));
}

void CSoakDriver::WindDownStep() {
    // A write under way is judged before the program ends: once it settles on the healthy
    // station, or at the hang bound.
    if (m_station.IsDown() || m_ledger.IsOpen()) return;
    if (Now() - m_windDownAt > m_options.hangSeconds) {
        m_windDownAt = Now();
        Fail("a wait without end: the program did not end after the soak asked it to");
    }
    // The close may be refused by a box answered Cancel: asked again while the program runs.
    if (m_endAskedAt >= 0 && Now() - m_endAskedAt < 3) return;
    m_endAskedAt = Now();
    Act("wind down: close the main window", [this] { m_run.Main().EndDialog(IDCANCEL); });
}

void CSoakDriver::Finish() {
    m_tick.stop();
    if (!m_bWindingDown) Fail("the program ended by itself before the soak's end");
    m_run.Boxes().ForgetPending();
    const std::string failure = m_ledger.Close(m_station.ForcedOutputWrites());
    if (!failure.empty()) Fail(failure);
    std::printf("soak: %d steps, %d boxes, %d station faults, %d writes judged (%d told as not made)\n", m_nSteps,
                m_nBoxes, m_nFaults, m_ledger.Judged(), m_ledger.Told());
    std::printf("soak: the longest pause of the UI thread: %.1f s, after step \"%s\"\n",
                m_watchdog.LongestPauseSeconds(), m_watchdog.LongestPauseStep().c_str());
    std::printf("soak: %s; replay: %s\n", m_failures.empty() ? "PASSED" : "FAILED", m_options.ReplayLine().c_str());
    std::fflush(stdout);
}

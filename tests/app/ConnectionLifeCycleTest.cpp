/*
 * Tests how the main window lives through a connection: starting up, polling, timing out, losing
 * the login or the link, and connecting again. A scripted hub takes the place of the station, and
 * most tests fire the main window's timers by hand, so each step of the start-up state machine can
 * be looked at alone. Work that the program posts for later is awaited with WaitUntil. LogManager,
 * CommCounter, DebugFile and the language holder are shared objects reached through global
 * accessors, so tests write to them directly and put back the language or file handle they
 * changed.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <unistd.h>
#include <deque>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "app/MainWindowFixture.h"
#include "comm/serial/trace/DebugFile.h"
#include "data/RequestGroup.h"
#include "ui/dialogs/PassAndIdDlg.h"
#include "ui/framework/runs/CDeferredCalls.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/pages/CTabPosi.h"
#include "ui/pages/CUnitPosList.h"
#include "ui/texts/LoadStringById.h"
#include "ui/kit/WaitUntil.h"

namespace {

using Main = CUIModShowDlg;

// Time-outs: the answers of the time-out check on successive ticks of timer 100 and what follows.
struct TimeoutCase {
    const char* name;
    // One answer is used per tick, so the length of this list also sets how many ticks the test
    // fires.
    std::deque<int32_t> answers;
    // State of the transfer before the first tick; a timed-out transfer leads to giving up without
    // any help from the answers.
    int32_t transferState;
    size_t errorReports;
    uint8_t errorKind;
    size_t disconnects;
    // The value expected in LogManager after the last tick, not a setting for the test.
    uint8_t resendLimit;
    size_t boxes;
};

// GoogleTest finds this by argument lookup and prints the row's name where it would otherwise dump
// the bytes of the struct.
void PrintTo(const TimeoutCase& c, std::ostream* out) { *out << c.name; }

// Answers 1 and 2 are each reported as an error and the link stays; 3 is reported and also ends
// the link, so {1, 2, 3} gives three reports and one disconnect. Answer 4 is reported on each tick
// but does not end the link, even three times running. In the last row the answer is 0 and nothing
// is reported, yet the timed-out transfer alone causes the disconnect and the box.
const TimeoutCase kTimeoutCases[] = {
    {"TwoResendsThenAnAnswer", {1, 2, 0}, LogManager::kTransferIdle, 2, 1, 0, 0, 0},
    {"ThirdTimeOutGivesUp", {1, 2, 3}, LogManager::kTransferIdle, 3, 1, 1, 1, 1},
    {"WebApiInFlightIsNoGiveUp", {4, 4, 4}, LogManager::kTransferIdle, 3, 1, 0, 0, 0},
    {"AbandonedMultiLineRequest", {0}, LogManager::kTransferTimedOut, 0, 0, 1, 1, 1},
};

class TimeOuts : public MainWindowFixture, public testing::WithParamInterface<TimeoutCase> {};

TEST_P(TimeOuts, ReportResendsAndGiveUpOnTheThirdOrAnAbandonedTransfer) {
    const TimeoutCase& c = GetParam();
    OpenConnected();
    // Connecting makes hub calls of its own; clearing them lets the counts below cover the ticks
    // alone.
    m_hub.ClearCalls();
    m_hub.ScriptTimeouts(c.answers);
    LogManager::GetInstance().m_transferState = c.transferState;
    // Queued before the ticks, so that the box finds its answer waiting.
    for (size_t i = 0; i < c.boxes; ++i) m_boxes.Answer(IDCANCEL);
    for (size_t tick = 0; tick < c.answers.size(); ++tick) Fire(Main::kAnalysisTimer);
    // The box comes once the tick has returned.
    EXPECT_TRUE(WaitUntil([&] { return m_boxes.Seen().size() == c.boxes && m_boxes.Pending() == 0; }));

    EXPECT_EQ(Count("RequestSequence(6)"), c.errorReports);
    EXPECT_EQ(LogManager::GetInstance().m_comErr.kind, c.errorKind);
    EXPECT_EQ(Count("Disconnect()"), c.disconnects);
    EXPECT_EQ(LogManager::GetInstance().m_resendLimit, c.resendLimit);
    // Fatal, because front() below needs a box; rows that expect none stop right after this check.
    ASSERT_EQ(m_boxes.Seen().size(), c.boxes);
    if (c.boxes == 0) return;
    const SeenMsgBox& box = m_boxes.Seen().front();
    EXPECT_EQ(box.text, QStringLiteral("No response from KS and timed out."));
    EXPECT_EQ(box.caption, QStringLiteral("KSVTools "));
    EXPECT_EQ(box.buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(m_main->Control(Main::kStatusLine1Id)->text(), QStringLiteral("Off-line"));
    EXPECT_EQ(m_main->ConnLampColor(), Main::kRed);
    // With the link given up, the timer that asks for time-outs must be stopped too, or later
    // ticks would report on a closed connection.
    EXPECT_FALSE(m_main->Timers().IsRunning(Main::kAnalysisTimer));
}

// The row's name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, TimeOuts, testing::ValuesIn(kTimeoutCases),
                         [](const testing::TestParamInfo<TimeoutCase>& info) { return std::string(info.param.name); });

class LifeCycle : public MainWindowFixture {};

// Fills the login dialog as a user would and presses the button.
void AnswerLogin(PassAndIdDlg& login, const QString& user, const QString& password, int button) {
    TypeInto(login.UserNameBox(), user);
    TypeInto(login.MaskedPasswordBox(), password);
    UserClick(login.GetDlgItem(button));
}

TEST_F(LifeCycle, FailedReceiveStopsTheAnalysisAndAsksForTheLoginOnceThenOkResumesPolling) {
    OpenConnected(2);
    // Both flags start as true, the wrong value, so the test also fails if the login step never
    // runs.
    bool analysisRanWhileAsked = true;
    bool pollingWhileAsked = true;
    int loginsAsked = 0;
    CUiScript script;
    script.When("login dialog", [this] { return m_main->LoginDialog().HasWindow() && m_main->LoginDialog().Window()->isVisible(); },
                [&] {
                    ++loginsAsked;
                    analysisRanWhileAsked = m_main->Timers().IsRunning(Main::kAnalysisTimer);
                    // A tick that comes meanwhile does not start the worker again.
                    Fire(Main::kAnalysisTimer);
                    pollingWhileAsked = m_main->IsPolling();
                    // Blanks are typed as the user types them and reach the hub.
                    AnswerLogin(m_main->LoginDialog(), QStringLiteral("site admin"),
                                QStringLiteral("my secret"), PassAndIdDlg::kOkId);
                });
    // The failure is released only after the script is in place, so the dialog cannot appear
    // without something to answer it.
    m_hub.FailReceives(1);
    ASSERT_TRUE(WaitUntil([&] { return script.Done() && !m_main->LoginDialog().HasWindow(); }, 60000));
    const int receivesAfterOk = m_hub.ReceiveCount();
    // Three more receives are needed, not one: a single one could be a leftover, while several
    // show that the worker is looping again.
    ASSERT_TRUE(WaitUntil([&] { return m_hub.ReceiveCount() > receivesAfterOk + 2; }));

    EXPECT_EQ(loginsAsked, 1);
    EXPECT_FALSE(analysisRanWhileAsked);
    EXPECT_FALSE(pollingWhileAsked);
    EXPECT_EQ(m_hub.CallsStartingWith("SetUserAndPassword("),
              std::vector<std::string>{"SetUserAndPassword(site admin)"});
    EXPECT_EQ(m_hub.Password(), "my secret");
    EXPECT_FALSE(m_main->IsAuthLost());
    EXPECT_TRUE(m_main->IsPolling());
    EXPECT_TRUE(m_main->Timers().IsRunning(Main::kAnalysisTimer));
    // A lost login that is given again must not cost the connection.
    EXPECT_EQ(Count("Disconnect()"), 0u);
}

TEST_F(LifeCycle, LoginCancelledDisconnects) {
    OpenConnected(2);
    CUiScript script;
    script.When("login dialog", [this] { return m_main->LoginDialog().HasWindow() && m_main->LoginDialog().Window()->isVisible(); },
                [this] { AnswerLogin(m_main->LoginDialog(), QString(), QString(), PassAndIdDlg::kCancelId); });
    m_hub.FailReceives(1);
    ASSERT_TRUE(WaitUntil([&] { return script.Done() && !m_main->LoginDialog().HasWindow(); }, 60000));
    // Waited for separately, because the login window may be gone before the disconnect has been
    // carried out.
    ASSERT_TRUE(WaitUntil([&] { return Count("Disconnect()") == 1u; }));
    EXPECT_EQ(m_main->ConnState(), 0);
    EXPECT_FALSE(m_main->IsPolling());
}

TEST_F(LifeCycle, FailedSendDisconnectsThenAsksOnceToReconnectWithTheFlagCleared) {
    OpenConnected();
    m_boxes.Answer(IDCANCEL);
    // Sets the flag for a failed send directly. No timer is fired by hand here, so the program has
    // to notice it by itself within the waiting time.
    LogManager::GetInstance().m_sendFailed = 1;
    ASSERT_TRUE(WaitUntil([&] { return m_boxes.Seen().size() == size_t{1}; }, 60000));
    EXPECT_EQ(m_boxes.Seen().front().text, QStringLiteral("No response from KS and timed out."));
    EXPECT_EQ(Count("Disconnect()"), 1u);
    // Left set, the flag would make the next connection look failed from its beginning.
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 0);
    EXPECT_EQ(m_main->ConnState(), 0);
}

// The user ended the link, and a failure the worker met before that reaches the main window only
// now: the link is not closed again, nothing is told, and the flag is cleared for the next link.
TEST_F(LifeCycle, AFailureReportedAfterTheUserDisconnectedTellsNothingAndClearsTheFlag) {
    OpenConnected();
    // State after this line: the link is closed on the user's wish and its calls are cleared, so a
    // single further Disconnect() would show up in the count.
    m_main->Disconnect();
    m_hub.ClearCalls();
    LogManager::GetInstance().m_sendFailed = 1;
    m_main->PostAppMessage(Main::kCommLost);
    m_main->PostAppMessage(Main::kNoResponse);
    bool waitingRan = false;
    // Posted behind the two messages to serve as a marker: once it has run, they are taken to have
    // been handled, and the checks that nothing happened mean something.
    CDeferredCalls::Post(m_main->Window(), [&] { waitingRan = true; });
    ASSERT_TRUE(WaitUntil([&] { return waitingRan; }));
    EXPECT_EQ(Count("Disconnect()"), 0u);
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 0);
    EXPECT_TRUE(m_boxes.Seen().empty());
}

TEST_F(LifeCycle, UnitsStepTheStartUpThroughCountedRepliesAndBindEveryUnit) {
    OpenConnected();
    CommCounter& counter = CommCounter::GetInstance();
    for (int i = 0; i < 4; ++i) counter.CountSend();  // the replies group 3 awaits
    // A count of -1 means that the units are not known yet and keeps the start-up in state 1. The
    // third tick gets 3 and moves it to state 5, which gives the states {1, 1, 5}.
    m_hub.ScriptUnitCounts({-1, -1, 3});
    std::vector<int> states;
    for (int tick = 0; tick < 3; ++tick) {
        Fire(Main::kStartupTimer);
        states.push_back(m_main->StartupState());
    }
    EXPECT_EQ(states, (std::vector<int>{1, 1, 5}));
    EXPECT_EQ(Count("RequestSequence(3)"), 1u);
    EXPECT_EQ(Count("RequestSequence(4)"), 1u);
    for (int timer : {Main::kGroup0Timer, Main::kGroup1Timer, Main::kGroup2Timer})
        EXPECT_TRUE(m_main->Timers().IsRunning(timer)) << timer;
    // The four sends counted above are joined by one more expected reply for each of the three
    // units.
    EXPECT_EQ(counter.GetExpected(), 4 + 3);

    Fire(Main::kStartupTimer);
    EXPECT_EQ(m_main->StartupState(), 5);  // four sends unanswered
    for (int i = 0; i < 4; ++i) counter.CountReceive();
    Fire(Main::kStartupTimer);
    // State 5 is left only when the replies have caught up: with none of the four received it
    // stayed, and with all four it goes on to 2.
    EXPECT_EQ(m_main->StartupState(), 2);
    const uint16_t receivedBefore = counter.GetReceived();
    Fire(Main::kStartupTimer);
    EXPECT_EQ(m_main->StartupState(), 4);
    // From state 4 on the units are bound by posted steps, so the event loop has to run here
    // instead of another tick being fired. State 8 marks the end.
    ASSERT_TRUE(WaitUntil([&] { return m_main->StartupState() == 8; }));
    EXPECT_EQ(m_main->BoundCount(), 3);
    // Binding counts one received reply per unit, which settles the three that were added to the
    // expected number.
    EXPECT_EQ(counter.GetReceived() - receivedBefore, 3);
    EXPECT_EQ(m_subs.At(2).UnitIdWord(), 0x2C100002u);
    // With three units, index 2 is the last one bound, and index 3 must have been left alone.
    EXPECT_EQ(m_subs.At(3).UnitIdWord(), 0u);
    // The timer still runs on reaching state 8; it takes one more tick to stop it.
    Fire(Main::kStartupTimer);
    EXPECT_FALSE(m_main->Timers().IsRunning(Main::kStartupTimer));

    m_hub.ClearCalls();
    Fire(Main::kGroup0Timer);
    Fire(Main::kGroup1Timer);
    Fire(Main::kGroup2Timer);
    EXPECT_EQ(m_hub.CallsStartingWith("RequestSequence("),
              (std::vector<std::string>{"RequestSequence(0)", "RequestSequence(1)", "RequestSequence(2)"}));
}

// The link ends during the start-up, whose state machine goes on and posts its first bind step;
// a Retry connects before that step has run, and the hub knows no unit of the new link yet. The
// step belongs to the start-up that ended: the new one waits for its units and binds every one.
TEST_F(LifeCycle, ABindStepOfAnEndedLinkLeftForTheNextConnectDoesNotEndItsStartUp) {
    OpenConnected();
    m_hub.ScriptUnitCounts({6});
    Fire(Main::kStartupTimer);
    ASSERT_EQ(m_main->StartupState(), 5);
    m_main->Disconnect();
    // No sends are outstanding here, so the first of these ticks leads from state 5 to 2 and the
    // second to 4, which posts the first bind step. The event loop is not run before the new
    // connect, so that step stays in the queue.
    Fire(Main::kStartupTimer);
    Fire(Main::kStartupTimer);
    ASSERT_EQ(m_main->StartupState(), 4);

    // The new link does not know its units yet. If the old step were accepted now, it would find
    // nothing to bind and could end the new start-up.
    m_hub.ScriptUnitCounts({-1});
    m_main->NotifyState(0, 1);
    bool stepsRan = false;
    // Queued after the stale step, so the state is examined only when that step has had its turn.
    CDeferredCalls::Post(m_main->Window(), [&] { stepsRan = true; });
    ASSERT_TRUE(WaitUntil([&] { return stepsRan; }));
    EXPECT_EQ(m_main->StartupState(), 1);
    EXPECT_TRUE(m_main->Timers().IsRunning(Main::kStartupTimer));

    RunStartUp(6);
    EXPECT_EQ(m_main->BoundCount(), 6);
    // Each unit is checked by itself, since a correct count alone would not show which sub window
    // was missed.
    for (int unit = 0; unit < 6; ++unit) EXPECT_NE(m_subs.At(unit).UnitIdWord(), 0u) << unit;
    for (int timer : {Main::kGroup0Timer, Main::kGroup1Timer, Main::kGroup2Timer})
        EXPECT_TRUE(m_main->Timers().IsRunning(timer)) << timer;
}

// A station whose units cannot be used, and the tab expected to be selected when the start-up
// stops.
struct NoUsableUnitCase {
    const char* name;
    int32_t units;
    bool unknown;
    int tab;
};

void PrintTo(const NoUsableUnitCase& c, std::ostream* out) { *out << c.name; }

class NoUsableUnit : public MainWindowFixture, public testing::WithParamInterface<NoUsableUnitCase> {};

// The first tick takes in the unit count and the second reaches state 3. From there sequence 5 is
// requested instead of 4, and the three group timers stay off, so nothing is polled for units that
// cannot be shown.
TEST_P(NoUsableUnit, StopsInStateThreeWithTheTabControlDisabled) {
    const NoUsableUnitCase& c = GetParam();
    OpenConnected();
    m_hub.ScriptUnitCounts({c.units});
    m_hub.SetUnknownUnit(c.unknown);
    Fire(Main::kStartupTimer);
    Fire(Main::kStartupTimer);
    EXPECT_EQ(m_main->StartupState(), 3);
    EXPECT_EQ(m_main->TabCtrl()->GetCurSel(), c.tab);
    EXPECT_FALSE(m_main->TabCtrl()->isEnabled());
    EXPECT_EQ(Count("RequestSequence(5)"), 1u);
    EXPECT_EQ(Count("RequestSequence(4)"), 0u);
    for (int timer : {Main::kGroup0Timer, Main::kGroup1Timer, Main::kGroup2Timer})
        EXPECT_FALSE(m_main->Timers().IsRunning(timer)) << timer;
}

// An empty station ends on tab 3, while six units with an unknown one among them end on tab 0.
const NoUsableUnitCase kNoUsableUnitCases[] = {
    {"ZeroUnits", 0, false, 3},
    {"UnknownUnit", 6, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, NoUsableUnit, testing::ValuesIn(kNoUsableUnitCases),
                         [](const testing::TestParamInfo<NoUsableUnitCase>& info) { return std::string(info.param.name); });

TEST_F(LifeCycle, AStationWithUnitsAfterOneWithoutEnablesEveryPageAndTheirRefresh) {
    OpenConnected();
    m_hub.ScriptUnitCounts({0});
    Fire(Main::kStartupTimer);
    Fire(Main::kStartupTimer);
    ASSERT_EQ(m_main->StartupState(), 3);
    ASSERT_FALSE(m_main->TabCtrl()->isEnabled());

    // Connecting again has to undo what state 3 left behind, namely the disabled tab control.
    m_main->Disconnect();
    m_main->NotifyState(0, 1);
    // The connection dialog's end shows the main window again.
    m_main->Window()->show();
    RunStartUp(6);
    EXPECT_TRUE(m_main->TabCtrl()->isEnabled());
    QTabBar* bar = m_main->TabCtrl()->TabBar();
    for (int tab = 0; tab < Main::kPageCount; ++tab) {
        // A real click at the middle of the tab is used because a control that was still disabled
        // would ignore it, whereas setting the selection in code might work all the same.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        CDlgTmpTab* page = m_main->PageObject(tab);
        EXPECT_EQ(m_main->TabCtrl()->GetCurSel(), tab);
        EXPECT_TRUE(page->Window()->isVisible()) << tab;
        EXPECT_TRUE(page->Window()->isEnabled()) << tab;
        // A page must be more than visible: without its refresh timer it would keep showing old
        // values.
        EXPECT_TRUE(page->Timers().IsRunning(CDlgTmpTab::kRefreshTimer)) << tab;
    }
}

TEST_F(LifeCycle, EveryReconnectClearsTheUnitPanelOfTheConfigurationPage) {
    OpenConnected();
    RunStartUp(6);
    // A cast to a reference throws if page 0 is another type, so the test fails here and not on a
    // null pointer later.
    auto& posi = dynamic_cast<CTabPosi&>(*m_main->PageObject(0));
    // repaint() paints before it returns, and the areas are looked at right after it, as the page
    // has them once it has been drawn.
    posi.Window()->repaint();
    ASSERT_FALSE(posi.PictureAreas().empty());
    // Copied, so that the expected unit ID does not depend on the page keeping its list unchanged
    // after the click.
    const UnitPictureArea chosen = posi.PictureAreas()[1];
    QTest::mouseClick(posi.Window(), Qt::LeftButton, {},
                      QPoint((chosen.left + chosen.right) / 2, (chosen.top + chosen.bottom) / 2));
    ASSERT_EQ(posi.InfoList()->UnitCode(), chosen.dwUnitId);

    m_main->Disconnect();
    m_main->NotifyState(0, 1);
    // A unit chosen on the old link may not exist on the new one, so both the panel and the
    // selection must start empty.
    EXPECT_EQ(posi.InfoList()->UnitCode(), 0u);
    EXPECT_FALSE(posi.Selection().bSelected);
}

TEST_F(LifeCycle, LanguageChangeReachesTheWindowsOnlyOnceTheStartUpHasFinished) {
    OpenConnected();
    // The holder is set first because the texts are loaded in its current language; NotifyState
    // then tells the windows to take them. Here 1 as the first argument announces a language,
    // where 0 with 1 announces a connection.
    const auto changeTo = [this](int index) {
        const auto id = static_cast<int>(LanguageIdFromIndex(index));
        GetLanguageHolder().SetUiLanguage(id);
        m_main->NotifyState(1, id);
    };
    const QString englishLabel = m_main->Control(Main::kCommLabelId)->text();
    changeTo(1);
    EXPECT_EQ(m_main->Control(Main::kCommLabelId)->text(), englishLabel);  // state 1
    // Back to English before the start-up finishes, so that the texts kept below as the "before"
    // values are English.
    changeTo(0);

    RunStartUp(6);
    const QString englishTab = m_subs.At(0).TabCtrl()->TabBar()->tabText(0);
    CDlgTmpTab* shownPage = m_main->PageObject(0);
    ASSERT_TRUE(shownPage->HasWindow());
    // The same button is read before and after the change, so the test shows that an existing page
    // changes its text without being built again.
    const auto* settingsButton = qobject_cast<QPushButton*>(shownPage->GetDlgItem(CTabPosi::kSettingsId));
    const QString englishSettings = settingsButton->text();
    changeTo(1);
    EXPECT_EQ(m_main->Control(Main::kCommLabelId)->text(), QStringLiteral("通信中"));
    EXPECT_EQ(m_main->TabCtrl()->TabBar()->tabText(0), QStringLiteral(" ユニット構成 "));
    QString japaneseSettings;
    EXPECT_EQ(settingsButton->text(), LoadStringById(japaneseSettings, 119));
    EXPECT_NE(settingsButton->text(), englishSettings) << "the main window's page";
    for (int unit = 0; unit < 6; ++unit) EXPECT_NE(m_subs.At(unit).TabCtrl()->TabBar()->tabText(0), englishTab);
    EXPECT_EQ(m_subs.At(0).ViewMainButton()->text(), QStringLiteral("メイン画面表示"));
    // The language holder is shared with other tests, which expect English texts.
    changeTo(0);
}

// A language the connection dialog applies while the start-up still runs (its progress may end
// before the last unit is bound) is taken by every window once the start-up has finished.
TEST_F(LifeCycle, ALanguageAppliedDuringTheStartUpIsTakenWhenItFinishes) {
    OpenConnected();
    const QString englishLabel = m_main->Control(Main::kCommLabelId)->text();
    const auto japanese = static_cast<int>(LanguageIdFromIndex(1));
    GetLanguageHolder().SetUiLanguage(japanese);
    m_main->NotifyState(1, japanese);
    EXPECT_EQ(m_main->Control(Main::kCommLabelId)->text(), englishLabel) << "state 1";

    // No second notification is sent: finishing the start-up must by itself apply the language
    // that was held back in state 1.
    RunStartUp(6);
    EXPECT_EQ(m_main->Control(Main::kCommLabelId)->text(), QStringLiteral("通信中"));
    EXPECT_EQ(qobject_cast<QGroupBox*>(m_main->GetDlgItem(Main::kErrorGroupId))->title(), QStringLiteral("エラー"));
    EXPECT_EQ(m_main->TabCtrl()->TabBar()->tabText(0), QStringLiteral(" ユニット構成 "));
    EXPECT_EQ(m_subs.At(0).ViewMainButton()->text(), QStringLiteral("メイン画面表示"));
    const auto english = static_cast<int>(LanguageIdFromIndex(0));
    GetLanguageHolder().SetUiLanguage(english);
    m_main->NotifyState(1, english);
}

TEST_F(LifeCycle, ReconnectToFewerUnitsLeavesTheSurplusSubWindowsHiddenWithoutPages) {
    OpenConnected();
    RunStartUp(6);
    // Index 5 is the sixth unit, which the second connection with four units no longer has.
    m_main->ShowSubWindow(5);
    ASSERT_TRUE(m_subs.At(5).Window()->isVisible());

    m_main->Disconnect();
    m_main->NotifyState(0, 1);
    EXPECT_FALSE(m_subs.At(5).Window()->isVisible());
    // Connecting again takes the pages from all sub windows at first, and the start-up then gives
    // them back only to units that are bound.
    for (const CSubDlg* sub : m_subs.Table()) EXPECT_EQ(sub->PageCount(), 0);
    RunStartUp(4);
    EXPECT_EQ(m_main->BoundCount(), 4);
    EXPECT_GT(m_subs.At(3).PageCount(), 0);
    // Four units fill the indices 0 to 3, so 4 and 5 are the surplus ones.
    EXPECT_EQ(m_subs.At(4).PageCount(), 0);
    EXPECT_EQ(m_subs.At(5).PageCount(), 0);
    EXPECT_FALSE(m_subs.At(5).Window()->isVisible());
    // The sub windows still in use can be opened as before; hiding it again leaves no window open
    // after the test.
    m_main->ShowSubWindow(0);
    EXPECT_TRUE(m_subs.At(0).Window()->isVisible());
    m_subs.At(0).Window()->hide();
}

TEST_F(LifeCycle, EveryConnectRestartsTheHourlyRewindWhichEmptiesTheDebugFile) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("DebugFile.dbg").toStdString();
    DebugFile& file = DebugFile::GetInstance();
    ASSERT_TRUE(file.Create(path));
    OpenConnected();
    EXPECT_TRUE(m_main->Timers().IsRunning(Main::kRewindTimer));
    const auto fileText = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Written and then looked for before the rewind, so that its absence later cannot come from a
    // write that never reached the file.
    file.Write("a line before the rewind\r\n");
    ASSERT_NE(fileText().find("a line before the rewind"), std::string::npos);
    Fire(Main::kRewindTimer);
    file.Write("a line after it\r\n");
    // Checked after a second write, which shows that the old contents are gone and that the file
    // still takes new lines.
    EXPECT_EQ(fileText().find("a line before the rewind"), std::string::npos);
    EXPECT_NE(fileText().find("a line after it"), std::string::npos);
    ::close(file.GetHandle());
    // The descriptor is closed by now and the system may give its number to another file, so the
    // shared object must not keep it. It also sets up the last check: with no file open, the
    // rewind reports false.
    file.SetHandle(DebugFile::kNoFile);
    EXPECT_FALSE(m_main->RewindDebugFile());
}

}  // namespace

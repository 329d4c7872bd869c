#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <tuple>

#include "IolinkStationFixture.h"
#include "RefusingRoad.h"
#include "app/CSubDlg.h"
#include "comm/webapi/CmdInfo_SendAnyMail.h"
#include "platform/Clock.h"
#include "sim/LiveSwitches.h"
#include "ui/dialogs/CSelectCHDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserClose.h"
#include "ui/kit/WaitUntil.h"
#include "ui/kit/WhenOpen.h"
#include "ui/pages/CClearRefusalWatch.h"
#include "ui/pages/CNowUnit.h"
#include "ui/units/UnitCatalogue.h"

namespace {

constexpr uint16_t kMailCode = 0xE210;

const RefusingRoad kRoads[] = {
    kUsbRefusing,
    kWebRefusing400,
    kWebRefusing,
};

// A clear of the current-status page and the unit (the station's unit 1) it clears on.
struct Clear {
    const char* name;
    const char* station;
    uint32_t unitWord;
    int button;
    const char* refusedText;
    const char* stationErrorText;
    const char* unreadableText;
};

void PrintTo(const Clear& clear, std::ostream* out) { *out << clear.name; }

const Clear kClears[] = {
    {"OnCountReset", "forcing16.json", 0x2C100002, CNowUnit::kResetOnCountsButton,
     "The KS refused the Off_On cycle reset.",
     "The KS had an error resetting the Off_On cycle: it may not have been made.",
     "The Off_On cycle reset may not have been made: the KS's reply could not be read."},
    {"DataStorageClear", "iolink.json", 0xD3000C06, CNowUnit::kClearPortStorageButton,
     "The KS refused to clear the data storage.",
     "The KS had an error clearing the data storage: it may not have been cleared.",
     "The data storage may not have been cleared: the KS's reply could not be read."},
};

using RefusedClearCase = std::tuple<RefusingRoad, Clear>;

std::string CaseName(const testing::TestParamInfo<RefusedClearCase>& info) {
    return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

// The window of the station's unit 1 over the road, on its current-status page, bound as the main
// window binds it, beside a main window; the windows' ticks come only when a test fires them.
class RefusedClearEndToEnd : public IolinkStationFixture, public testing::WithParamInterface<RefusedClearCase> {
protected:
    void SetUp() override {
        IolinkStationFixture::SetUp();
        m_road = std::get<0>(GetParam()).road;
        Connect(TheClear().station);
        m_mainWindow.CreateWindow(nullptr);
        m_mainWindow.Window()->show();
        m_unitWindow.CreateWindow(nullptr);
        m_unitWindow.SetMainWindow(&m_mainWindow);
        m_unitWindow.SetDataIF(&m_hub);
        m_unitWindow.SetUnit(TheClear().unitWord, kMaster);
        ShowUnitWindow();
        // The ON counts the page asked for as it was bound.
        ASSERT_TRUE(RunUntilQuiet());
    }
    void TearDown() override {
        m_unitWindow.Window()->hide();
        m_mainWindow.Window()->hide();
        IolinkStationFixture::TearDown();
    }

    static const Clear& TheClear() { return std::get<1>(GetParam()); }
    static const RefusingRoad& TheRoad() { return std::get<0>(GetParam()); }
    // What the road's refusal tells: a refusal, or over the web with a 5xx the station's own error.
    static const char* RefusalText() {
        return TheRoad().httpStatus >= 500 ? TheClear().stationErrorText : TheClear().refusedText;
    }
    CNowUnit& StatusPage() const { return dynamic_cast<CNowUnit&>(*m_unitWindow.PageOfClass("CNowUnit")); }
    CClearRefusalWatch& Watch() { return m_unitWindow.ClearWatch(); }
    void ShowUnitWindow() {
        m_unitWindow.Window()->show();
        m_unitWindow.NotifyState(0, m_road == ComMode::Http ? 2 : 1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_unitWindow.Window()));
    }
    // The clear for every channel, chosen in the selection dialog and confirmed; the hub has not
    // sent it yet.
    void ConfirmClear() {
        CSelectCHDlg& dialog = StatusPage().SelectDialog();
        WhenOpen(dialog, [&dialog] {
            UserClick(dialog.Button(CSelectCHDlg::kSelectAllId));
            UserClick(dialog.Button(CSelectCHDlg::kOkId));
        });
        UserClick(StatusPage().GetDlgItem(TheClear().button));
    }
    // The station refuses the next unit mail only, as the road refuses.
    void RefuseTheNextMail() {
        if (m_station) m_station->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::ResNg, kMailCode, 1));
        if (m_webStation)
            m_webStation->AddFault(
                ksvsim::WebFault::Of(ksvsim::WebFaultKind::ErrorStatus, kMailCode, TheRoad().httpStatus));
    }
    void Tick() { Watch().Timers().Fire(CClearRefusalWatch::kCheckTimer); }
    // The boxes the ticks left to come after them, once every one scripted has come, and after
    // one more tick, which is to tell nothing more.
    const std::vector<SeenMsgBox>& BoxesCome(CMsgBoxAnswerer& answerer) {
        EXPECT_TRUE(WaitUntil([&answerer] { return answerer.Pending() == 0; }));
        QCoreApplication::processEvents();
        Tick();
        QCoreApplication::processEvents();
        return answerer.Seen();
    }
    // One box over that window, naming the unit as its window's title does, then what came of the
    // clear.
    static void ExpectToldOnce(const std::vector<SeenMsgBox>& seen, const char* what, const QWidget* over) {
        ASSERT_EQ(seen.size(), 1u) << "told once";
        EXPECT_EQ(seen[0].text, QStringLiteral("NO.\u2060%1 ").arg(kMaster, 2, 10, QLatin1Char('0')) +
                                    MakeUnitTitle(TheClear().unitWord) + u'\n' + QString::fromUtf8(what));
        EXPECT_EQ(seen[0].owner, over);
    }

    CPausedTimersScope m_pausedTimers;
    CPlainDialog m_mainWindow;
    CSubDlg m_unitWindow{nullptr};
};

// A clear the station takes is told nothing of; one it refuses is told once, in a box over the
// shown unit window naming the unit, after the tick that noticed it.
TEST_P(RefusedClearEndToEnd, ARefusedClearIsToldOverItsUnitWindow) {
    {
        CMsgBoxAnswerer answerer;
        ConfirmClear();
        ASSERT_TRUE(RunUntilQuiet());
        Tick();
        EXPECT_TRUE(BoxesCome(answerer).empty());
    }
    ksvsim::LiveSwitches switches(m_station.get(), m_webStation.get());
    ASSERT_EQ(switches.Apply(std::get<0>(GetParam()).fault), "ok");
    CMsgBoxAnswerer answerer;
    answerer.Answer(IDOK);
    ConfirmClear();
    ASSERT_TRUE(RunUntilQuiet());
    Tick();
    ExpectToldOnce(BoxesCome(answerer), RefusalText(), m_unitWindow.Window());
}

// The first clear is out and refused, its answer not read yet, when the user confirms a second
// one, which the station takes: the first is still told, once.
TEST_P(RefusedClearEndToEnd, TheRefusedFirstOfTwoClearsInFlightIsTold) {
    RefuseTheNextMail();
    CMsgBoxAnswerer answerer;
    answerer.Answer(IDOK);
    ConfirmClear();
    ASSERT_TRUE(m_hub.SendNext());
    ConfirmClear();
    ASSERT_TRUE(RunUntilQuiet());
    Tick();
    ExpectToldOnce(BoxesCome(answerer), RefusalText(), m_unitWindow.Window());
    EXPECT_FALSE(Watch().IsAwaiting());
}

// Two clears confirmed before the first could leave go as one mail: the station refuses it once,
// and once is what the user is told.
TEST_P(RefusedClearEndToEnd, TwoClearsSentAsOneMailAndRefusedAreToldOnce) {
    RefuseTheNextMail();
    CMsgBoxAnswerer answerer;
    answerer.Answer(IDOK);
    ConfirmClear();
    ConfirmClear();
    ASSERT_TRUE(RunUntilQuiet());
    Tick();
    ExpectToldOnce(BoxesCome(answerer), RefusalText(), m_unitWindow.Window());
    const auto received = m_station ? m_station->Clears() : m_webStation->Clears();
    EXPECT_EQ(received.size(), 1u) << "one mail carried both clears";
    EXPECT_FALSE(Watch().IsAwaiting());
}

// When the user closes the unit's window while a refused clear is under way.
enum class Closed { BeforeTheRefusal, JustAfterItComes, AsItsBoxIsDue };

struct ClosingMoment {
    const char* name;
    Closed when;
};

const ClosingMoment kClosingMoments[] = {
    {"before the refusal", Closed::BeforeTheRefusal},
    {"just after the refusal comes", Closed::JustAfterItComes},
    {"as the box is due", Closed::AsItsBoxIsDue},
};

// Whenever the unit's window closes, the refusal is told once, over the main window.
TEST_P(RefusedClearEndToEnd, ARefusedClearIsToldOverTheMainWindowWheneverTheUnitWindowCloses) {
    for (const ClosingMoment& moment : kClosingMoments) {
        SCOPED_TRACE(moment.name);
        ShowUnitWindow();
        const auto closeAt = [&](Closed when) {
            if (moment.when == when) CloseAsWindowSystem(m_unitWindow.Window());
        };
        RefuseTheNextMail();
        CMsgBoxAnswerer answerer;
        answerer.Answer(IDOK);
        ConfirmClear();
        closeAt(Closed::BeforeTheRefusal);
        ASSERT_TRUE(RunUntilQuiet());
        closeAt(Closed::JustAfterItComes);
        Tick();
        closeAt(Closed::AsItsBoxIsDue);
        EXPECT_FALSE(m_unitWindow.Window()->isVisible());
        ExpectToldOnce(BoxesCome(answerer), RefusalText(), m_mainWindow.Window());
    }
}

// The refusal came, and the link ends before the watch's tick could look at it: the main window
// ends the link as it does, and the refusal is still told.
TEST_P(RefusedClearEndToEnd, ARefusalThatCameJustBeforeTheLinkEndedIsTold) {
    RefuseTheNextMail();
    CMsgBoxAnswerer answerer;
    answerer.Answer(IDOK);
    ConfirmClear();
    ASSERT_TRUE(RunUntilQuiet());
    m_hub.Disconnect();
    m_unitWindow.NotifyState(0, 0);
    m_unitWindow.Unbind();
    ExpectToldOnce(BoxesCome(answerer), RefusalText(), m_mainWindow.Window());
    EXPECT_FALSE(Watch().IsAwaiting());
}

INSTANTIATE_TEST_SUITE_P(BothRoads, RefusedClearEndToEnd,
                         testing::Combine(testing::ValuesIn(kRoads), testing::ValuesIn(kClears)), CaseName);

// Over the web, a clear's reply whose body cannot be read.
using UnreadableClearReplyEndToEnd = RefusedClearEndToEnd;

// The station may or may not have cleared: that is what the user is told, once.
TEST_P(UnreadableClearReplyEndToEnd, AClearWhoseReplyCannotBeReadIsToldAsMayNotHaveBeenMade) {
    ksvsim::LiveSwitches switches(m_station.get(), m_webStation.get());
    ASSERT_EQ(switches.Apply("fail E210 malformed"), "ok");
    CMsgBoxAnswerer answerer;
    answerer.Answer(IDOK);
    ConfirmClear();
    ASSERT_TRUE(RunUntilQuiet());
    Tick();
    ExpectToldOnce(BoxesCome(answerer), TheClear().unreadableText, m_unitWindow.Window());
}

INSTANTIATE_TEST_SUITE_P(Web, UnreadableClearReplyEndToEnd,
                         testing::Combine(testing::Values(kWebRefusing), testing::ValuesIn(kClears)), CaseName);

// Over the web, a clear's refusal that comes after its time-out.
using LateRefusedClearEndToEnd = RefusedClearEndToEnd;

// The first clear is refused late, after the user confirmed the same clear again and that copy
// went out; the station takes the second. The late refusal is the first clear's own answer, and
// the user is told of it once.
TEST_P(LateRefusedClearEndToEnd, ARefusalComingAfterTheSameClearWentOutAgainIsTold) {
    ksvsim::WebFault late = ksvsim::WebFault::Of(ksvsim::WebFaultKind::Late, kMailCode);
    late.delayMs = 60000;  // released by the test once the mail's time-out has passed
    m_webStation->AddFault(late);
    RefuseTheNextMail();
    CMsgBoxAnswerer answerer;
    answerer.Answer(IDOK);
    ConfirmClear();
    auto sending = std::async(std::launch::async, [this] { return m_hub.SendNext(); });
    ASSERT_TRUE(m_webStation->WaitForHeld(1, std::chrono::seconds(10)));
    platform::Clock::AdvanceFakeTick(CmdInfo_SendAnyMail::kTimeoutMs + 1000);
    m_webStation->ReleaseHeldReplies();
    ASSERT_TRUE(sending.get());
    ASSERT_TRUE(m_hub.Receive());
    // The second goes out and is answered before the late refusal is read.
    ConfirmClear();
    ASSERT_TRUE(m_hub.SendNext());
    ASSERT_TRUE(m_hub.Receive());
    ASSERT_TRUE(RunUntilQuiet());
    Tick();
    ExpectToldOnce(BoxesCome(answerer), RefusalText(), m_unitWindow.Window());
    const auto received = m_webStation->Clears();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(received[0].refused);
    EXPECT_FALSE(received[1].refused);
    EXPECT_FALSE(Watch().IsAwaiting());
}

INSTANTIATE_TEST_SUITE_P(Web, LateRefusedClearEndToEnd,
                         testing::Combine(testing::Values(kWebRefusing), testing::ValuesIn(kClears)), CaseName);

}  // namespace

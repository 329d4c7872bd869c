#include <QProgressBar>
#include <QPushButton>

#include "comm/serial/trace/CommCounter.h"
#include "comm/serial/trace/LogManager.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/HostedDialogTest.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/WhenOpen.h"

namespace {

class ProgressDialogTest : public HostedDialogTest {
protected:
    void TearDown() override {
        LogManager::GetInstance().m_sendFailed = 0;
        LogManager::GetInstance().m_resendLimit = 0;
        HostedDialogTest::TearDown();
    }
    // The counter as a new connection's start-up leaves it once it knows all it asks for:
    // counting, expected replies and some received.
    static void Counting(uint16_t expected, uint16_t received) {
        CommCounter& counter = CommCounter::GetInstance();
        counter.Reset(1);
        counter.AddExpected(expected);
        counter.StopAccumulate();
        for (uint16_t i = 0; i < received; ++i) counter.CountReceive();
    }
    int Run(std::function<void()> duringRun) {
        const int result = RunFromHost(m_dialog, std::move(duringRun));
        const CommCounter& counter = CommCounter::GetInstance();
        EXPECT_EQ(counter.GetExpected(), 0);
        EXPECT_EQ(counter.GetReceived(), 0);
        EXPECT_FALSE(counter.IsEnabled());
        EXPECT_FALSE(counter.IsAccumulating());
        return result;
    }
    void Tick() { m_dialog.Timers().Fire(CProgDlg::kPollTimer); }

    CProgDlg m_dialog{&m_host};
};

TEST_F(ProgressDialogTest, NothingExpectedEndsOnTheFirstTick) {
    Counting(0, 0);
    EXPECT_EQ(Run([&] {
                  EXPECT_TRUE(m_dialog.Timers().IsRunning(CProgDlg::kPollTimer));
                  Tick();
              }),
              IDOK);
}

TEST_F(ProgressDialogTest, TheBarFollowsTheCounterUntilEveryReplyArrived) {
    // Still counting: the start-up asks for more while the bar runs.
    CommCounter::GetInstance().Reset(1);
    CommCounter::GetInstance().AddExpected(5);
    for (int i = 0; i < 2; ++i) CommCounter::GetInstance().CountReceive();
    EXPECT_EQ(Run([&] {
                  QProgressBar* bar = m_dialog.ProgressBar();
                  EXPECT_EQ(bar->maximum(), 5);
                  Tick();
                  EXPECT_EQ(bar->minimum(), 0);
                  EXPECT_EQ(bar->maximum(), 5);
                  EXPECT_EQ(bar->value(), 2);
                  CommCounter::GetInstance().AddExpected(3);
                  CommCounter::GetInstance().StopAccumulate();
                  EXPECT_EQ(bar->maximum(), 5);
                  Tick();
                  EXPECT_EQ(bar->maximum(), 8);
                  for (int i = 0; i < 6; ++i) CommCounter::GetInstance().CountReceive();
                  Tick();
              }),
              IDOK);
}

// A connect's start-up asks first for the station's unit order, and for the units' settings only
// once that reply is taken, on its own tick: every reply of the first requests may be in before
// it. The progress goes on until the start-up has stopped counting what it asks for.
TEST_F(ProgressDialogTest, EveryReplyInEndsNothingWhileTheStartUpStillCountsItsRequests) {
    CommCounter& counter = CommCounter::GetInstance();
    counter.Reset(1);
    for (int i = 0; i < 3; ++i) counter.CountSend();
    for (int i = 0; i < 3; ++i) counter.CountReceive();
    EXPECT_EQ(Run([&] {
                  Tick();
                  EXPECT_TRUE(m_dialog.Window()->isVisible());
                  counter.AddExpected(2);
                  counter.StopAccumulate();
                  Tick();
                  EXPECT_TRUE(m_dialog.Window()->isVisible());
                  for (int i = 0; i < 2; ++i) counter.CountReceive();
                  Tick();
              }),
              IDOK);
}

TEST_F(ProgressDialogTest, AFailureFlagEndsWith7EvenInTheTickThatCompletes) {
    const struct {
        uint16_t received;
        bool sendFailed;
        bool resendLimit;
    } cases[] = {
        {3, true, false},
        {1, true, false},
        {1, false, true},
    };
    for (const auto& c : cases) {
        Counting(3, 0);
        EXPECT_EQ(Run([&] {
                      for (uint16_t i = 0; i < c.received; ++i) CommCounter::GetInstance().CountReceive();
                      LogManager::GetInstance().m_sendFailed = c.sendFailed ? 1 : 0;
                      LogManager::GetInstance().m_resendLimit = c.resendLimit ? 1 : 0;
                      Tick();
                  }),
                  CProgDlg::kFailed);
        LogManager::GetInstance().m_sendFailed = 0;
        LogManager::GetInstance().m_resendLimit = 0;
    }
}

TEST_F(ProgressDialogTest, TheConnectionEndingEndsWith7OtherNotificationsDoNothing) {
    Counting(3, 1);
    EXPECT_EQ(Run([&] {
                  m_dialog.NotifyState(0, 1);
                  m_dialog.NotifyState(1, 0x11);
                  EXPECT_TRUE(m_dialog.Window()->isVisible());
                  m_dialog.NotifyState(0, 0);
              }),
              CProgDlg::kFailed);
}

TEST_F(ProgressDialogTest, CancelAndTheCloseBoxEndWith2) {
    Counting(3, 1);
    EXPECT_EQ(Run([&] { UserClick(m_dialog.GetDlgItem(CProgDlg::kCancelId)); }), IDCANCEL);
    Counting(3, 1);
    EXPECT_EQ(Run([&] { m_dialog.Window()->close(); }), IDCANCEL);
}

// A Device scan's progress runs over a page whose window goes while it is open (the windows
// rebuilt, the units changed). Its run ends only once the runs nested in the same loop have ended
// (a Retry's connect progress, the login it asks for): meanwhile no tick of it comes.
TEST_F(ProgressDialogTest, NoTickReachesAProgressWhoseOwnerWindowWentNotEvenInALaterNestedRun) {
    CPlainDialog page(&m_host);
    page.CreateWindow(m_host.Window());
    CProgDlg progress(&page);
    CPlainDialog login(&m_host);
    Counting(5, 1);
    bool tickingInLogin = true;
    WhenOpen(progress, [&] {
        page.DestroyWindow();
        WhenOpen(login, [&] {
            tickingInLogin = progress.Timers().IsRunning(CProgDlg::kPollTimer);
            progress.Timers().Fire(CProgDlg::kPollTimer);
            login.EndDialog(IDOK);
        });
        EXPECT_EQ(m_host.RunModal(login), IDOK);
    });
    EXPECT_EQ(page.RunModal(progress), IDCANCEL);
    EXPECT_FALSE(tickingInLogin);
    EXPECT_FALSE(progress.Timers().IsRunning(CProgDlg::kPollTimer));
}

}  // namespace

/*
 * Exercises the shared traffic counter: sends raise the expected and sent counts, replies the
 * received and answered ones. Reset clears the counts and also sets the switch that decides
 * whether sends and replies or manual steps may count. The instance outlives each test, so a test
 * begins with its own Reset, and TearDown leaves the counter off.
 */
#include <gtest/gtest.h>

#include <string>

#include "comm/serial/trace/CommCounter.h"
#include "platform/Clock.h"

namespace {

class CommCounterTest : public ::testing::Test {
protected:
    // The fake clock makes the time stamp in the trace lines predictable.
    void SetUp() override {
        platform::LocalTime time;
        time.hour = 9;
        time.minute = 5;
        time.second = 3;
        time.millisecond = 7;
        platform::Clock::SetFakeLocalTime(time);
        testing::internal::CaptureStderr();
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        counter.Reset(0);
        platform::Clock::UseSystemClock();
    }
    CommCounter& counter = CommCounter::GetInstance();
};

void ExpectCounts(const CommCounter& counter, uint16_t expected, uint16_t sent, uint16_t received,
                  uint16_t answered) {
    EXPECT_EQ(counter.GetExpected(), expected);
    EXPECT_EQ(counter.GetSent(), sent);
    EXPECT_EQ(counter.GetReceived(), received);
    EXPECT_EQ(counter.GetAnswered(), answered);
}

TEST_F(CommCounterTest, FiveSendsAndFiveRepliesAfterReset) {
    counter.Reset(1);
    for (int i = 0; i < 5; ++i) counter.CountSend();
    for (int i = 0; i < 5; ++i) counter.CountReceive();
    ExpectCounts(counter, 5, 5, 5, 5);
}

TEST_F(CommCounterTest, EachCountTracesExpectedAndReceived) {
    counter.Reset(1);
    // GoogleTest allows one stderr capture at a time, so the fixture's is ended, which drops
    // earlier text, and a new one begun. Another is started at the end because TearDown reads one.
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    counter.CountSend();
    counter.CountReceive();
    counter.AddExpected(3);
    // (man) is the expected count and (all) the received one: after one send and one reply, adding
    // 3 gives 1 + 3 = 4 and leaves the received count at 1.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "09:05:03:007 (man) 1  /(all) 0 \r\n"
              "09:05:03:007 (man) 1  /(all) 1 \r\n"
              "09:05:03:007 (man) 4  /(all) 1 \r\n");
    testing::internal::CaptureStderr();
}

TEST_F(CommCounterTest, SendsCountOnlyWhileAccumulating) {
    counter.Reset(1);
    // Freezes only the expected and sent counts; the counter itself stays on.
    counter.StopAccumulate();
    counter.CountSend();
    counter.AddExpected(4);
    ExpectCounts(counter, 0, 0, 0, 0);
    counter.CountReceive();  // replies still count
    ExpectCounts(counter, 0, 0, 1, 1);
}

TEST_F(CommCounterTest, NothingCountsWhileDisabled) {
    counter.Reset(0);
    counter.CountSend();
    counter.CountReceive();
    counter.AddExpected(2);
    ExpectCounts(counter, 0, 0, 0, 0);
    EXPECT_FALSE(counter.IsEnabled());
    EXPECT_FALSE(counter.IsAccumulating());
}

TEST_F(CommCounterTest, CountsWrapAt16Bits) {
    counter.Reset(1);
    counter.AddExpected(0xFFFF);
    // 65535 + 1 wraps to 0 in the expected count, while the sent count is 1 because AddExpected
    // did not touch it.
    counter.CountSend();
    EXPECT_EQ(counter.GetExpected(), 0);
    EXPECT_EQ(counter.GetSent(), 1);
}

TEST_F(CommCounterTest, ResetZeroesCountsAndFollowsTheSwitch) {
    counter.Reset(1);
    counter.CountSend();
    counter.CountReceive();
    counter.Reset(1);
    ExpectCounts(counter, 0, 0, 0, 0);
    EXPECT_TRUE(counter.IsEnabled());
    EXPECT_TRUE(counter.IsAccumulating());
}

TEST_F(CommCounterTest, ManualStepsCountOnlyWhileTheCounterIsOff) {
    counter.Reset(0);
    for (int i = 0; i < 3; ++i) counter.AddManualExpected();
    counter.AddManualDone();
    ExpectCounts(counter, 3, 3, 1, 1);
    // While the transports count, manual steps would count twice.
    counter.Reset(1);
    counter.AddManualExpected();
    counter.AddManualDone();
    ExpectCounts(counter, 0, 0, 0, 0);
    // Stopping the accumulation does not let manual steps in: what bars them is the counter being
    // on.
    counter.StopAccumulate();
    counter.AddManualExpected();
    counter.AddManualDone();
    ExpectCounts(counter, 0, 0, 0, 0);
}

TEST_F(CommCounterTest, ManualStepsTraceExpectedAndReceived) {
    counter.Reset(0);
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    counter.AddManualExpected();
    counter.AddManualDone();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "09:05:03:007 (man) 1  /(all) 0 \r\n"
              "09:05:03:007 (man) 1  /(all) 1 \r\n");
    testing::internal::CaptureStderr();
}

}  // namespace

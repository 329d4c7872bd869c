/*
 * Runs the time-out pass of the serial command path against a fake clock, so elapsed milliseconds
 * are exact and no test waits. A command is built and queued by the maker, taken off and stamped
 * as if written, and then sits in the sent list until a pass of ResendTimeoutCmds drops it or
 * moves it back to the queue. The tests check both containers after each pass, together with its
 * return value, which is the resend count or 0. The transfer state in the LogManager singleton
 * outlives a single test. The final test stands apart and checks the masking of the release code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/serial/CCmdTimeout.h"
#include "comm/serial/CMakeCmdMng.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/CmdLineFixtures.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/commands/WriteLockSetting.h"
#include "platform/Clock.h"

namespace {

// The time-out object is wired to the list and the maker by address. It is declared last, so it is
// destroyed before the two objects it points to.
class CCmdTimeoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_timeout.SetSentCmdList(&m_sent);
        m_timeout.SetCmdMaker(&m_maker);
        platform::Clock::SetFakeTick(1000);
        LogManager::GetInstance().m_transferState = LogManager::kTransferIdle;
        // Keeps trace output out of the test log. gtest allows one stderr capture at a time, so a
        // test that reads the capture must start a new one for TearDown to end.
        testing::internal::CaptureStderr();
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        platform::Clock::UseSystemClock();
        LogManager::GetInstance().m_transferState = LogManager::kTransferIdle;
    }

    // What the port does with the front record: stamp the write time and list it.
    SendCmdInfo WriteNext() {
        SendCmdInfo record = m_maker.TakeNext();
        // The time-out is measured from this tick, so it has to be set before the record is copied
        // into the list.
        record.dwSendTick = platform::Clock::TickCount();
        EXPECT_TRUE(m_sent.Add(record));
        return record;
    }

    void Reserve(uint16_t code, const CmdParamMap& params) {
        SendCmdInfo record;
        ASSERT_TRUE(m_maker.MakeAndReserveCmd(code, params, record, SendQueuePosition::Back));
    }

    CSentCmdList m_sent;
    CMakeCmdMng m_maker;
    CCmdTimeout m_timeout;
};

// Traced ticks: written at 1000, still in time at 4000, overdue at 4001. The resend is stamped
// 4001, so the next limit passes at 7002 and the last at 10003.
TEST_F(CCmdTimeoutTest, TimeoutsGiveResendOneThenTwoThenResultThree) {
    Reserve(0x2000, {});
    const SendCmdInfo written = WriteNext();
    Reserve(0x3000, {});  // waits behind the resends

    for (uint8_t expected = 1; expected <= 2; ++expected) {
        SCOPED_TRACE(expected);
        platform::Clock::AdvanceFakeTick(3000);
        EXPECT_EQ(m_timeout.ResendTimeoutCmds(), 0);  // equal to the time-out is still in time
        platform::Clock::AdvanceFakeTick(1);
        EXPECT_EQ(m_timeout.ResendTimeoutCmds(), expected);
        EXPECT_EQ(m_sent.GetCount(), 0u);
        // The resend and the waiting 0x3000.
        ASSERT_EQ(m_maker.GetReservedCount(), 2u);
        const SendCmdInfo resent = WriteNext();  // the resend goes before the waiting command
        EXPECT_STREQ(resent.szLine, written.szLine);
        EXPECT_EQ(resent.byCnt, written.byCnt);
        EXPECT_EQ(resent.byResendCount, expected);
    }
    platform::Clock::AdvanceFakeTick(3001);
    EXPECT_EQ(m_timeout.ResendTimeoutCmds(), 3);
    EXPECT_EQ(m_sent.GetCount(), 0u);
    ASSERT_EQ(m_maker.GetReservedCount(), 1u);  // the third time-out is not queued again
    EXPECT_EQ(m_maker.TakeNext().wCmdCode, 0x3000);
}

// The start tick is 256 below the 32-bit wrap. At 2744 the unsigned difference is 256 + 2744 =
// 3000, still in time; at 2745 it is 3001 and overdue. Comparing the raw ticks instead would go
// wrong here, as the later tick is the smaller number.
TEST_F(CCmdTimeoutTest, OverdueAcrossTheTickWrapFollowsTheUnsignedDifference) {
    platform::Clock::SetFakeTick(4294967040u);
    Reserve(0x2000, {});
    WriteNext();
    platform::Clock::SetFakeTick(2744);
    EXPECT_EQ(m_timeout.ResendTimeoutCmds(), 0);
    EXPECT_EQ(m_sent.GetCount(), 1u);
    platform::Clock::SetFakeTick(2745);
    EXPECT_EQ(m_timeout.ResendTimeoutCmds(), 1);
    EXPECT_EQ(m_sent.GetCount(), 0u);
}

TEST_F(CCmdTimeoutTest, CommandExpectingNoReplyLeavesAtTheFirstPassAndIsNeverResent) {
    Reserve(0x0200, {{"DATA", "3010"}});
    WriteNext();
    platform::Clock::AdvanceFakeTick(100);
    EXPECT_EQ(m_timeout.ResendTimeoutCmds(), 0);
    EXPECT_EQ(m_sent.GetCount(), 0u);
    EXPECT_EQ(m_maker.GetReservedCount(), 0u);
}

TEST_F(CCmdTimeoutTest, AnsweredCommandLeavesAtTheNextPass) {
    Reserve(0x2000, {});
    const SendCmdInfo written = WriteNext();
    // No reply is outstanding any more, so the 5000 ms below, well past the 3000 ms limit, must
    // not cause a resend.
    ASSERT_EQ(m_sent.DecrementRemaining(written), 0);
    platform::Clock::AdvanceFakeTick(5000);
    EXPECT_EQ(m_timeout.ResendTimeoutCmds(), 0);
    EXPECT_EQ(m_sent.GetCount(), 0u);
}

TEST_F(CCmdTimeoutTest, OverdueLineOfAMultiLineRequestClearsTheQueueAndSetsTheTransferState) {
    SendCmdInfo record;
    ASSERT_TRUE(m_maker.MakeAndReserveCmd(
        0x3110, {{"Unit", "01"}, {"Pos", "1"}, {"All", "0100"}, {"DATA", std::string(512, 'A')}}, record,
        SendQueuePosition::Front));
    EXPECT_EQ(LogManager::GetInstance().m_transferState, LogManager::kTransferBuilt);
    Reserve(0x2000, {});
    SendCmdInfo line = WriteNext();
    ASSERT_TRUE(CCmdTimeout::IsMultiLineRequest(line.szLine));
    // A line still listed with a reply outstanding, say one whose reply was refused.
    m_sent.Clear();
    // The first line of such a request expects no reply by itself and would simply leave the list,
    // so the count is forced to 1 to reach the time-out branch.
    line.nRemainReplies = 1;
    ASSERT_TRUE(m_sent.Add(line));
    // The second line of the write and the unrelated 0x2000.
    ASSERT_EQ(m_maker.GetReservedCount(), 2u);

    platform::Clock::AdvanceFakeTick(3001);
    // Returns 0, not 1, because nothing is queued again. The whole queue is emptied, the unrelated
    // 0x2000 included.
    EXPECT_EQ(m_timeout.ResendTimeoutCmds(), 0);
    EXPECT_EQ(m_maker.GetReservedCount(), 0u);
    EXPECT_EQ(m_sent.GetCount(), 0u);
    EXPECT_EQ(LogManager::GetInstance().m_transferState, LogManager::kTransferTimedOut);
}

// The station answers a multi-line request once, after its last line: the lines before it await
// nothing and leave one by one; the last awaits the reply and, answered, leaves too.
TEST_F(CCmdTimeoutTest, LinesOfAMultiLineRequestLeaveOneByOneAndTheLastAwaitsTheReply) {
    SendCmdInfo record;
    ASSERT_TRUE(m_maker.MakeAndReserveCmd(
        0x5122, {{"Unit", "01"}, {"RES", ""}, {"DATA", std::string(300, 'A')}, {"DATA2", std::string(300, 'F')}}, record,
        SendQueuePosition::Front));
    // The two data fields of 300 characters make three lines: two in this loop and the last one
    // after it.
    for (int line = 0; line < 2; ++line) {
        SCOPED_TRACE(line);
        ASSERT_EQ(m_sent.GetCount(), 0u);
        EXPECT_EQ(WriteNext().nRemainReplies, 0);
        platform::Clock::AdvanceFakeTick(100);
        EXPECT_EQ(m_timeout.ResendTimeoutCmds(), 0);
    }
    const SendCmdInfo last = WriteNext();
    EXPECT_EQ(last.nRemainReplies, 1);
    // All lines share the CNT of the request, so the single reply can be matched to the last line.
    EXPECT_EQ(last.byCnt, record.byCnt);
    EXPECT_EQ(m_sent.DecrementRemaining(last), 0);
    EXPECT_EQ(m_timeout.ResendTimeoutCmds(), 0);
    EXPECT_EQ(m_sent.GetCount(), 0u);
    EXPECT_EQ(m_maker.GetReservedCount(), 0u);
    EXPECT_EQ(LogManager::GetInstance().m_transferState, LogManager::kTransferBuilt);
}

// While parts of a reply are arriving, a much shorter limit applies: 151 ms of silence is enough
// for a resend. The resent command must not inherit that limit or the count of missing parts,
// since its reply starts from the beginning.
TEST_F(CCmdTimeoutTest, ResendAfterACutShortMultiPartReplyRestoresTheCommandsOwnExpectation) {
    const struct {
        const char* name;
        uint16_t code;
        CmdParamMap params;
        uint32_t ownTimeout;
    } cases[] = {
        {"unit settings read", 0x3010, {{"Unit", "01"}}, 3000},
        {"unit mail with its own time-out", 0xE210,
         {{"Unit", "01"}, {"Len", "0"}, {"DATA", ""}, {"RES", ""}, {"DATA2", "05"}}, 7000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reserve(c.code, c.params);
        SendCmdInfo written = WriteNext();
        written.nRemainReplies = 4;  // the first part announced PALL 4
        m_sent.StartParts(written);
        // One of the four parts has arrived, so three are outstanding when the silence begins.
        m_sent.DecrementRemaining(written);
        platform::Clock::AdvanceFakeTick(151);
        ASSERT_EQ(m_timeout.ResendTimeoutCmds(), 1);
        const SendCmdInfo resent = WriteNext();
        EXPECT_EQ(resent.nRemainReplies, 1);
        EXPECT_EQ(resent.dwTimeoutMs, c.ownTimeout);
        // The resent command now has its whole time-out again.
        platform::Clock::AdvanceFakeTick(c.ownTimeout);
        EXPECT_EQ(m_timeout.ResendTimeoutCmds(), 0);
        EXPECT_EQ(m_sent.GetCount(), 1u);
        // The resent record is still listed and would otherwise turn overdue during the next case.
        m_sent.Clear();
    }
}

TEST_F(CCmdTimeoutTest, ResendReplacesAWaitingCopyOfItsLine) {
    Reserve(0x2000, {});
    WriteNext();
    Reserve(0x3000, {});
    Reserve(0x2000, {});  // a new request for the same line waits at the back
    ASSERT_EQ(m_maker.GetReservedCount(), 2u);
    platform::Clock::AdvanceFakeTick(3001);
    EXPECT_EQ(m_timeout.ResendTimeoutCmds(), 1);
    // Would be 3 if the waiting copy had stayed. The copy has another CNT and checksum, but these
    // do not count when lines are compared.
    ASSERT_EQ(m_maker.GetReservedCount(), 2u);
    const SendCmdInfo first = m_maker.TakeNext();
    EXPECT_EQ(first.wCmdCode, 0x2000);
    EXPECT_EQ(first.byResendCount, 1);
    EXPECT_EQ(m_maker.TakeNext().wCmdCode, 0x3000);
}

TEST_F(CCmdTimeoutTest, EmptyListGivesNoRecordsAndNoTrace) {
    // Ends the capture begun in SetUp and discards its text, so that the check below sees only
    // what GetTimeoutCmds writes.
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(m_timeout.GetTimeoutCmds().empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
}

TEST_F(CCmdTimeoutTest, ResendTraceNeverShowsTheWriteLockReleaseCode) {
    // A release line still listed as if awaiting a reply: its resend traces the line.
    SendCmdInfo record;
    // MakeCmd fills the record without queuing this single line, so the only queued copy later is
    // the resend.
    ASSERT_TRUE(m_maker.MakeCmd(0xE100, {}, record));
    record.nRemainReplies = 1;
    record.dwSendTick = platform::Clock::TickCount();
    ASSERT_TRUE(m_sent.Add(record));
    platform::Clock::AdvanceFakeTick(3001);
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_timeout.ResendTimeoutCmds(), 1);
    const std::string trace = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    // Proves that the resend was traced at all; with an empty trace the check for the missing code
    // would pass without meaning anything.
    EXPECT_NE(trace.find("再送の予約した"), std::string::npos);
    EXPECT_NE(trace.find("CMD:E100,CNT:01,DATA:***************,"), std::string::npos);
    EXPECT_EQ(trace.find(WriteLockSetting::ReleaseCode()), std::string::npos);
    // The queued line itself still carries the code.
    EXPECT_NE(std::string(m_maker.TakeNext().szLine).find(WriteLockSetting::ReleaseCode()), std::string::npos);
}

TEST(WriteLockSettingTest, ReleaseCodeIsFifteenUpperCaseLettersOrDigitsAndMaskedEverywhere) {
    const std::string& code = WriteLockSetting::ReleaseCode();
    ASSERT_EQ(code.size(), 15u);
    for (const char c : code) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << c;
    // Covers two occurrences in one text, one directly after another letter. Each is replaced by
    // as many asterisks as the code has characters, and the text around them stays.
    EXPECT_EQ(WriteLockSetting::MaskIn("A" + code + "," + code), "A" + std::string(15, '*') + "," + std::string(15, '*'));
    EXPECT_EQ(WriteLockSetting::MaskIn("CMD:2000,"), "CMD:2000,");
}

}  // namespace

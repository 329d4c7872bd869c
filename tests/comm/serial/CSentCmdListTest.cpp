/*
 * Checks the list of sent commands: how records enter it, are matched, run out of time and leave.
 * The tests build records with Sent or RecordOf, act on a fresh list, and judge by return values,
 * GetCount and the text captured from stderr. Matching goes by byCnt and wCmdCode, so a probe
 * record need not repeat the listed one's line or tick; HasSameLine is the exception. Time is
 * passed in as a tick, so no test waits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/serial/CSentCmdList.h"
#include "comm/serial/CmdLineFixtures.h"

namespace {

SendCmdInfo Sent(uint8_t cnt, uint16_t code, uint32_t sendTick, uint32_t timeoutMs = 3000, int32_t replies = 1) {
    SendCmdInfo record = RecordOf(WithSum("CMD:2000,CNT:01,"), cnt, code);
    record.dwSendTick = sendTick;
    record.dwTimeoutMs = timeoutMs;
    record.nRemainReplies = replies;
    return record;
}

TEST(CSentCmdListTest, OverdueOnlyWhenMoreThanTheTimeoutHasPassedAcrossTheTickWrap) {
    // The tick wraps at 2^32: 4294967040 is 256 below it, so at 2744 exactly 256 + 2744 = 3000 ms
    // have passed, which is still in time, and at 2745 one more.
    const struct {
        const char* name;
        uint32_t sendTick;
        uint32_t now;
        bool overdue;
    } cases[] = {
        {"exactly the time-out", 1000, 4000, false},
        {"one millisecond more", 1000, 4001, true},
        {"before the wrap, in time", 4294967040u, 2744, false},
        {"before the wrap, overdue", 4294967040u, 2745, true},
        {"no time passed", 4294967295u, 4294967295u, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSentCmdList list;
        ASSERT_TRUE(list.Add(Sent(1, 0x2000, c.sendTick)));
        std::vector<SendCmdInfo> overdue;
        testing::internal::CaptureStderr();
        list.TakeTimedOut(overdue, c.now);
        const std::string trace = testing::internal::GetCapturedStderr();
        EXPECT_EQ(overdue.size(), c.overdue ? 1u : 0u);
        EXPECT_EQ(list.GetCount(), c.overdue ? 0u : 1u);
        EXPECT_EQ(trace.find("TIME OUT") != std::string::npos, c.overdue);
    }
}

TEST(CSentCmdListTest, OverdueRecordsLeaveInListOrderAndTheOthersStay) {
    CSentCmdList list;
    ASSERT_TRUE(list.Add(Sent(1, 0x2000, 0)));
    ASSERT_TRUE(list.Add(Sent(2, 0x2000, 5000)));
    ASSERT_TRUE(list.Add(Sent(3, 0x3010, 100)));
    std::vector<SendCmdInfo> overdue;
    testing::internal::CaptureStderr();
    // At 6000 the records have aged 6000, 1000 and 5900 ms against a limit of 3000, so the first
    // and third go and the second stays.
    list.TakeTimedOut(overdue, 6000);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(overdue.size(), 2u);
    EXPECT_EQ(overdue[0].byCnt, 1);
    EXPECT_EQ(overdue[1].byCnt, 3);
    EXPECT_TRUE(list.Contains(Sent(2, 0x2000, 0)));
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST(CSentCmdListTest, TimedOutCopyCarriesTheCommandsOwnReplyCountAndTimeout) {
    CSentCmdList list;
    ASSERT_TRUE(list.Add(Sent(4, 0x3010, 0, 7000, 1)));
    SendCmdInfo parts = Sent(4, 0x3010, 0);
    parts.nRemainReplies = 5;  // PALL of the reply that began
    list.StartParts(parts);
    // StartParts replaces the listed count of 1 by 5, so one reply leaves 4. The copy handed out
    // later must show 1 and 7000 again, not the values in use between parts.
    ASSERT_EQ(list.DecrementRemaining(parts), 4);
    std::vector<SendCmdInfo> overdue;
    testing::internal::CaptureStderr();
    list.TakeTimedOut(overdue, 149);
    EXPECT_TRUE(overdue.empty());
    list.TakeTimedOut(overdue, 151);  // the 150 ms between parts has run out
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(overdue.size(), 1u);
    EXPECT_EQ(overdue[0].nRemainReplies, 1);
    EXPECT_EQ(overdue[0].dwTimeoutMs, 7000u);
}

TEST(CSentCmdListTest, RecordsAreTheSameCommandByCntAndCodeNotByLine) {
    SendCmdInfo a = RecordOf(WithSum("CMD:2000,CNT:01,"), 1, 0x2000);
    SendCmdInfo b = RecordOf(WithSum("CMD:3010,CNT:07,UNIT:01,"), 1, 0x2000);
    EXPECT_TRUE(CSentCmdList::IsSameCmd(a, b));
    b.byCnt = 2;
    EXPECT_FALSE(CSentCmdList::IsSameCmd(a, b));
    b.byCnt = 1;
    b.wCmdCode = 0x3010;
    EXPECT_FALSE(CSentCmdList::IsSameCmd(a, b));
}

TEST(CSentCmdListTest, RepliesLowerTheRemainingCountAndAnsweredRecordsAreRemoved) {
    CSentCmdList list;
    ASSERT_TRUE(list.Add(Sent(1, 0x2000, 0)));
    ASSERT_TRUE(list.Add(Sent(2, 0x0200, 0, 3000, 0)));  // expects no reply
    // Counter 9 is not listed, which must be told apart from 0, the result when the last reply has
    // come.
    EXPECT_EQ(list.DecrementRemaining(Sent(9, 0x2000, 0)), CSentCmdList::kNotListed);
    EXPECT_EQ(list.DecrementRemaining(Sent(1, 0x2000, 0)), 0);
    EXPECT_EQ(list.GetCount(), 2u);
    list.RemoveAnswered();
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST(CSentCmdListTest, SendTickRefreshKeepsARecordInTime) {
    CSentCmdList list;
    ASSERT_TRUE(list.Add(Sent(1, 0x2000, 0)));
    // The new tick comes from the argument: 5000 - 2000 = 3000 ms is still in time, while the old
    // tick 0 would give 5000 and time out.
    list.SetSendTick(Sent(1, 0x2000, 2000));
    std::vector<SendCmdInfo> overdue;
    list.TakeTimedOut(overdue, 5000);
    EXPECT_TRUE(overdue.empty());
}

TEST(CSentCmdListTest, HoldsAtMost512Records) {
    CSentCmdList list;
    // The counter wraps after 255, so i = 256 adds counter 0 with the same code again; Add takes
    // such duplicates.
    for (uint32_t i = 0; i < 511; ++i) ASSERT_TRUE(list.Add(Sent(static_cast<uint8_t>(i), 0x2000, 0)));
    // At 511 records HasRoom(1) already says no, though Add still takes the 512th and refuses the
    // one after it.
    EXPECT_FALSE(list.HasRoom(1));
    EXPECT_TRUE(list.HasRoom(0));
    EXPECT_TRUE(list.Add(Sent(0, 0x3000, 0)));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(list.Add(Sent(1, 0x3000, 0)));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(list.GetCount(), 512u);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_TRUE(list.HasRoom(1));
}

TEST(CSentCmdListTest, LookupsOnAnEmptyOrNonMatchingList) {
    CSentCmdList list;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(list.Contains(Sent(1, 0x2000, 0)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("送信済みリストが存在しない\r\n"), std::string::npos);
    ASSERT_TRUE(list.Add(RecordOf(WithSum("CMD:3010,CNT:05,UNIT:01,"), 5, 0x3010)));
    EXPECT_FALSE(list.Contains(Sent(5, 0x2000, 0)));
    // CNT and SUM differ between these two lines and they still count as the same; a different
    // UNIT does not.
    EXPECT_TRUE(list.HasSameLine(RecordOf(WithSum("CMD:3010,CNT:06,UNIT:01,"), 6, 0x3010)));
    EXPECT_FALSE(list.HasSameLine(RecordOf(WithSum("CMD:3010,CNT:05,UNIT:02,"), 5, 0x3010)));
    list.Remove(Sent(5, 0x3010, 0));
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST(CSentCmdListTest, AnsweredRecordNoLongerAwaitsAReply) {
    CSentCmdList list;
    SendCmdInfo record = RecordOf(WithSum("CMD:0004,CNT:01,"), 1, 0x0004);
    record.nRemainReplies = 1;
    ASSERT_TRUE(list.Add(record));
    EXPECT_TRUE(list.AwaitsReply(record));
    EXPECT_FALSE(list.AwaitsReply(Sent(2, 0x0004, 0)));
    EXPECT_EQ(list.DecrementRemaining(record), 0);
    // A count of zero leaves the record listed until RemoveAnswered, so Contains and AwaitsReply
    // part ways here.
    EXPECT_TRUE(list.Contains(record));
    EXPECT_FALSE(list.AwaitsReply(record));
}

TEST(CSentCmdListTest, CopyLineIsBoundedByTheBufferSize) {
    CSentCmdList list;
    const std::string line = WithSum("CMD:3010,CNT:05,UNIT:01,");
    ASSERT_TRUE(list.Add(RecordOf(line, 5, 0x3010)));
    char buffer[8];
    // Filled with a non-zero byte so that the terminator can come only from CopyLine: 7
    // characters, CMD:301, and the NUL.
    std::memset(buffer, 'x', sizeof buffer);
    list.CopyLine(buffer, sizeof buffer, Sent(5, 0x3010, 0));
    EXPECT_STREQ(buffer, line.substr(0, 7).c_str());
    char whole[64] = "untouched";
    list.CopyLine(whole, sizeof whole, Sent(6, 0x3010, 0));
    EXPECT_STREQ(whole, "untouched");
    list.CopyLine(whole, sizeof whole, Sent(5, 0x3010, 0));
    EXPECT_EQ(std::string(whole), line);
}

}  // namespace

/*
 * Tests the path of received lines from the queue to the hub. A test lists a sent command, pushes
 * reply lines and lets CAnalyzeRcvCmd::AnalyzeLines match each line to the list by code and CNT,
 * check it, and hand it over or record an error. Replies split by PART and PALL are gathered in
 * CPartCmdStore and handed over together once the last part is in. The outcome is read from four
 * places: the strict hub mock, the error record in LogManager, what is left in the sent list, and
 * the stderr trace. The clock is faked so that time-outs can be tested to the millisecond.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/serial/CmdLineFixtures.h"
#include "comm/serial/ReplyHubFakes.h"
#include "ReplyLineFixtures.h"
#include "comm/serial/replies/CAnalyzeRcvCmd.h"
#include "comm/serial/replies/CPartCmdStore.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/ComErrInfo.h"
#include "comm/serial/trace/CommCounter.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "platform/Clock.h"

namespace {

using testing::_;
using testing::HasSubstr;
using testing::Not;
using testing::Return;
using testing::StrictMock;

constexpr uint32_t kSendTick = 100000;
// Lies later than the send tick, so that a tick renewed by the analysis can be told from the one
// set when the command was sent.
constexpr uint32_t kAnalyseTick = kSendTick + 1000;

class ReplyAnalysis : public testing::Test {
protected:
    // Joins the analyser to the queue, sent list, store and hand-over that the fixture owns. The
    // error record is shared by the process, so it is reset here to keep an earlier test's error
    // out of this one.
    void SetUp() override {
        platform::Clock::SetFakeTick(kSendTick);
        analysis.SetRcvQueue(&queue);
        analysis.SetSentList(&sent);
        analysis.SetComMng(&transport);
        analysis.SetPartStore(&store);
        store.SetOwner(&transport);
        LogManager::GetInstance().m_comErr.Reset();
    }
    // The fake tick is shared by the process too, and left in place it would stop the clock for
    // the tests that follow.
    void TearDown() override { platform::Clock::UseSystemClock(); }

    // Lists a command as if it had just been sent; nothing is transmitted. One reply is awaited at
    // first, and the time-out runs from kSendTick. The cnt and code arguments must agree with the
    // body, because replies are matched by them.
    void Send(const std::string& body, uint8_t cnt, uint16_t code) {
        SendCmdInfo record = RecordOf(WithSum(body), cnt, code);
        record.nRemainReplies = 1;
        record.dwSendTick = kSendTick;
        ASSERT_TRUE(sent.Add(record));
    }

    // Moves the clock to the analysis tick, queues each body as a complete line and analyses them
    // in one call. The result is that of the last line. Tests of split replies call it several
    // times, and the list, the store and the error record carry over between the calls.
    bool Receive(const std::vector<std::string>& bodies) {
        platform::Clock::SetFakeTick(kAnalyseTick);
        for (const std::string& body : bodies) queue.Push(ReplyLine(body));
        testing::internal::CaptureStderr();
        const bool result = analysis.AnalyzeLines();
        trace = testing::internal::GetCapturedStderr();
        return result;
    }

    // Commands still awaiting replies once the answered ones are swept out.
    size_t Listed() {
        // Answered commands stay in the list until they are swept out, so counting without this
        // step would include them.
        sent.RemoveAnswered();
        return sent.GetCount();
    }

    // Whether a listed command would be overdue at the tick, i.e. its send tick was not renewed.
    bool OverdueAt(uint32_t now) {
        std::vector<SendCmdInfo> overdue;
        sent.TakeTimedOut(overdue, now);
        return !overdue.empty();
    }

    const ComErrInfo& Error() const { return LogManager::GetInstance().m_comErr; }

    ReceivedLineQueue queue;
    CSentCmdList sent;
    CPartCmdStore store;
    // Strict, so a hand-over that a test did not announce fails it. This is how the tests without
    // an expectation prove that nothing reached the hub.
    StrictMock<MockComToDataIF> hub;
    // Holds a reference to the hub, which therefore has to be declared before it.
    HubHandOver transport{hub};
    CAnalyzeRcvCmd analysis;
    std::string trace;
};

// The body has five sets, and SUM makes the six that the hub is told of. The sets are copied into
// strings during the call, so the comparison afterwards does not depend on the table still being
// there.
TEST_F(ReplyAnalysis, MatchedReplyIsHandedOverAsTableWhoseFirstSetIsCmd) {
    Send("CMD:1010,CNT:05,UNIT:02,", 0x05, 0x1010);
    MemberValues handed;
    EXPECT_CALL(hub, ReceiveReply(_, 6)).WillOnce([&](const MemValSet* sets, int count) {
        handed = MembersOf(sets, static_cast<size_t>(count));
        return true;
    });

    EXPECT_TRUE(Receive({"CMD:1010,CNT:05,UNIT:02,DATA:0001,RES:OK,"}));

    const std::string line = ReplyLine("CMD:1010,CNT:05,UNIT:02,DATA:0001,RES:OK,");
    // A reply line ends with the two digits of its sum, so the expected SUM value is read off the
    // line instead of being written out.
    const std::string sum = line.substr(line.size() - 2);
    EXPECT_EQ(handed, (MemberValues{{"CMD", "1010"}, {"CNT", "05"}, {"UNIT", "02"}, {"DATA", "0001"}, {"RES", "OK"},
                                    {"SUM", sum}}));
    EXPECT_EQ(Error().kind, ComErrInfo::kNone);
    EXPECT_EQ(Listed(), 0u);
    EXPECT_TRUE(queue.GetCount() == 0);
}

// The reply is always CMD:1100 with CNT:07. The cases send nothing, the same code with CNT 06, or
// CNT 07 with the code 9130, so neither a matching code nor a matching CNT is enough alone.
struct UnmatchedCase {
    const char* name;
    const char* sentBody;  // nullptr: nothing was sent
    uint8_t sentCnt;
    uint16_t sentCode;
};

class UnmatchedReply : public ReplyAnalysis, public testing::WithParamInterface<UnmatchedCase> {};

TEST_P(UnmatchedReply, IsRefusedWithKind4AndHandsNothingOver) {
    const UnmatchedCase& c = GetParam();
    if (c.sentBody != nullptr) Send(c.sentBody, c.sentCnt, c.sentCode);

    EXPECT_FALSE(Receive({"CMD:1100,CNT:07,RES:OK,"}));

    EXPECT_THAT(trace, HasSubstr("受信したけど送信済みリストの中に同じコマンドがない　\n"));
    EXPECT_THAT(trace, HasSubstr("チェックしたけど　違う\r\n"));
    EXPECT_THAT(trace, HasSubstr("CheckCmd Error \r\n"));
    EXPECT_EQ(Error().kind, ComErrInfo::kWrongMembers);
    EXPECT_EQ(Error().code, 0x1100);
    // The reply names no unit, so the record holds the marker for none and not unit 0.
    EXPECT_EQ(Error().unit, ComErrInfo::kNoUnit);
    EXPECT_EQ(Listed(), c.sentBody != nullptr ? 1u : 0u);  // a listed command is not counted down
}

INSTANTIATE_TEST_SUITE_P(
    NoMatch, UnmatchedReply,
    testing::Values(UnmatchedCase{"NothingSent", nullptr, 0, 0},
                    UnmatchedCase{"OtherCnt", "CMD:1100,CNT:06,", 0x06, 0x1100},
                    UnmatchedCase{"OtherCode", "CMD:9130,CNT:07,", 0x07, 0x9130}),
    [](const testing::TestParamInfo<UnmatchedCase>& info) { return std::string(info.param.name); });

TEST_F(ReplyAnalysis, EmptyListIsTracedWhenReplyArrives) {
    EXPECT_FALSE(Receive({"CMD:1100,CNT:07,RES:OK,"}));
    EXPECT_THAT(trace, HasSubstr("送信済みリストが存在しない\r\n"));
}

// How each kind of single-line reply ends: handed over or not, result, error record, and
// whether the command is counted down or stays listed with a renewed send tick.
struct SingleReplyCase {
    const char* name;
    const char* sentBody;
    uint16_t code;
    const char* replyBody;
    // When false, no expectation is set and the strict mock fails the test on any hand-over.
    bool handedOver;
    // What the hub answers. It has no effect in rows that are not handed over.
    bool hubAccepts;
    // Also tells what becomes of the command: true means it is counted down and leaves the list,
    // false that it stays there to be sent again.
    bool result;
    // With kNone the test skips code, flag and unit, so the zeros in those rows are fillers.
    uint8_t kind;
    // Set to 1 for the error report of code 0200 and 0 for the other kinds of failure listed here.
    uint8_t flag;
    uint8_t unit;
    const char* traceText;
};

class SingleReply : public ReplyAnalysis, public testing::WithParamInterface<SingleReplyCase> {};

TEST_P(SingleReply, EndsAsItsKindSays) {
    const SingleReplyCase& c = GetParam();
    Send(c.sentBody, 0x01, c.code);
    // The expectation has to stand before the line is analysed, because the hand-over happens
    // inside Receive.
    if (c.handedOver) EXPECT_CALL(hub, ReceiveReply(_, _)).WillOnce(Return(c.hubAccepts));

    EXPECT_EQ(Receive({c.replyBody}), c.result);

    EXPECT_EQ(Error().kind, c.kind);
    if (c.kind != ComErrInfo::kNone) {
        EXPECT_EQ(Error().code, c.code);
        EXPECT_EQ(Error().flag, c.flag);
        EXPECT_EQ(Error().unit, c.unit);
    }
    if (c.traceText != nullptr) {
        EXPECT_THAT(trace, HasSubstr(c.traceText));
    }
    if (c.result) {
        EXPECT_EQ(Listed(), 0u);
    } else {
        // Still listed, and overdue only a full time-out after the analysis.
        EXPECT_EQ(Listed(), 1u);
        // A command is overdue when more than the time-out has passed, not when it is just
        // reached. The tick asked here lies 1000 after the time-out counted from sending, so false
        // shows that the analysis renewed the send tick.
        EXPECT_FALSE(OverdueAt(kAnalyseTick + SendCmdInfo::kDefaultTimeoutMs));
        EXPECT_TRUE(OverdueAt(kAnalyseTick + SendCmdInfo::kDefaultTimeoutMs + 1));
    }
}

// Three questions separate the rows. RES:NG to 1010 or 4000 stays listed, while NG to 3110, 5121,
// 5122, E210 or 1100 goes to the hub and ends the command, with kResultNg still recorded. A hub
// refusal of 6010 data fails the reply, but for 1100, 0100 and 4100 the hub's answer does not
// change the result. RES:NEXT keeps the command listed without recording an error.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SingleReply,
    testing::Values(
        SingleReplyCase{"ResNgIsLeftToBeResent", "CMD:1010,CNT:01,UNIT:02,", 0x1010,
                        "CMD:1010,CNT:01,UNIT:02,DATA:0001,RES:NG,", false, true, false,
                        ComErrInfo::kResultNg, 0, 0x02,
                        "RES:NGだったので受信処理しない。タイムアウトするので、再送させる  CMD = 1010\r\n"},
        // A refused write goes to the hub as its refusal and is handled: sending it again
        // would change nothing.
        SingleReplyCase{"ResNgToSetUnitConfIsAHandledRefusal", "CMD:3110,CNT:01,UNIT:02,", 0x3110,
                        "CMD:3110,CNT:01,UNIT:02,RES:NG,", true, true, true, ComErrInfo::kResultNg, 0, 0x02,
                        "RES:NGで拒否された 再送せずデータ管理に知らせる CMD = 3110\r\n"},
        SingleReplyCase{"ResNgToForceInputIsAHandledRefusal", "CMD:5121,CNT:01,UNIT:01,", 0x5121,
                        "CMD:5121,CNT:01,UNIT:01,RES:NG,", true, true, true, ComErrInfo::kResultNg, 0, 0x01,
                        nullptr},
        SingleReplyCase{"ResNgToForceOutputIsAHandledRefusal", "CMD:5122,CNT:01,UNIT:04,", 0x5122,
                        "CMD:5122,CNT:01,UNIT:04,RES:NG,", true, true, true, ComErrInfo::kResultNg, 0, 0x04,
                        nullptr},
        SingleReplyCase{"RefusalTheHubCannotTakeIsStillHandled", "CMD:5122,CNT:01,UNIT:04,", 0x5122,
                        "CMD:5122,CNT:01,UNIT:04,RES:NG,", true, false, true, ComErrInfo::kRefusedByHub, 0,
                        0x04, nullptr},
        // A unit mail's refusal is its answer, whether it asked for a reply mail or not: the hub
        // hears it, and the link goes on without sending the mail again.
        SingleReplyCase{"ResNgToAMailAskingAReplyIsItsHandledRefusal",
                        "CMD:E210,CNT:01,UNIT:01,LEN:0008,DATA:5045020000000000,DATA2:01,RES:ON,", 0xE210,
                        "CMD:E210,CNT:01,UNIT:01,RES:NG,", true, true, true, ComErrInfo::kResultNg, 0, 0x01,
                        "RES:NGで拒否された 再送せずデータ管理に知らせる CMD = E210\r\n"},
        SingleReplyCase{"ResNgToAnIsduMailIsItsHandledRefusal",
                        "CMD:E210,CNT:01,UNIT:01,LEN:0008,DATA:4953020010000000,DATA2:06,RES:ON,", 0xE210,
                        "CMD:E210,CNT:01,UNIT:01,RES:NG,", true, true, true, ComErrInfo::kResultNg, 0, 0x01,
                        nullptr},
        SingleReplyCase{"ResNgToAMailWithoutReplyIsItsHandledRefusal",
                        "CMD:E210,CNT:01,UNIT:03,LEN:0008,DATA:5357000000000000,DATA2:01,RES:OFF,", 0xE210,
                        "CMD:E210,CNT:01,UNIT:03,RES:NG,", true, true, true, ComErrInfo::kResultNg, 0, 0x03,
                        nullptr},
        SingleReplyCase{"ResNgToGetLogDataWithoutUnit", "CMD:4000,CNT:01,REQ:00,POS:0000,NUM:01,", 0x4000,
                        "CMD:4000,CNT:01,REQ:00,POS:0000,NUM:01,RES:NG,", false, true, false,
                        ComErrInfo::kResultNg, 0, ComErrInfo::kNoUnit, nullptr},
        SingleReplyCase{"ResNextStaysListed", "CMD:3110,CNT:01,UNIT:02,", 0x3110,
                        "CMD:3110,CNT:01,UNIT:02,RES:NEXT,", false, true, false, ComErrInfo::kNone, 0, 0,
                        nullptr},
        SingleReplyCase{"ErrorReport", "CMD:0200,CNT:01,DATA:00,", 0x0200, "CMD:0200,CNT:01,DATA:2A,", false,
                        true, false, ComErrInfo::kResultNg, 1, ComErrInfo::kNoUnit,
                        "CMD:0x0200 RECEIVE -> ERROR CODE = 2A\r\n"},
        SingleReplyCase{"HubRefusesData", "CMD:6010,CNT:01,UNIT:03,", 0x6010,
                        "CMD:6010,CNT:01,UNIT:03,RES:OK,DATA:01,", true, false, false,
                        ComErrInfo::kRefusedByHub, 0, 0x03,
                        "データの処理が必要なコマンドを受信したと思ったけど、保存できなかった\r\n"},
        SingleReplyCase{"ResOkWithData", "CMD:6010,CNT:01,UNIT:03,", 0x6010,
                        "CMD:6010,CNT:01,UNIT:03,RES:OK,DATA:01,", true, true, true, ComErrInfo::kNone, 0, 0,
                        "データの処理が必要なコマンドを受信した\r\n"},
        SingleReplyCase{"KeepAliveWithoutData", "CMD:0000,CNT:01,", 0x0000, "CMD:0000,CNT:01,", false, true,
                        true, ComErrInfo::kNone, 0, 0, "RES:OKだったので、コマンドの受信処理はする\r\n"},
        // The latch reset is a write: its reply answers it, and its refusal is that answer.
        SingleReplyCase{"LatchResetGoesToTheHubAsItsAnswer", "CMD:1100,CNT:01,", 0x1100, "CMD:1100,CNT:01,RES:OK,",
                        true, false, true, ComErrInfo::kNone, 0, 0, nullptr},
        SingleReplyCase{"ResNgToTheLatchResetIsAHandledRefusal", "CMD:1100,CNT:01,", 0x1100,
                        "CMD:1100,CNT:01,RES:NG,", true, true, true, ComErrInfo::kResultNg, 0, ComErrInfo::kNoUnit,
                        "RES:NGで拒否された 再送せずデータ管理に知らせる CMD = 1100\r\n"},
        // The clock and error log writes' replies answer them: the hub holds each write
        // unconfirmed until then, whether it takes the reply's data or not.
        SingleReplyCase{"DateTimeGoesToTheHubAsItsWritesAnswer", "CMD:0100,CNT:01,", 0x0100,
                        "CMD:0100,CNT:01,DATA:123401020304,", true, false, true, ComErrInfo::kNone, 0, 0,
                        nullptr},
        SingleReplyCase{"ErrorLogClearGoesToTheHubAsItsAnswer", "CMD:4100,CNT:01,", 0x4100, "CMD:4100,CNT:01,",
                        true, false, true, ComErrInfo::kNone, 0, 0, nullptr},
        SingleReplyCase{"TestLedIsNeverHandedOver", "CMD:F113,CNT:01,UNIT:02,DATA:01,", 0xF113,
                        "CMD:F113,CNT:01,UNIT:02,DATA:01,RES:OK,", false, true, true, ComErrInfo::kNone, 0, 0,
                        nullptr},
        SingleReplyCase{"ManifoldForceCountWithoutData", "CMD:5001,CNT:01,", 0x5001,
                        "CMD:5001,CNT:01,RES:OK,NUM:03,", true, true, true, ComErrInfo::kNone, 0, 0, nullptr},
        SingleReplyCase{"ManifoldForceOutputCount", "CMD:5002,CNT:01,", 0x5002,
                        "CMD:5002,CNT:01,RES:OK,NUM:01,", true, true, true, ComErrInfo::kNone, 0, 0, nullptr},
        SingleReplyCase{"LogDataWithoutEntries", "CMD:4000,CNT:01,REQ:00,POS:0000,NUM:01,", 0x4000,
                        "CMD:4000,CNT:01,REQ:00,POS:0000,NUM:01,RES:OK,", true, true, true, ComErrInfo::kNone,
                        0, 0, nullptr},
        SingleReplyCase{"ProcessDataOfInputsOnly", "CMD:6000,CNT:01,", 0x6000, "CMD:6000,CNT:01,DATA2:00FF,",
                        true, true, true, ComErrInfo::kNone, 0, 0, nullptr},
        SingleReplyCase{"ProcessDataOfOutputsOnly", "CMD:6000,CNT:01,", 0x6000, "CMD:6000,CNT:01,DATA:00FF,",
                        true, true, true, ComErrInfo::kNone, 0, 0, nullptr},
        // Units without process bytes: the read is still current data for the hub.
        SingleReplyCase{"ProcessDataWithNeitherImage", "CMD:6000,CNT:01,", 0x6000, "CMD:6000,CNT:01,", true, true,
                        true, ComErrInfo::kNone, 0, 0, "データの処理が必要なコマンドを受信した\r\n"}),
    [](const testing::TestParamInfo<SingleReplyCase>& info) { return std::string(info.param.name); });

// A reply to code 0000 does not go to the hub, yet it counts as received and as answered. The
// counter is shared by the process, so it is reset before and after.
TEST_F(ReplyAnalysis, HandedReplyIsCounted) {
    CommCounter& counter = CommCounter::GetInstance();
    counter.Reset(1);
    Send("CMD:0000,CNT:01,", 0x01, 0x0000);
    EXPECT_TRUE(Receive({"CMD:0000,CNT:01,"}));
    EXPECT_EQ(counter.GetReceived(), 1);
    EXPECT_EQ(counter.GetAnswered(), 1);
    counter.Reset(0);
}

// PART counts down to 00, so 02 is the head of three and 00 the tail. All carry the CNT of the one
// command they answer. Each part has six sets and its SUM.
const std::vector<std::string> kThreeParts = {
    "CMD:6000,CNT:09,PART:02,PALL:03,DATA:0102,DATA2:0304,",
    "CMD:6000,CNT:09,PART:01,PALL:03,DATA:0506,DATA2:0708,",
    "CMD:6000,CNT:09,PART:00,PALL:03,DATA:090A,DATA2:0B0C,",
};

// Three lines arrive, but the command counts once. After two parts the answered count is still 0,
// and the third brings both counts to 1.
TEST_F(ReplyAnalysis, ReplyInPartsCountsOnceWhenItsLastPartIsIn) {
    CommCounter& counter = CommCounter::GetInstance();
    counter.Reset(1);
    Send("CMD:6000,CNT:09,", 0x09, 0x6000);
    EXPECT_CALL(hub, ReceiveMultiReply(_)).WillOnce(testing::Return(true));
    EXPECT_TRUE(Receive({kThreeParts[0], kThreeParts[1]}));
    EXPECT_EQ(counter.GetAnswered(), 0);
    EXPECT_TRUE(Receive({kThreeParts[2]}));
    EXPECT_EQ(counter.GetAnswered(), 1);
    EXPECT_EQ(counter.GetReceived(), 1);
    counter.Reset(0);
}

TEST_F(ReplyAnalysis, ThreePartsInOrderGiveOneMultiHandOverInArrivalOrder) {
    Send("CMD:6000,CNT:09,", 0x09, 0x6000);
    MemberValues expected;
    // Each part is parsed alone and its sets are appended, CMD, CNT and SUM included. The joined
    // reply is thus expected to keep the repeated members: three parts of seven sets give 21.
    for (const std::string& part : kThreeParts) {
        const ReplyTable table(part);
        const MemberValues members = MembersOf(table.sets, static_cast<size_t>(table.count));
        expected.insert(expected.end(), members.begin(), members.end());
    }
    MemberValues handed;
    EXPECT_CALL(hub, ReceiveMultiReply(_)).WillOnce([&](const std::vector<MemValSet>& sets) {
        handed = MembersOf(sets.data(), sets.size());
        return true;
    });
    // Set by hand so that the check below shows the hand-over putting the state back to idle.
    LogManager::GetInstance().m_transferState = LogManager::kTransferBuilt;

    EXPECT_TRUE(Receive(kThreeParts));

    EXPECT_EQ(handed, expected);
    EXPECT_EQ(handed.size(), 21u);
    EXPECT_EQ(LogManager::GetInstance().m_transferState, LogManager::kTransferIdle);
    EXPECT_EQ(Error().kind, ComErrInfo::kNone);
    // A successful hand-over leaves the parts in the store, whereas a failed one empties it.
    EXPECT_EQ(store.GetCount(0x6000), 3);
    EXPECT_EQ(Listed(), 0u);
}

// The command was listed as awaiting one reply, yet it is still there after one line, because
// PALL:03 announces two more. From then on it has kPartTimeoutMs from the analysis tick to wait,
// and not the default time-out.
TEST_F(ReplyAnalysis, FirstPartShortensTheTimeoutAndCountsDownTheParts) {
    Send("CMD:6000,CNT:09,", 0x09, 0x6000);
    EXPECT_TRUE(Receive({kThreeParts[0]}));
    EXPECT_EQ(Listed(), 1u);
    EXPECT_FALSE(OverdueAt(kAnalyseTick + CAnalyzeRcvCmd::kPartTimeoutMs));
    EXPECT_TRUE(OverdueAt(kAnalyseTick + CAnalyzeRcvCmd::kPartTimeoutMs + 1));
}

// After part 02 the next must be 01. Part 00 arrives instead, and the part already stored is
// dropped with it, so a later attempt cannot be joined to leftovers.
TEST_F(ReplyAnalysis, PartOutOfOrderGivesKind6AndEmptiesTheStore) {
    Send("CMD:6000,CNT:09,", 0x09, 0x6000);
    EXPECT_TRUE(Receive({kThreeParts[0]}));
    ASSERT_EQ(store.GetCount(0x6000), 1);

    EXPECT_FALSE(Receive({kThreeParts[2]}));

    EXPECT_EQ(Error().kind, ComErrInfo::kMultiPart);
    EXPECT_EQ(Error().code, 0x6000);
    EXPECT_EQ(Error().unit, ComErrInfo::kNoUnit);
    EXPECT_EQ(store.GetCount(0x6000), 0);
    EXPECT_THAT(trace, HasSubstr("PARTが違ったのでデータ更新しない\r\n"));
    EXPECT_THAT(trace, HasSubstr("データ更新できなかった\n"));
}

// PART:01 is the number due, but PALL changes from 03 to 04. Parts that disagree on their total do
// not belong to one reply, so the whole set is given up.
TEST_F(ReplyAnalysis, PartWithAnotherPallGivesKind6AndEmptiesTheStore) {
    Send("CMD:6000,CNT:09,", 0x09, 0x6000);
    EXPECT_TRUE(Receive({kThreeParts[0]}));
    EXPECT_FALSE(Receive({"CMD:6000,CNT:09,PART:01,PALL:04,DATA:0506,DATA2:0708,"}));
    EXPECT_EQ(Error().kind, ComErrInfo::kMultiPart);
    EXPECT_EQ(store.GetCount(0x6000), 0);
    EXPECT_THAT(trace, HasSubstr("PALLの値 不一致\r\n"));
}

// A repeated head part does not restart the reply at once: it fails and empties the store. The
// command is still listed, so the head part that comes third finds an empty store and is accepted.
TEST_F(ReplyAnalysis, SecondFirstPartFailsAndTheNextFirstPartStartsAfresh) {
    Send("CMD:6000,CNT:09,", 0x09, 0x6000);
    EXPECT_TRUE(Receive({kThreeParts[0]}));
    EXPECT_FALSE(Receive({kThreeParts[0]}));
    EXPECT_EQ(Error().kind, ComErrInfo::kMultiPart);
    EXPECT_EQ(store.GetCount(0x6000), 0);

    // The kind from the failed part would otherwise still be in the record and hide whether the
    // next part is free of errors.
    LogManager::GetInstance().m_comErr.Reset();
    EXPECT_TRUE(Receive({kThreeParts[0]}));
    EXPECT_EQ(store.GetCount(0x6000), 1);
    EXPECT_EQ(Error().kind, ComErrInfo::kNone);
}

// A refused joined reply is recorded as kMultiPart, where a refused single reply gives
// kRefusedByHub. The stored parts are dropped, and the transfer state is idle after a refusal as
// well.
TEST_F(ReplyAnalysis, RefusedMultiHandOverGivesKind6AndEmptiesTheStore) {
    Send("CMD:6000,CNT:09,", 0x09, 0x6000);
    EXPECT_CALL(hub, ReceiveMultiReply(_)).WillOnce(Return(false));
    EXPECT_FALSE(Receive(kThreeParts));
    EXPECT_EQ(Error().kind, ComErrInfo::kMultiPart);
    EXPECT_EQ(store.GetCount(0x6000), 0);
    EXPECT_EQ(LogManager::GetInstance().m_transferState, LogManager::kTransferIdle);
}

// A single 4000 reply with RES:NG records kResultNg, but in a part it leaves the record untouched.
// The part is not stored, and the command stays listed.
TEST_F(ReplyAnalysis, PartWithResNgIsNotStoredAndRecordsNothing) {
    Send("CMD:4000,CNT:01,REQ:00,POS:0000,NUM:02,", 0x01, 0x4000);
    const std::string item = std::string(32, '0') + ";";
    EXPECT_FALSE(Receive({"CMD:4000,CNT:01,REQ:00,POS:0000,NUM:02,RES:NG,PART:01,PALL:02,DATA:" + item + ","}));
    EXPECT_EQ(Error().kind, ComErrInfo::kNone);
    EXPECT_EQ(store.GetCount(0x4000), 0);
    EXPECT_EQ(Listed(), 1u);
    EXPECT_THAT(trace, HasSubstr("データ更新できなかった\n"));
}

// PALL:01 means there is nothing to gather, so the line goes straight to ReceiveReply and the
// store is not used. PART and PALL stay in the table, which makes seven sets with SUM.
TEST_F(ReplyAnalysis, SinglePartReplyIsHandledAsSingleReply) {
    Send("CMD:6000,CNT:09,", 0x09, 0x6000);
    MemberValues handed;
    EXPECT_CALL(hub, ReceiveReply(_, 7)).WillOnce([&](const MemValSet* sets, int count) {
        handed = MembersOf(sets, static_cast<size_t>(count));
        return true;
    });
    EXPECT_TRUE(Receive({"CMD:6000,CNT:09,PART:00,PALL:01,DATA:0102,DATA2:0304,"}));
    EXPECT_EQ(handed.front(), (std::pair<std::string, std::string>{"CMD", "6000"}));
    EXPECT_EQ(store.GetCount(0x6000), 0);
    EXPECT_THAT(trace, Not(HasSubstr("複数コマンドであることが分かった")));
    EXPECT_EQ(Listed(), 0u);
}

// The sent DATA reads 4953 00 0010 05 AA, which gives INDEX 0010 and SUBINDEX 05. They are added
// before the hand-over, so the hub receives eight sets where the line had six.
TEST_F(ReplyAnalysis, IsduMailReplyGainsIndexAndSubindex) {
    Send("CMD:E210,CNT:01,UNIT:04,RES:ON,DATA:495300001005AA,", 0x01, 0xE210);
    MemberValues handed;
    EXPECT_CALL(hub, ReceiveReply(_, 8)).WillOnce([&](const MemValSet* sets, int count) {
        handed = MembersOf(sets, static_cast<size_t>(count));
        return true;
    });
    EXPECT_TRUE(Receive({"CMD:E210,CNT:01,UNIT:04,LEN:0002,DATA:0A0B,"}));
    ASSERT_EQ(handed.size(), 8u);
    EXPECT_EQ(handed[6], (std::pair<std::string, std::string>{"INDEX", "0010"}));
    EXPECT_EQ(handed[7], (std::pair<std::string, std::string>{"SUBINDEX", "05"}));
}

// A unit's mail answered without a reply mail (a Device scan) still reaches the hub, which counts
// the answers: a settings read after one was asked after that mail.
TEST_F(ReplyAnalysis, AMailAnsweredWithoutAReplyMailReachesTheHub) {
    Send("CMD:E210,CNT:01,UNIT:01,RES:OFF,DATA:5343FF,", 0x01, 0xE210);
    MemberValues handed;
    // The number of sets is left open, since the test is about the hub hearing of the unit and the
    // result.
    EXPECT_CALL(hub, ReceiveReply(_, _)).WillOnce([&](const MemValSet* sets, int count) {
        handed = MembersOf(sets, static_cast<size_t>(count));
        return true;
    });
    EXPECT_TRUE(Receive({"CMD:E210,CNT:01,UNIT:01,RES:OK,"}));
    EXPECT_THAT(handed, testing::Contains(std::pair<std::string, std::string>{"UNIT", "01"}));
    EXPECT_THAT(handed, testing::Contains(std::pair<std::string, std::string>{"RES", "OK"}));
    EXPECT_EQ(Listed(), 0u);
}

// No line means no failure: the result is true, and an idle poll writes nothing to the trace.
TEST_F(ReplyAnalysis, EmptyQueueGivesTrueWithoutTrace) {
    EXPECT_TRUE(Receive({}));
    EXPECT_EQ(trace, "");
}

// A broken line between two good ones is traced but does not stop the queue or spoil the result,
// because the last line decides. In the second run the broken line comes last, so the result is
// false although the line before it was answered.
TEST_F(ReplyAnalysis, EveryLineIsTakenAndTheLastLineGivesTheResult) {
    Send("CMD:0000,CNT:01,", 0x01, 0x0000);
    Send("CMD:9130,CNT:02,", 0x02, 0x9130);
    const std::string broken = "CMD:0000,CNT:01,SUM:00";
    platform::Clock::SetFakeTick(kAnalyseTick);
    // The lines are pushed here and not through Receive, because the broken one must keep the
    // SUM:00 it was written with instead of getting a sum from ReplyLine.
    queue.Push(ReplyLine("CMD:0000,CNT:01,"));
    queue.Push(broken);
    queue.Push(ReplyLine("CMD:9130,CNT:02,RES:OK,"));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(analysis.AnalyzeLines());
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("共通のコマンド違反\r\n"));
    EXPECT_EQ(queue.GetCount(), 0u);
    EXPECT_EQ(Listed(), 0u);

    Send("CMD:0000,CNT:03,", 0x03, 0x0000);
    EXPECT_FALSE(Receive({"CMD:0000,CNT:03,", "CMD:0000,CNT:03,SUM:00"}));
}

// SaveData is called directly, so the line does not pass the member check first. PART:01 of two is
// a proper head part, and the failure comes from code 3110 having no place in the store.
TEST_F(ReplyAnalysis, FirstPartForCodeWithoutStoreGivesKind6) {
    Send("CMD:3110,CNT:01,UNIT:02,", 0x01, 0x3110);
    const ReplyTable table("CMD:3110,CNT:01,UNIT:02,RES:OK,PART:01,PALL:02,");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(analysis.SaveData(table.sets, table.count));
    // Ends the capture and drops the text. GoogleTest allows one stderr capture at a time, so
    // leaving it open would break the next test that starts one.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Error().kind, ComErrInfo::kMultiPart);
    EXPECT_EQ(Error().code, 0x3110);
}

// With three parts the numbers run from 02 to 00, so 03 has no position. The line is traced as no
// part at all, with no error kind and nothing stored, unlike a valid part that comes in the wrong
// order.
TEST_F(ReplyAnalysis, PartNumberBeyondThePartCountIsNoPartAndRecordsNothing) {
    Send("CMD:6000,CNT:09,", 0x09, 0x6000);
    const ReplyTable table("CMD:6000,CNT:09,PART:03,PALL:03,DATA:01,DATA2:02,");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(analysis.SaveData(table.sets, table.count));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("どのコマンドでもない\r\n"));
    EXPECT_EQ(Error().kind, ComErrInfo::kNone);
    EXPECT_EQ(store.GetCount(0x6000), 0);
}

// The position is PALL - 1 - PART: for three parts, 02 gives 0, 01 gives 1 and 00 gives 2. A part
// number that is not below the total gives -1, which callers must not use as an index. A lone part
// 00 of one is at 0.
TEST(ReplyPosition, PartsCountDownFromHeadToTail) {
    EXPECT_EQ(CAnalyzeRcvCmd::GetPositionCmd(2, 3), 0);
    EXPECT_EQ(CAnalyzeRcvCmd::GetPositionCmd(1, 3), 1);
    EXPECT_EQ(CAnalyzeRcvCmd::GetPositionCmd(0, 3), 2);
    EXPECT_EQ(CAnalyzeRcvCmd::GetPositionCmd(3, 3), -1);
    EXPECT_EQ(CAnalyzeRcvCmd::GetPositionCmd(0, 1), 0);
}

// Both members must be present and readable as hexadecimal, and PALL must be above one. A missing
// PALL or the value 0G makes the line a single reply and not an error.
TEST(ReplyPosition, OnlyNumberedPartsOfSeveralAreMultiPart) {
    const auto isSome = [](const std::string& body) {
        const ReplyTable table(body);
        return CAnalyzeRcvCmd::IsSomeCmd(table.sets, table.count);
    };
    EXPECT_TRUE(isSome("CMD:6000,CNT:01,PART:02,PALL:03,"));
    EXPECT_FALSE(isSome("CMD:6000,CNT:01,PART:00,PALL:01,"));
    EXPECT_FALSE(isSome("CMD:6000,CNT:01,PART:02,"));
    EXPECT_FALSE(isSome("CMD:6000,CNT:01,PART:0G,PALL:03,"));
    // The last occurrence of a name counts.
    EXPECT_TRUE(isSome("CMD:6000,CNT:01,PART:XX,PALL:03,PART:01,"));
}

}  // namespace

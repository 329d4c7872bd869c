#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comm/serial/CMakeCmdMng.h"
#include "comm/serial/CmdLineFixtures.h"

namespace {

// Queued line texts, front first; the queue is drained.
std::vector<std::string> Drain(CMakeCmdMng& maker) {
    std::vector<std::string> lines;
    while (maker.GetReservedCount() > 0) lines.push_back(maker.TakeNext().szLine);
    return lines;
}

const CmdParamMap kUnit1 = {{"Unit", "01"}};

TEST(CMakeCmdMngTest, CntCountsEveryBuildAndWrapsAfterFF) {
    CMakeCmdMng maker;
    SendCmdInfo record;
    std::vector<std::string> cnts;
    for (int build = 1; build <= 257; ++build) {
        ASSERT_TRUE(maker.MakeCmd(0x2000, {}, record));
        if (build == 1 || build == 255 || build == 256 || build == 257) {
            char expected[8];
            std::snprintf(expected, sizeof expected, "%02X", build % 256);
            EXPECT_EQ(std::string(record.szLine), WithSum(std::string("CMD:2000,CNT:") + expected + ","));
            EXPECT_EQ(record.byCnt, build % 256);
            cnts.push_back(expected);
        }
    }
    EXPECT_EQ(cnts, (std::vector<std::string>{"01", "FF", "00", "01"}));
}

TEST(CMakeCmdMngTest, RefusedBuildStillUsesUpACntAndSaysWhy) {
    CMakeCmdMng maker;
    SendCmdInfo record;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(maker.MakeCmd(0x5201, {}, record));
    EXPECT_FALSE(maker.MakeCmd(0x0010, {}, record));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("  WARN : コマンド作成時に　該当するコマンドなし\r\n"), std::string::npos);
    EXPECT_NE(log.find("  WARN : コマンド作れなかった!"), std::string::npos);
    ASSERT_TRUE(maker.MakeCmd(0x0010, kUnit1, record));
    EXPECT_EQ(record.byCnt, 3);
    EXPECT_EQ(std::string(record.szLine), WithSum("CMD:0010,CNT:03,UNIT:01,"));
}

TEST(CMakeCmdMngTest, ReservePlacesByPositionAndAppliesTheDuplicateAndResendRule) {
    const std::string a = WithSum("CMD:0010,CNT:01,UNIT:01,");
    const std::string b = WithSum("CMD:0010,CNT:02,UNIT:02,");
    const std::string c = WithSum("CMD:0010,CNT:03,UNIT:03,");
    const std::string bAgain = WithSum("CMD:0010,CNT:04,UNIT:02,");  // B apart from CNT and SUM
    const auto invalid = static_cast<SendQueuePosition>(3);
    const struct {
        const char* name;
        std::vector<std::string> queued;
        std::string line;
        uint8_t resendCount;
        SendQueuePosition position;
        std::vector<std::string> result;
    } cases[] = {
        {"front", {a, b}, c, 0, SendQueuePosition::Front, {c, a, b}},
        {"behind the front", {a, b}, c, 0, SendQueuePosition::BehindFront, {a, c, b}},
        {"back", {a, b}, c, 0, SendQueuePosition::Back, {a, b, c}},
        {"behind the front of an empty queue", {}, c, 0, SendQueuePosition::BehindFront, {c}},
        {"unknown position", {a, b}, c, 0, invalid, {a, b}},
        {"new duplicate at the front of a copy at the front", {b, a}, bAgain, 0, SendQueuePosition::Front, {b, a}},
        {"new duplicate at the front of a copy behind", {a, b}, bAgain, 0, SendQueuePosition::Front, {bAgain, a}},
        {"new duplicate behind the front of a copy there", {a, b}, bAgain, 0, SendQueuePosition::BehindFront, {a, b}},
        {"new duplicate behind the front of a copy further back", {a, c, b}, bAgain, 0,
         SendQueuePosition::BehindFront, {a, bAgain, c}},
        {"new duplicate at the back", {a, b}, bAgain, 0, SendQueuePosition::Back, {a, b}},
        {"resend replaces its waiting copy", {a, b}, bAgain, 1, SendQueuePosition::Front, {bAgain, a}},
        {"resend replaces every waiting copy", {b, a, b}, bAgain, 2, SendQueuePosition::Back, {a, bAgain}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        CMakeCmdMng maker;
        for (const std::string& line : t.queued) maker.ReserveCmd(RecordOf(line, 0, 0x0010), SendQueuePosition::Back);
        SendCmdInfo record = RecordOf(t.line, 4, 0x0010);
        record.byResendCount = t.resendCount;
        testing::internal::CaptureStderr();
        maker.ReserveCmd(record, t.position);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(Drain(maker), t.result);
    }
}

// The pages write at the front and read back behind the front. Requests made before the first
// of them left: the writes of one target leave in the order made, each one, and a read of that
// target leaves after the last of them; requests of other targets keep their positions.
TEST(CMakeCmdMngTest, WritesToOneTargetLeaveInTheOrderMadeAndItsReadsAfterThem) {
    using Step = std::pair<uint16_t, CmdParamMap>;
    const auto settings = [](const char* unit, const char* value) {
        return Step{0x3110, {{"Unit", unit}, {"Pos", "0001"}, {"All", "0001"}, {"DATA", value}}};
    };
    const auto read = [](uint16_t code, const char* unit) { return Step{code, {{"Unit", unit}}}; };
    // A mail of "IS", the port with the write flag, the index, subindex 0, and a value to write.
    const auto isdu = [](const char* mail) {
        return Step{0xE210, {{"Unit", "01"}, {"Len", "0007"}, {"DATA", mail}, {"RES", "ON"}, {"DATA2", "05"}}};
    };
    const struct {
        const char* name;
        std::vector<std::pair<Step, SendQueuePosition>> steps;
        std::vector<std::string> leave;  // each line's CMD, UNIT and DATA, in the order they leave
    } cases[] = {
        {"two Applies of one unit",
         {{read(0x6000, "00"), SendQueuePosition::Back},
          {settings("01", "13"), SendQueuePosition::Front},
          {read(0x3010, "01"), SendQueuePosition::BehindFront},
          {settings("01", "24"), SendQueuePosition::Front},
          {read(0x3010, "01"), SendQueuePosition::BehindFront}},
         {"3110 01 13", "3110 01 24", "3010 01", "6000"}},
        {"the same value applied twice goes twice",
         {{settings("01", "13"), SendQueuePosition::Front},
          {settings("01", "24"), SendQueuePosition::Front},
          {settings("01", "13"), SendQueuePosition::Front}},
         {"3110 01 13", "3110 01 24", "3110 01 13"}},
        {"another unit's write and reads keep their positions",
         {{settings("01", "13"), SendQueuePosition::Back},
          {settings("02", "24"), SendQueuePosition::Front},
          {read(0x3010, "02"), SendQueuePosition::BehindFront},
          {read(0x5021, "01"), SendQueuePosition::Front}},
         {"5021 01", "3110 02 24", "3010 02", "3110 01 13"}},
        {"a read asked before the write stays ahead of it; one asked after goes behind",
         {{read(0x3010, "01"), SendQueuePosition::Back},
          {settings("01", "13"), SendQueuePosition::Back},
          {read(0x3010, "01"), SendQueuePosition::Front}},
         {"3010 01", "3110 01 13", "3010 01"}},
        {"ISDU writes of one index, an equal value too, and its read after them",
         {{isdu("49538000400011"), SendQueuePosition::Front},
          {isdu("495300004000"), SendQueuePosition::BehindFront},
          {isdu("49538000400022"), SendQueuePosition::Front},
          {isdu("49538000400011"), SendQueuePosition::Front},
          {isdu("495300004000"), SendQueuePosition::BehindFront}},
         {"E210 01 49538000400011", "E210 01 49538000400022", "E210 01 49538000400011", "E210 01 495300004000"}},
        {"another index's or port's ISDU requests keep their positions",
         {{isdu("49538000400011"), SendQueuePosition::Back},
          {isdu("495300004100"), SendQueuePosition::Front},
          {isdu("49538100400033"), SendQueuePosition::Front}},
         {"E210 01 49538100400033", "E210 01 495300004100", "E210 01 49538000400011"}},
    };
    const auto brief = [](const std::string& line) {
        std::string text = line.substr(4, 4);
        for (const char* member : {"UNIT:", "DATA:"}) {
            const size_t at = line.find(member);
            if (at == std::string::npos) continue;
            text += ' ';
            text.append(line, at + 5, line.find(',', at) - at - 5);
        }
        return text;
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        CMakeCmdMng maker;
        for (const auto& [step, position] : t.steps) {
            SendCmdInfo record;
            ASSERT_TRUE(maker.MakeAndReserveCmd(step.first, step.second, record, position));
        }
        std::vector<std::string> leave;
        for (const std::string& line : Drain(maker)) leave.push_back(brief(line));
        EXPECT_EQ(leave, t.leave);
    }
}

// A resend of a write pushes out only its own waiting copy: a later write of the same value is the
// user's own and still goes, after it.
TEST(CMakeCmdMngTest, AResentWriteLeavesALaterEqualWriteQueued) {
    CMakeCmdMng maker;
    const CmdParamMap write = {{"Unit", "01"}, {"Pos", "0001"}, {"All", "0001"}, {"DATA", "13"}};
    SendCmdInfo first;
    ASSERT_TRUE(maker.MakeAndReserveCmd(0x3110, write, first, SendQueuePosition::Front));
    SendCmdInfo sent = maker.TakeNext();
    SendCmdInfo second;
    ASSERT_TRUE(maker.MakeAndReserveCmd(0x3110, write, second, SendQueuePosition::Front));
    sent.byResendCount = 1;
    maker.ReserveCmd(sent, SendQueuePosition::Front);
    ASSERT_EQ(maker.GetReservedCount(), 2u);
    EXPECT_EQ(maker.TakeNext().byCnt, first.byCnt);
    EXPECT_EQ(maker.TakeNext().byCnt, second.byCnt);
}

// An answer that came after the time-out booked the resend withdraws it; a new request of the same
// CNT and code is no resend and stays.
TEST(CMakeCmdMngTest, WithdrawResendTakesOnlyTheResentRecordOfThatCntAndCode) {
    CMakeCmdMng maker;
    SendCmdInfo record;
    ASSERT_TRUE(maker.MakeAndReserveCmd(0x0010, kUnit1, record, SendQueuePosition::Back));
    SendCmdInfo resent = maker.TakeNext();
    ASSERT_TRUE(maker.MakeAndReserveCmd(0x0010, {{"Unit", "02"}}, record, SendQueuePosition::Back));
    resent.byResendCount = 1;
    maker.ReserveCmd(resent, SendQueuePosition::Front);
    EXPECT_FALSE(maker.WithdrawResend(resent.byCnt, 0x0011));
    EXPECT_FALSE(maker.WithdrawResend(record.byCnt, record.wCmdCode));
    const std::optional<SendCmdInfo> withdrawn = maker.WithdrawResend(resent.byCnt, resent.wCmdCode);
    ASSERT_TRUE(withdrawn);
    EXPECT_STREQ(withdrawn->szLine, resent.szLine);
    EXPECT_EQ(Drain(maker), std::vector<std::string>{WithSum("CMD:0010,CNT:02,UNIT:02,")});
}

// A closed window takes back the reads it queued that never left. A read another asker (the program
// included) queued, one that serves two askers however they merged, a write, and a read sent once
// and queued again stay; a read the window asked twice is still its own.
TEST(CMakeCmdMngTest, WithdrawReadsTakesOnlyTheNeverSentReadsOfThatAsker) {
    constexpr uint32_t kWindow = 7;
    constexpr uint32_t kOther = 9;
    CMakeCmdMng maker;
    const auto reserve = [&maker](const char* mail, uint32_t asker, SendQueuePosition position) {
        SendCmdInfo record;
        record.asker = asker;
        const CmdParamMap isdu = {
            {"Unit", "01"}, {"Len", "0007"}, {"DATA", mail}, {"RES", "ON"}, {"DATA2", "05"}};
        return maker.MakeAndReserveCmd(0xE210, isdu, record, position);
    };
    ASSERT_TRUE(reserve("495300004600", kWindow, SendQueuePosition::Back));
    SendCmdInfo resent = maker.TakeNext();
    const struct {
        const char* mail;
        uint32_t asker;
        SendQueuePosition position;
    } steps[] = {
        {"495300004000", kWindow, SendQueuePosition::Back},
        {"495300004001", kWindow, SendQueuePosition::Back},
        {"495300004100", RequestAsker::kProgram, SendQueuePosition::Back},
        {"495300004200", kOther, SendQueuePosition::Back},
        {"49538000400011", kWindow, SendQueuePosition::Back},
        {"495300004300", kWindow, SendQueuePosition::Back},
        {"495300004300", kOther, SendQueuePosition::Back},  // joins the window's waiting copy
        {"495300004400", kOther, SendQueuePosition::Back},
        {"495300004400", kWindow, SendQueuePosition::Front},  // the other's copy further back leaves
        {"495300004500", kWindow, SendQueuePosition::Back},
        {"495300004500", kWindow, SendQueuePosition::Back},
    };
    for (const auto& step : steps) ASSERT_TRUE(reserve(step.mail, step.asker, step.position)) << step.mail;
    resent.byResendCount = 1;
    maker.ReserveCmd(resent, SendQueuePosition::Back);

    EXPECT_EQ(maker.WithdrawReads(RequestAsker::kProgram), 0u);
    EXPECT_EQ(maker.WithdrawReads(kWindow), 3u);
    std::vector<std::string> left;
    for (const std::string& line : Drain(maker)) {
        const size_t data = line.find("DATA:") + 5;
        left.push_back(line.substr(data, line.find(',', data) - data));
    }
    EXPECT_EQ(left, (std::vector<std::string>{"495300004400", "495300004100", "495300004200",
                                              "49538000400011", "495300004300", "495300004600"}));
}

TEST(CMakeCmdMngTest, SameCommandIgnoresOnlyCntAndChecksum) {
    const struct {
        std::string line;
        std::string other;
        bool same;
    } cases[] = {
        {"CMD:0010,CNT:01,UNIT:01,SUM:11\r\n", "CMD:0010,CNT:A7,UNIT:01,SUM:B7\r\n", true},
        {"CMD:0010,CNT:01,UNIT:01,SUM:11\r\n", "CMD:0010,CNT:01,UNIT:02,SUM:11\r\n", false},
        {"CMD:0010,CNT:01,UNIT:01,SUM:11\r\n", "CMD:1010,CNT:01,UNIT:01,SUM:11\r\n", false},
        {"CMD:F010,LEN:0002,POS:0010,SUM:3A\r\n", "CMD:F010,LEN:0002,POS:0010,SUM:00\r\n", true},
        {"CMD:F010,LEN:0002,POS:0010,SUM:3A\r\n", "CMD:F010,LEN:0002,POS:0011,SUM:3A\r\n", false},
        {"CMD:0010,CNT:01,CNT:02,SUM:11\r\n", "CMD:0010,CNT:A7,CNT:B8,SUM:B7\r\n", true},
        {"CMD:0010,SUM:1\r\n", "CMD:0010,SUM:2\r\n", false},
        {"CMD:0010,SUM:1", "CMD:0010,SUM:2", false},
        {"CMD:0010,CNT:SUM:12\r\n", "CMD:0010,CNT:SUM:34\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + " / " + c.other);
        EXPECT_EQ(CMakeCmdMng::IsSameCommand(c.line, c.other), c.same);
    }
}

TEST(CMakeCmdMngTest, TakeNextOnAnEmptyQueueGivesAnInitialRecord) {
    CMakeCmdMng maker;
    const SendCmdInfo record = maker.TakeNext();
    EXPECT_STREQ(record.szLine, "");
    EXPECT_EQ(record.dwTimeoutMs, 3000u);
    EXPECT_EQ(record.nRemainReplies, 0);
    EXPECT_TRUE(maker.SelfTest());
}

TEST(CMakeCmdMngTest, ClearQueuesEmptiesTheQueue) {
    CMakeCmdMng maker;
    SendCmdInfo record;
    ASSERT_TRUE(maker.MakeAndReserveCmd(0x2000, {}, record, SendQueuePosition::Back));
    ASSERT_TRUE(maker.MakeAndReserveCmd(0x0010, kUnit1, record, SendQueuePosition::Back));
    ASSERT_EQ(maker.GetReservedCount(), 2u);
    maker.ClearQueues();
    EXPECT_EQ(maker.GetReservedCount(), 0u);
}

// A reply answers every request of the hub that its line serves: a read asked again while a copy
// waits joins it, and a resend takes along the requests of the copies it pushes out.
TEST(CMakeCmdMngTest, AJoinedReadAndAResendServeEveryRequestTheyStandFor) {
    CMakeCmdMng maker;
    const auto reserve = [&maker](uint32_t request, SendQueuePosition position) {
        SendCmdInfo record;
        record.requests = ServedRequests(request);
        const CmdParamMap isdu = {
            {"Unit", "01"}, {"Len", "0007"}, {"DATA", "495300004000"}, {"RES", "ON"}, {"DATA2", "05"}};
        return maker.MakeAndReserveCmd(0xE210, isdu, record, position);
    };
    ASSERT_TRUE(reserve(1, SendQueuePosition::Back));
    ASSERT_TRUE(reserve(2, SendQueuePosition::Back));
    SendCmdInfo sent = maker.TakeNext();
    EXPECT_EQ(std::vector<uint32_t>(sent.requests.begin(), sent.requests.end()), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(maker.GetReservedCount(), 0u);

    ASSERT_TRUE(reserve(3, SendQueuePosition::Back));
    sent.byResendCount = 1;
    maker.ReserveCmd(sent, SendQueuePosition::Front);
    const SendCmdInfo resent = maker.TakeNext();
    EXPECT_EQ(std::vector<uint32_t>(resent.requests.begin(), resent.requests.end()), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(maker.GetReservedCount(), 0u);
}

// A request is unsent while its first line waits in the queue: a resend was written before, and the
// rest of a write of several lines whose first line left is no request that never left.
TEST(CMakeCmdMngTest, ClearingTheQueueKeepsTheRequestsThatNeverLeft) {
    CMakeCmdMng maker;
    const auto reserve = [&maker](uint16_t code, const CmdParamMap& params, uint32_t request) {
        SendCmdInfo record;
        record.requests = ServedRequests(request);
        return maker.MakeAndReserveCmd(code, params, record, SendQueuePosition::Back);
    };
    const CmdParamMap twoLines = {{"Unit", "02"}, {"Pos", "0001"}, {"All", "0100"}, {"DATA", std::string(512, 'A')}};
    ASSERT_TRUE(reserve(0x0010, kUnit1, 2));
    SendCmdInfo resent = maker.TakeNext();  // request 2 left, and is queued again below
    ASSERT_TRUE(reserve(0x3110, twoLines, 1));
    ASSERT_TRUE(maker.TakeNext().requests.Contains(1));  // the first line of request 1 left
    ASSERT_TRUE(reserve(0x0010, {{"Unit", "03"}}, 3));
    resent.byResendCount = 1;
    maker.ReserveCmd(resent, SendQueuePosition::Back);

    EXPECT_FALSE(maker.IsUnsent(1));
    EXPECT_FALSE(maker.IsUnsent(2));
    EXPECT_TRUE(maker.IsUnsent(3));
    maker.ClearQueues();
    EXPECT_EQ(maker.GetReservedCount(), 0u);
    EXPECT_EQ(maker.TakeClearedUnsent(), std::vector<uint32_t>{3});
    EXPECT_TRUE(maker.TakeClearedUnsent().empty());
}

class MultiLineQueueTest : public ::testing::Test {
protected:
    static CmdParamMap TwoLineWrite(const char* unit) {
        return {{"Unit", unit}, {"Pos", "0001"}, {"All", "0100"}, {"DATA", std::string(512, 'A')}};
    }
    CMakeCmdMng m_maker;
    SendCmdInfo m_record;
};

// Writes of several lines made one after the other, with a page's read-backs behind the front and
// other requests meanwhile, the sender taking lines in between: each write leaves whole, its lines
// back to back, in the order made, and each read-back after its write's last line; any other
// request keeps the place it asked for, outside the lines of a write.
TEST_F(MultiLineQueueTest, WritesOfSeveralLinesLeaveWholeBackToBackInTheOrderMade) {
    struct Step {
        uint16_t code = 0;
        CmdParamMap params;
        SendQueuePosition position = SendQueuePosition::Front;
        bool take = false;  // instead of a request, the sender takes the front line
    };
    const auto forced = [](uint16_t code, const char* unit) {
        return Step{
            code,
            {{"Unit", unit}, {"RES", ""}, {"DATA", std::string(160, '0')}, {"DATA2", std::string(160, 'F')}}};
    };
    const auto settings = [](const char* unit) { return Step{0x3110, TwoLineWrite(unit)}; };
    const auto request = [](uint16_t code, const char* unit, SendQueuePosition position) {
        return Step{code, {{"Unit", unit}}, position};
    };
    const Step take{0, {}, SendQueuePosition::Front, true};
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> leave;  // each line's CMD, UNIT and PART, in the order they leave
    } cases[] = {
        {"all unit cancel: both sides of a unit, each read back behind the front",
         {request(0x2000, "00", SendQueuePosition::Back), forced(0x5121, "01"),
          request(0x5021, "01", SendQueuePosition::BehindFront), forced(0x5122, "01"),
          request(0x5022, "01", SendQueuePosition::BehindFront)},
         {"5121 01 01", "5121 01 00", "5122 01 01", "5122 01 00", "5022 01", "5021 01", "2000"}},
        {"a settings write and a forced write, a read at the front once the first line left",
         {settings("01"), request(0x3010, "01", SendQueuePosition::BehindFront), take, forced(0x5122, "01"),
          request(0x0010, "02", SendQueuePosition::Front),
          request(0x5022, "01", SendQueuePosition::BehindFront)},
         {"3110 01 01", "3110 01 00", "0010 02", "5122 01 01", "5122 01 00", "5022 01", "3010 01"}},
        {"two masters' writes, a read behind the front between them",
         {settings("01"), settings("02"), request(0x0010, "03", SendQueuePosition::BehindFront)},
         {"3110 01 01", "3110 01 00", "0010 03", "3110 02 01", "3110 02 00"}},
        {"a write of one line keeps its place at the front",
         {forced(0x5121, "01"),
          Step{0x3110, {{"Unit", "02"}, {"Pos", "0001"}, {"All", "0001"}, {"DATA", "13"}}}},
         {"3110 02", "5121 01 01", "5121 01 00"}},
    };
    const auto brief = [](const std::string& line) {
        std::string text = line.substr(4, 4);
        for (const char* member : {"UNIT:", "PART:"}) {
            const size_t at = line.find(member);
            if (at != std::string::npos) text += ' ' + line.substr(at + 5, 2);
        }
        return text;
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        CMakeCmdMng maker;
        std::vector<std::string> leave;
        for (const Step& step : t.steps) {
            SendCmdInfo record;
            if (step.take)
                leave.push_back(brief(maker.TakeNext().szLine));
            else
                ASSERT_TRUE(maker.MakeAndReserveCmd(step.code, step.params, record, step.position));
        }
        for (const std::string& line : Drain(maker)) leave.push_back(brief(line));
        EXPECT_EQ(leave, t.leave);
    }
}

TEST_F(MultiLineQueueTest, MultiLineBuildIsAcceptedWhileSingleLinesAreQueuedAndLeavesThemIntact) {
    ASSERT_TRUE(m_maker.MakeAndReserveCmd(0x2000, {}, m_record, SendQueuePosition::Back));
    ASSERT_TRUE(m_maker.MakeAndReserveCmd(0x3110, TwoLineWrite("01"), m_record, SendQueuePosition::Front));
    const std::vector<std::string> lines = Drain(m_maker);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("CMD:3110,CNT:02,PART:01,"), std::string::npos);
    EXPECT_NE(lines[1].find("CMD:3110,CNT:02,PART:00,"), std::string::npos);
    EXPECT_EQ(lines[2], WithSum("CMD:2000,CNT:01,"));
}

// A page writes at the front and reads back behind the front; every later request, at whatever
// position, leaves after the last line of the write.
TEST_F(MultiLineQueueTest, TheLinesOfAWriteLeaveBackToBackWhateverIsReservedMeanwhile) {
    ASSERT_TRUE(m_maker.MakeAndReserveCmd(0x2000, {}, m_record, SendQueuePosition::Back));
    ASSERT_TRUE(m_maker.MakeAndReserveCmd(0x3110, TwoLineWrite("01"), m_record, SendQueuePosition::Front));
    ASSERT_TRUE(m_maker.MakeAndReserveCmd(0x3010, kUnit1, m_record, SendQueuePosition::BehindFront));
    // The first line has left; an unrelated request asked at the front waits for the last line.
    EXPECT_NE(std::string(m_maker.TakeNext().szLine).find("PART:01,"), std::string::npos);
    ASSERT_TRUE(m_maker.MakeAndReserveCmd(0x0010, {{"Unit", "02"}}, m_record, SendQueuePosition::Front));
    const std::vector<std::string> lines = Drain(m_maker);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("CMD:3110,CNT:02,PART:00,"), std::string::npos);
    EXPECT_EQ(lines[1], WithSum("CMD:0010,CNT:04,UNIT:02,"));
    EXPECT_EQ(lines[2], WithSum("CMD:3010,CNT:03,UNIT:01,"));
    EXPECT_EQ(lines[3], WithSum("CMD:2000,CNT:01,"));
}

// The station answers a write of several lines once, after its last line: that line awaits the
// reply under the request's CNT and code.
TEST_F(MultiLineQueueTest, TheLastLineOfAWriteAwaitsItsReply) {
    ASSERT_TRUE(m_maker.MakeAndReserveCmd(0x3110, TwoLineWrite("01"), m_record, SendQueuePosition::Front));
    const SendCmdInfo first = m_maker.TakeNext();
    const SendCmdInfo last = m_maker.TakeNext();
    EXPECT_EQ(first.nRemainReplies, 0);
    EXPECT_NE(std::string(last.szLine).find("PART:00,"), std::string::npos);
    EXPECT_EQ(last.byCnt, first.byCnt);
    EXPECT_EQ(last.wCmdCode, 0x3110);
    EXPECT_EQ(last.nRemainReplies, 1);
}

TEST_F(MultiLineQueueTest, FirstLineIsQueuedAheadOfTheFollowingOnesInOneStep) {
    // MakeCmd alone leaves the first line with the caller and has queued only the following lines.
    ASSERT_TRUE(m_maker.MakeCmd(0x3110, TwoLineWrite("01"), m_record));
    EXPECT_NE(std::string(m_record.szLine).find("PART:01,"), std::string::npos);
    EXPECT_EQ(m_record.wCmdCode, 0x3110);
    EXPECT_EQ(m_record.nRemainReplies, 0);
    ASSERT_EQ(m_maker.GetReservedCount(), 1u);
    m_maker.ClearQueues();
    // MakeAndReserveCmd puts the first line in front before any sender can look.
    ASSERT_TRUE(m_maker.MakeAndReserveCmd(0x3110, TwoLineWrite("01"), m_record, SendQueuePosition::Front));
    EXPECT_NE(std::string(m_maker.TakeNext().szLine).find("PART:01,"), std::string::npos);
}

}  // namespace

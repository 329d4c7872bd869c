/*
 * Pins the exact lines CMakeCmdMng builds for a request, together with the reply count and
 * time-out stored beside them. MakeAndReserveCmd queues the lines, which TakeNext then hands back
 * in sending order, while MakeCmd only fills the caller's record. A maker keeps state between
 * builds, above all the running CNT, so tests that expect CNT:01 use a new maker and the others
 * count on from the earlier builds. The local time is faked because the 0x0000 line contains it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/serial/CMakeCmdMng.h"
#include "comm/serial/CmdLineFixtures.h"
#include "comm/serial/commands/WriteLockSetting.h"
#include "platform/Clock.h"

namespace {

// What one queued line must hold: the whole text with checksum and line end, the number of replies
// still awaited, and the time allowed for them. A line that is not answered has 0 replies.
struct ExpectedLine {
    std::string text;
    int32_t replies;
    uint32_t timeoutMs;
};

// The body must end with its comma, since SUM is appended directly behind it and the comma counts
// in the sum. The defaults, one reply within 3000 ms, fit most commands, so the table spells out
// only the exceptions.
ExpectedLine Line(const std::string& body, int32_t replies = 1, uint32_t timeoutMs = 3000) {
    return {WithSum(body), replies, timeoutMs};
}

// One request and the lines expected from it, in sending order; the name only labels a failure.
struct BuildCase {
    const char* name;
    uint16_t code;
    CmdParamMap params;
    std::vector<ExpectedLine> lines;
};

// Sets the calendar fields by name, so the tests do not depend on the order of the members in
// LocalTime; a field not named here keeps its default.
platform::LocalTime At(int year, int month, int day, int hour, int minute, int second) {
    platform::LocalTime time;
    time.year = year;
    time.month = month;
    time.day = day;
    time.hour = hour;
    time.minute = minute;
    time.second = second;
    return time;
}

class CommandBuildTest : public ::testing::Test {
protected:
    // Fixes the moment that the 0x0000 case expects as 223E0C2238.
    void SetUp() override { platform::Clock::SetFakeLocalTime(At(2024, 1, 1, 12, 34, 56)); }
    // The fake time is set through static calls and would outlive this test, so it has to be taken
    // back here.
    void TearDown() override { platform::Clock::UseSystemClock(); }

    // Builds one request on a fresh maker (CNT 01) and returns every line it queued, in order.
    static std::vector<SendCmdInfo> Build(uint16_t code, const CmdParamMap& params) {
        CMakeCmdMng maker;
        SendCmdInfo record;
        // A refused request gives an empty list, so callers assert the size before they touch a
        // line.
        if (!maker.MakeAndReserveCmd(code, params, record, SendQueuePosition::Front)) return {};
        std::vector<SendCmdInfo> lines;
        while (maker.GetReservedCount() > 0) lines.push_back(maker.TakeNext());
        // The queue has been emptied by now, so the list holds the whole request.
        return lines;
    }
};

// The lengths follow the split limits. 510 characters are the 255 bytes that fill one 0x3110 line,
// 128 characters fill one line of 0x5121 or 0x5122, and 32 more force a second line.
const std::string k510A(510, 'A');
const std::string k128A(128, 'A');
const std::string k128F(128, 'F');
const std::string k32A(32, 'A');
const std::string k32F(32, 'F');

// In a split request PART counts down to 00 and PALL is the total. Only the last line awaits a
// reply, so the earlier ones expect 0. For 0x3110 the position goes out one lower than it was
// given, 0010 as 000F. Several other commands keep only the low 8 bits, so 0123 becomes 0023 for
// 0x4000, while 0xE1E0 sends 1234 in full.
std::vector<BuildCase> AllCommandCases() {
    // Taken from the setting instead of being written out, so the 0xE100 case follows the code
    // that the command itself sends.
    const std::string lockCode = WriteLockSetting::ReleaseCode();
    // The time-out of 0xE210 grows with DATA2, read as decimal seconds, plus 2000 ms: "05" gives
    // 7000 and "10" gives 12000. An empty RES or DATA is left out of that line, but 0x0200 without
    // DATA still writes "DATA:,". The lines of 0xF010 and 0xF110 carry no CNT, although their
    // records are stamped with it like the others.
    return {
        {"KeepAlive", 0x0000, {}, {Line("CMD:0000,CNT:01,DATA:223E0C2238,")}},
        {"GetSlaveSwitch", 0x0004, {}, {Line("CMD:0004,CNT:01,")}},
        {"GetVarsion", 0x0010, {{"Unit", "1A"}}, {Line("CMD:0010,CNT:01,UNIT:1A,")}},
        {"DateTime", 0x0100, {{"DATA", "20240101123456"}}, {Line("CMD:0100,CNT:01,DATA:20240101123456,")}},
        {"CommandError", 0x0200, {{"DATA", "3010"}}, {Line("CMD:0200,CNT:01,DATA:3010,", 0)}},
        {"CommandErrorWithoutData", 0x0200, {}, {Line("CMD:0200,CNT:01,DATA:,", 0)}},
        {"ManifoldDiag", 0x1000, {}, {Line("CMD:1000,CNT:01,")}},
        {"UnitDiag", 0x1010, {{"Unit", "03"}}, {Line("CMD:1010,CNT:01,UNIT:03,")}},
        {"CHDiagSendsNoChannel", 0x1020, {{"Unit", "03"}, {"CH", "02"}}, {Line("CMD:1020,CNT:01,UNIT:03,")}},
        {"ResetLatch", 0x1100, {}, {Line("CMD:1100,CNT:01,")}},
        {"UnitOrder", 0x2000, {}, {Line("CMD:2000,CNT:01,")}},
        {"GetUnitCheckSum", 0x3000, {}, {Line("CMD:3000,CNT:01,")}},
        {"GetUnitConf", 0x3010, {{"Unit", "04"}}, {Line("CMD:3010,CNT:01,UNIT:04,")}},
        {"SetUnitConfOneLine", 0x3110, {{"Unit", "02"}, {"Pos", "0010"}, {"All", "0003"}, {"DATA", "AABBCC"}},
         {Line("CMD:3110,CNT:01,LEN:0003,POS:000F,ALL:0003,UNIT:02,DATA:AABBCC,")}},
        {"SetUnitConfPosZero", 0x3110, {{"Unit", "02"}, {"Pos", "0"}, {"All", "0001"}, {"DATA", "AA"}},
         {Line("CMD:3110,CNT:01,LEN:0001,POS:FFFFFFFF,ALL:0001,UNIT:02,DATA:AA,")}},
        {"SetUnitConfTwoLines", 0x3110, {{"Unit", "02"}, {"Pos", "0001"}, {"All", "0100"}, {"DATA", k510A + "BB"}},
         {Line("CMD:3110,CNT:01,PART:01,LEN:00FF,POS:0000,ALL:0100,PALL:02,UNIT:02,DATA:" + k510A + ",", 0),
          Line("CMD:3110,CNT:01,PART:00,LEN:0001,POS:0000,ALL:0100,PALL:02,UNIT:02,DATA:BB,", 1)}},
        {"GetLogData", 0x4000, {{"Req", "01"}, {"Pos", "0123"}}, {Line("CMD:4000,CNT:01,REQ:01,POS:0023,")}},
        {"CleaLogData", 0x4100, {}, {Line("CMD:4100,CNT:01,")}},
        {"GetManifoldForceInput", 0x5001, {}, {Line("CMD:5001,CNT:01,")}},
        {"GetManifoldForceOutput", 0x5002, {}, {Line("CMD:5002,CNT:01,")}},
        {"GetUnitForceInput", 0x5021, {{"Unit", "05"}}, {Line("CMD:5021,CNT:01,UNIT:05,")}},
        {"GetUnitForceOutput", 0x5022, {{"Unit", "05"}}, {Line("CMD:5022,CNT:01,UNIT:05,")}},
        {"SetUnitForceInputOneLine", 0x5121, {{"Unit", "01"}, {"RES", "ON"}, {"DATA", "0F"}, {"DATA2", "FF"}},
         {Line("CMD:5121,CNT:01,UNIT:01,RES:ON,DATA:0F,DATA2:FF,")}},
        {"SetUnitForceInputTwoLines", 0x5121,
         {{"Unit", "01"}, {"RES", "ON"}, {"DATA", k128A + k32A}, {"DATA2", k128F + k32F}},
         {Line("CMD:5121,CNT:01,UNIT:01,RES:ON,PART:01,PALL:02,DATA:" + k128A + ",DATA2:" + k128F + ",", 0),
          Line("CMD:5121,CNT:01,UNIT:01,PART:00,PALL:02,DATA:" + k32A + ",DATA2:" + k32F + ",", 1)}},
        {"SetUnitForceoutputOneLineWithoutRes", 0x5122, {{"Unit", "02"}, {"RES", ""}, {"DATA", "01"}, {"DATA2", "03"}},
         {Line("CMD:5122,CNT:01,UNIT:02,DATA:01,DATA2:03,")}},
        {"SetUnitForceoutputTwoLines", 0x5122,
         {{"Unit", "02"}, {"RES", "OFF"}, {"DATA", k128A + k32A}, {"DATA2", k128F + k32F}},
         {Line("CMD:5122,CNT:01,UNIT:02,RES:OFF,PART:01,PALL:02,DATA:" + k128A + ",DATA2:" + k128F + ",", 0),
          Line("CMD:5122,CNT:01,UNIT:02,PART:00,PALL:02,DATA:" + k32A + ",DATA2:" + k32F + ",", 1)}},
        {"GetPrcData", 0x6000, {}, {Line("CMD:6000,CNT:01,")}},
        {"GetCurrentUnitData", 0x6010, {{"Unit", "06"}}, {Line("CMD:6010,CNT:01,UNIT:06,")}},
        {"GetReadOnlyDatas", 0x7010, {}, {Line("CMD:7010,CNT:01,")}},
        {"QspiWriteFile", 0x9130, {{"Pos", "0105"}, {"Data", "ABCD"}}, {Line("CMD:9130,CNT:01,POS:0005,DATA:ABCD,")}},
        {"QspiOpenFile", 0x9330, {{"Pos", "000A"}}, {Line("CMD:9330,CNT:01,POS:000A,")}},
        {"QspiOpenFileKeeps8Bits", 0x9330, {{"Pos", "0110"}}, {Line("CMD:9330,CNT:01,POS:0010,")}},
        {"QspiCloseFile", 0x9430, {{"Pos", "0002"}}, {Line("CMD:9430,CNT:01,POS:0002,")}},
        {"QspiRemoveFile", 0x9530, {{"Pos", "0003"}}, {Line("CMD:9530,CNT:01,POS:0003,")}},
        {"ReleaseWriteLock", 0xE100, {}, {Line("CMD:E100,CNT:01,DATA:" + lockCode + ",", 0)}},
        {"SetNoWriteData", 0xE110, {{"DATA", "01"}}, {Line("CMD:E110,CNT:01,DATA:01,", 0)}},
        {"SetNoWriteDataEmpty", 0xE110, {{"DATA", ""}}, {Line("CMD:E110,CNT:01,", 0)}},
        {"QspiWriteDirect", 0xE1E0, {{"Pos", "1234"}, {"Data", "55"}}, {Line("CMD:E1E0,CNT:01,POS:1234,DATA:55,")}},
        {"SendAnyMail", 0xE210, {{"Unit", "03"}, {"Len", "0004"}, {"DATA", "4F4E0102"}, {"RES", "ON"}, {"DATA2", "05"}},
         {Line("CMD:E210,CNT:01,UNIT:03,LEN:0004,DATA:4F4E0102,DATA2:05,RES:ON,", 1, 7000)}},
        {"SendAnyMailTenSeconds", 0xE210, {{"Unit", "03"}, {"Len", "0"}, {"DATA", ""}, {"RES", ""}, {"DATA2", "10"}},
         {Line("CMD:E210,CNT:01,UNIT:03,LEN:0000,DATA2:10,", 1, 12000)}},
        {"ReadCURegister", 0xF010, {{"Pos", "1234"}, {"Len", "0110"}}, {Line("CMD:F010,LEN:0010,POS:1234,")}},
        {"WriteCURegister", 0xF110, {{"Pos", "0020"}, {"Len", "02"}, {"DATA", "ABCD"}},
         {Line("CMD:F110,LEN:0002,POS:0020,DATA:ABCD,")}},
        {"TestLEDPattern1", 0xF113, {{"Unit", "01"}, {"DATA", "01"}}, {Line("CMD:F113,CNT:01,UNIT:01,DATA:01,", 1, 71000)}},
        {"TestLEDPattern2", 0xF113, {{"Unit", "01"}, {"DATA", "02"}}, {Line("CMD:F113,CNT:01,UNIT:01,DATA:02,", 1, 3000)}},
        {"TestLEDPattern3", 0xF113, {{"Unit", "01"}, {"DATA", "03"}}, {Line("CMD:F113,CNT:01,UNIT:01,DATA:03,", 1, 11000)}},
        {"TestLEDOtherPattern", 0xF113, {{"Unit", "01"}, {"DATA", "04"}}, {Line("CMD:F113,CNT:01,UNIT:01,DATA:04,", 1, 0)}},
    };
}

TEST_F(CommandBuildTest, EveryCommandCodeGivesItsLinesReplyCountAndTimeout) {
    for (const BuildCase& c : AllCommandCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<SendCmdInfo> lines = Build(c.code, c.params);
        // Stops this test on a wrong count, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(std::string(lines[i].szLine), c.lines[i].text);
            EXPECT_EQ(lines[i].nRemainReplies, c.lines[i].replies);
            EXPECT_EQ(lines[i].dwTimeoutMs, c.lines[i].timeoutMs);
            // A newly built line has not been sent again yet, so its resend count starts at 0.
            EXPECT_EQ(lines[i].byResendCount, 0);
        }
        // The first line and the last, which awaits the reply, are stamped with the request's code
        // and CNT; the lines between them are not.
        EXPECT_EQ(lines.front().wCmdCode, c.code);
        EXPECT_EQ(lines.front().byCnt, 1);
        EXPECT_EQ(lines.back().wCmdCode, c.code);
        EXPECT_EQ(lines.back().byCnt, 1);
        // Starts behind the first line and ends before the last, so the body runs only for
        // requests of three or more lines.
        for (size_t i = 1; i + 1 < lines.size(); ++i) {
            EXPECT_EQ(lines[i].wCmdCode, 0);
            EXPECT_EQ(lines[i].byCnt, 0);
        }
    }
}

TEST_F(CommandBuildTest, UnitOrderGivesTheReferenceLineByteForByte) {
    const std::vector<SendCmdInfo> lines = Build(0x2000, {});
    ASSERT_EQ(lines.size(), 1u);
    // The checksum is spelled out here, so this line is checked without the help of WithSum.
    EXPECT_STREQ(lines[0].szLine, "CMD:2000,CNT:01,SUM:A8\r\n");
}

TEST_F(CommandBuildTest, MissingOrMisspelledParameterIsRefused) {
    // Keys are matched with their case: 0x9130 wants "Data" where 0x0100 wants "DATA". CH is
    // required for 0x1020 although its line never carries it. A value of 2030 characters is
    // refused for the length of the line, since the 30 characters around it make 2060.
    const struct {
        const char* name;
        uint16_t code;
        CmdParamMap params;
    } cases[] = {
        {"GetVarsion without Unit", 0x0010, {}},
        {"unit key in wrong case", 0x0010, {{"UNIT", "01"}}},
        {"CHDiag without CH", 0x1020, {{"Unit", "01"}}},
        {"DateTime without DATA", 0x0100, {{"Data", "2024"}}},
        {"SetUnitConf without All", 0x3110, {{"Unit", "01"}, {"Pos", "1"}, {"DATA", "AA"}}},
        {"GetLogData without Pos", 0x4000, {{"Req", "01"}}},
        {"SetUnitForceInput without RES", 0x5121, {{"Unit", "01"}, {"DATA", "00"}, {"DATA2", "00"}}},
        {"QspiWriteFile reads Data, not DATA", 0x9130, {{"Pos", "01"}, {"DATA", "AA"}}},
        {"QspiWriteDirect without parameters", 0xE1E0, {}},
        {"SendAnyMail without DATA2", 0xE210, {{"Unit", "01"}, {"Len", "0"}, {"DATA", ""}, {"RES", ""}}},
        {"ReadCURegister without Len", 0xF010, {{"Pos", "0"}}},
        {"WriteCURegister without DATA", 0xF110, {{"Pos", "0"}, {"Len", "0"}}},
        {"TestLED without DATA", 0xF113, {{"Unit", "01"}}},
        {"value longer than a set holds", 0x0100, {{"DATA", std::string(2049, '1')}}},
        {"line longer than 2048 characters", 0x0100, {{"DATA", std::string(2030, '1')}}},
        {"code without a command", 0x5201, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMakeCmdMng maker;
        SendCmdInfo record;
        // Keeps whatever a refusal writes to stderr out of the test output; the captured text is
        // dropped unread.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(maker.MakeAndReserveCmd(c.code, c.params, record, SendQueuePosition::Back));
        testing::internal::GetCapturedStderr();
        // A refused request must leave nothing behind that could still be sent.
        EXPECT_EQ(maker.GetReservedCount(), 0u);
    }
}

TEST_F(CommandBuildTest, LongestLineIsWrittenAndOneMoreCharacterRefused) {
    // "CMD:0100,CNT:01,DATA:" + value + "," + "SUM:xx\r\n" is 30 characters besides the value.
    CMakeCmdMng maker;
    SendCmdInfo record;
    ASSERT_TRUE(maker.MakeCmd(0x0100, {{"DATA", std::string(2018, '1')}}, record));
    EXPECT_EQ(std::string(record.szLine).size(), 2048u);
    testing::internal::CaptureStderr();
    // One character more makes a line of 2049, and the build reports false instead of cutting the
    // value.
    EXPECT_FALSE(maker.MakeCmd(0x0100, {{"DATA", std::string(2019, '1')}}, record));
    testing::internal::GetCapturedStderr();
}

TEST_F(CommandBuildTest, RefusedBuildLeavesNoSetForTheNextBuild) {
    CMakeCmdMng maker;
    SendCmdInfo record;
    testing::internal::CaptureStderr();
    // Both builds fail on a value that is too long, after the maker has begun its work. Sets left
    // over from them would show up in the two lines compared below.
    EXPECT_FALSE(maker.MakeCmd(0x0100, {{"DATA", std::string(2030, '1')}}, record));
    EXPECT_FALSE(maker.MakeCmd(0x3110, {{"Unit", "01"}, {"Pos", "1"}, {"All", "1"}, {"DATA", std::string(2049, 'A')}}, record));
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(maker.MakeCmd(0x0100, {{"DATA", "1"}}, record));
    // CNT is 03 because the two refused builds used up 01 and 02; a refusal does not give its
    // number back.
    EXPECT_EQ(std::string(record.szLine), WithSum("CMD:0100,CNT:03,DATA:1,"));
    ASSERT_TRUE(maker.MakeCmd(0x3110, {{"Unit", "01"}, {"Pos", "1"}, {"All", "1"}, {"DATA", "AA"}}, record));
    EXPECT_EQ(std::string(record.szLine), WithSum("CMD:3110,CNT:04,LEN:0001,POS:0000,ALL:0001,UNIT:01,DATA:AA,"));
}

TEST_F(CommandBuildTest, SecondBuildOfACommandCarriesNothingOfTheFirst) {
    CMakeCmdMng maker;
    SendCmdInfo first;
    SendCmdInfo second;
    ASSERT_TRUE(maker.MakeCmd(0x3010, {{"Unit", "01"}}, first));
    ASSERT_TRUE(maker.MakeCmd(0x3010, {{"Unit", "02"}}, second));
    // The first record is read only after the second build, so it must hold its own text and not a
    // view of the command's latest line.
    EXPECT_EQ(std::string(first.szLine), WithSum("CMD:3010,CNT:01,UNIT:01,"));
    EXPECT_EQ(std::string(second.szLine), WithSum("CMD:3010,CNT:02,UNIT:02,"));
}

TEST_F(CommandBuildTest, ReplyExpectationOfTheLastBuildStaysWithTheCommand) {
    CMakeCmdMng maker;
    SendCmdInfo record;
    ASSERT_TRUE(maker.MakeCmd(0xF113, {{"Unit", "01"}, {"DATA", "01"}}, record));
    EXPECT_EQ(record.dwTimeoutMs, 71000u);
    // The time-out depends on DATA and has to be set again at each build: the 71000 ms of pattern
    // 01 must not remain for pattern 03.
    ASSERT_TRUE(maker.MakeCmd(0xF113, {{"Unit", "01"}, {"DATA", "03"}}, record));
    EXPECT_EQ(record.dwTimeoutMs, 11000u);
    // Other commands keep their own expectation.
    ASSERT_TRUE(maker.MakeCmd(0x2000, {}, record));
    EXPECT_EQ(record.dwTimeoutMs, 3000u);
    EXPECT_EQ(record.nRemainReplies, 1);
}

TEST_F(CommandBuildTest, KeepAliveCarriesCalendarDaysSince2000AndLocalTime) {
    // The data is four hex digits of days since 1 January 2000, then two each for hour, minute and
    // second. For 1 January 2024 that is 24 * 365 + 6 leap days = 8766, hex 223E, and 12:34:56
    // gives 0C2238. Days are counted by the calendar: dividing elapsed seconds by 86400 could slip
    // by one around the days of 23 or 25 hours.
    const struct {
        platform::LocalTime time;
        const char* data;
    } cases[] = {
        {At(2000, 1, 1, 0, 0, 0), "0000000000"},
        {At(2000, 3, 1, 0, 0, 0), "003C000000"},     // 2000 is a leap year: 31 + 29 days
        {At(2024, 1, 1, 12, 34, 56), "223E0C2238"},
        {At(2024, 3, 31, 0, 0, 0), "2298000000"},    // a 23-hour day in many time zones
        {At(2024, 3, 31, 23, 59, 59), "2298173B3B"},
        {At(2024, 10, 27, 23, 59, 59), "236A173B3B"},  // a 25-hour day in many time zones
        {At(2024, 10, 28, 0, 0, 0), "236B000000"},
        {At(2100, 3, 1, 0, 0, 0), "8EE8000000"},     // 2100 is no leap year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        // Replaces the time from SetUp for this case; TearDown ends the faking for all of them.
        platform::Clock::SetFakeLocalTime(c.time);
        const std::vector<SendCmdInfo> lines = Build(0x0000, {});
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(std::string(lines[0].szLine), WithSum(std::string("CMD:0000,CNT:01,DATA:") + c.data + ","));
    }
}

TEST_F(CommandBuildTest, SetUnitConfSplitsAt255Bytes) {
    // 600 characters are 300 bytes, hex 012C. The first line takes 255 bytes (LEN 00FF, 510
    // characters) and the second the remaining 45 (LEN 002D, 90 characters). POS is 000F on both
    // lines, as it gives the start of the whole write and does not move on with the parts.
    const std::string data300(600, '7');
    const struct {
        const char* name;
        std::string all;
        std::string data;
        std::vector<std::string> lines;
    } cases[] = {
        {"255 bytes fit one line", "00FF", std::string(510, '1'),
         {WithSum("CMD:3110,CNT:01,LEN:00FF,POS:000F,ALL:00FF,UNIT:03,DATA:" + std::string(510, '1') + ",")}},
        {"300 bytes take two", "012C", data300,
         {WithSum("CMD:3110,CNT:01,PART:01,LEN:00FF,POS:000F,ALL:012C,PALL:02,UNIT:03,DATA:" + data300.substr(0, 510) + ","),
          WithSum("CMD:3110,CNT:01,PART:00,LEN:002D,POS:000F,ALL:012C,PALL:02,UNIT:03,DATA:" + data300.substr(510) + ",")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SendCmdInfo> lines =
            Build(0x3110, {{"Unit", "03"}, {"Pos", "0010"}, {"All", c.all}, {"DATA", c.data}});
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(std::string(lines[i].szLine), c.lines[i]);
    }
}

TEST_F(CommandBuildTest, SetUnitConfOf256BytesGivesTwoLinesSharingOneCnt) {
    CMakeCmdMng maker;
    SendCmdInfo warmUp;
    // Uses up CNT 01 to 06 without queuing anything, so the split write gets 07. Both of its lines
    // must show 07, as the number belongs to the request and not to the line.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(maker.MakeCmd(0x2000, {}, warmUp));
    SendCmdInfo record;
    ASSERT_TRUE(maker.MakeAndReserveCmd(
        0x3110, {{"Unit", "02"}, {"Pos", "0001"}, {"All", "0100"}, {"DATA", std::string(512, 'C')}}, record,
        SendQueuePosition::Front));
    ASSERT_EQ(maker.GetReservedCount(), 2u);
    // PART:01 comes out before PART:00 although the request was put at the front of the queue, so
    // queuing at the front must not reverse the parts.
    const std::string first = maker.TakeNext().szLine;
    const std::string second = maker.TakeNext().szLine;
    EXPECT_EQ(first, WithSum("CMD:3110,CNT:07,PART:01,LEN:00FF,POS:0000,ALL:0100,PALL:02,UNIT:02,DATA:" +
                             std::string(510, 'C') + ","));
    EXPECT_EQ(second, WithSum("CMD:3110,CNT:07,PART:00,LEN:0001,POS:0000,ALL:0100,PALL:02,UNIT:02,DATA:CC,"));
}

TEST_F(CommandBuildTest, SetUnitConfNeedingMoreThan255LinesIsRefused) {
    CMakeCmdMng maker;
    SendCmdInfo record;
    testing::internal::CaptureStderr();
    // FF01 is 65281 bytes, or 0x1FE02 characters. At 255 bytes a line that takes 256 full lines
    // and one for the last byte, 257 in all, which is more than the two hex digits of PART and
    // PALL can count.
    EXPECT_FALSE(maker.MakeCmd(0x3110, {{"Unit", "01"}, {"Pos", "1"}, {"All", "FF01"}, {"DATA", std::string(0x1FE02, 'A')}},
                               record));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(maker.GetReservedCount(), 0u);
}

TEST_F(CommandBuildTest, ForceWritesSplitAt128CharactersWithResOnTheFirstLineOnly) {
    const std::string values(384, 'A');
    const std::string masks(384, 'F');
    for (const uint16_t code : {uint16_t{0x5121}, uint16_t{0x5122}}) {
        SCOPED_TRACE(code);
        const std::string cmd = code == 0x5121 ? "5121" : "5122";
        // 128 characters just fit one line, 160 and 192 leave a shorter and an equal-sided
        // remainder of 32 and 64, and 384 fills three lines exactly, with no empty fourth.
        const struct {
            size_t characters;
            size_t lines;
        } sizes[] = {{128, 1}, {160, 2}, {192, 2}, {384, 3}};
        for (const auto& size : sizes) {
            SCOPED_TRACE(size.characters);
            const std::vector<SendCmdInfo> lines =
                Build(code, {{"Unit", "04"},
                             {"RES", "ON"},
                             {"DATA", values.substr(0, size.characters)},
                             {"DATA2", masks.substr(0, size.characters)}});
            ASSERT_EQ(lines.size(), size.lines);
            // A write that fits one line has neither PART nor PALL, so it is compared in its own
            // form.
            if (size.lines == 1) {
                EXPECT_EQ(std::string(lines[0].szLine),
                          WithSum("CMD:" + cmd + ",CNT:01,UNIT:04,RES:ON,DATA:" + values.substr(0, size.characters) +
                                  ",DATA2:" + masks.substr(0, size.characters) + ","));
                continue;
            }
            size_t done = 0;
            for (size_t i = 0; i < lines.size(); ++i) {
                // The same offset and length cut both values and masks, which keeps each mask
                // beside the value it belongs to; the last piece may be shorter than 128.
                const size_t piece = std::min<size_t>(128, size.characters - done);
                char counters[32];
                // PART is the number of lines still to come: with three lines it runs 02, 01, 00
                // while PALL stays 03.
                std::snprintf(counters, sizeof counters, "PART:%02zX,PALL:%02zX,", lines.size() - 1 - i, lines.size());
                const std::string res = i == 0 ? "RES:ON," : "";
                EXPECT_EQ(std::string(lines[i].szLine),
                          WithSum("CMD:" + cmd + ",CNT:01,UNIT:04," + res + counters + "DATA:" + values.substr(done, piece) +
                                  ",DATA2:" + masks.substr(done, piece) + ","));
                done += piece;
            }
        }
    }
}

TEST_F(CommandBuildTest, ForceWriteWithValuesAndMasksOfUnequalLengthOverSeveralLinesIsRefused) {
    CMakeCmdMng maker;
    SendCmdInfo record;
    testing::internal::CaptureStderr();
    // The 128 characters of values would fit one line while the 256 of masks need two, so the
    // second line would have masks without values.
    EXPECT_FALSE(maker.MakeCmd(0x5121, {{"Unit", "01"}, {"RES", ""}, {"DATA", std::string(128, 'A')}, {"DATA2", std::string(256, 'F')}},
                               record));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(maker.GetReservedCount(), 0u);
}

TEST_F(CommandBuildTest, SingleLineBuildAfterAMultiLineBuildIsAPlainLine) {
    CMakeCmdMng maker;
    SendCmdInfo record;
    ASSERT_TRUE(maker.MakeAndReserveCmd(
        0x5121, {{"Unit", "01"}, {"RES", ""}, {"DATA", std::string(160, 'A')}, {"DATA2", std::string(160, 'F')}}, record,
        SendQueuePosition::Front));
    // Empties the queue of the two lines but does not restart CNT, which is why the next build
    // gets 02.
    maker.ClearQueues();
    // The maker has just built a split write, so PART, PALL or a reply count of 0 left from it
    // would show here. The empty RES is simply not written.
    ASSERT_TRUE(maker.MakeCmd(0x5121, {{"Unit", "01"}, {"RES", ""}, {"DATA", "AA"}, {"DATA2", "FF"}}, record));
    EXPECT_EQ(std::string(record.szLine), WithSum("CMD:5121,CNT:02,UNIT:01,DATA:AA,DATA2:FF,"));
    EXPECT_EQ(record.nRemainReplies, 1);
    // MakeCmd hands the line over in the record only, so the queue stays as empty as ClearQueues
    // left it.
    EXPECT_EQ(maker.GetReservedCount(), 0u);
}

}  // namespace

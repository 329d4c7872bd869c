/*
 * Checks how each command turns the hub's member map into request parameters. MakeParam reads
 * numbers as hex text, cuts them to their field width and stores them under the lower-case names
 * used in the request. It works as all or nothing: a missing or overlong member returns false and
 * leaves the stored parameters alone. Descriptors are reused between requests, so the tests also
 * look for values left over from an earlier call. The keep-alive tests set a fake clock, because
 * that command takes its data from the current time.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "WebApiFixtures.h"
#include "comm/webapi/CmdInfo_GetLogData.h"
#include "comm/webapi/CmdInfo_GetVarsion.h"
#include "comm/webapi/CmdInfo_KeepAlive.h"
#include "comm/webapi/CmdInfo_SendAnyMail.h"
#include "comm/webapi/CmdInfo_SetUnitConf.h"
#include "comm/webapi/CmdInfo_SetUnitForceInput.h"
#include "platform/Clock.h"

using namespace webapi_test;

namespace {

CommandInfo::ParamMap ParamsOf(const CommandInfo& info) {
    CommandInfo::ParamMap params;
    info.GetTemplateAndParams(params);
    return params;
}

// A missing key gives a marker text instead of an exception, so the comparison fails with a
// readable message.
std::string ParamOf(const CommandInfo& info, const std::string& key) {
    const CommandInfo::ParamMap params = ParamsOf(info);
    const auto found = params.find(key);
    return found == params.end() ? "<missing>" : found->second;
}

}  // namespace

// Hex parsing stops at the first character that does not fit, so "12zz" gives 12 and "zz" gives 0.
// The low byte is kept: 0x100 becomes 00 and -1 becomes FF.
TEST(MakeParamTest, UnitKeepsOnlyItsLowByte) {
    const struct {
        const char* unit;
        const char* sent;
    } cases[] = {{"1F", "1F"}, {"100", "00"},  {"zz", "00"}, {"0x0A", "0A"},
                 {" 7", "07"}, {"12zz", "12"}, {"-1", "FF"}};
    CmdInfo_GetVarsion version(0x0010);
    for (const auto& c : cases) {
        ASSERT_TRUE(version.MakeParam({{"Unit", c.unit}})) << c.unit;
        EXPECT_EQ(ParamOf(version, "unit"), c.sent) << c.unit;
    }
}

// 01FF loses its high byte and is then padded to 00FF, while Req goes out as it came.
TEST(MakeParamTest, LogPositionKeepsOnlyItsLowByteInFourDigits) {
    CmdInfo_GetLogData log(0x4000);
    ASSERT_TRUE(log.MakeParam({{"Req", "20"}, {"Pos", "01FF"}}));
    EXPECT_EQ(ParamsOf(log), (CommandInfo::ParamMap{{"pos", "00FF"}, {"req", "20"}}));
}

// The hub counts positions from one and the request from zero, so 0001 is sent as 0000.
TEST(MakeParamTest, SettingsWriteCountsPositionsFromZero) {
    CmdInfo_SetUnitConf write(0x3110);
    ASSERT_TRUE(write.MakeParam({{"Unit", "01"}, {"Pos", "0001"}, {"All", "0010"}, {"DATA", "AB"}}));
    EXPECT_EQ(ParamsOf(write),
              (CommandInfo::ParamMap{{"data", "AB"}, {"len", "0010"}, {"pos", "0000"}, {"unit", "01"}}));
    // A position of 0 goes out as -1 in 32 bits, as the station has always been sent it.
    ASSERT_TRUE(write.MakeParam({{"Unit", "01"}, {"Pos", "0000"}, {"All", "0010"}, {"DATA", "AB"}}));
    EXPECT_EQ(ParamOf(write, "pos"), "FFFFFFFF");
    // The position is cut to 16 bits before one is subtracted: 10080 becomes 0080 and then 007F.
    // Cutting after the subtraction would turn the position 0 above into FFFF instead of FFFFFFFF.
    ASSERT_TRUE(write.MakeParam({{"Unit", "01"}, {"Pos", "10080"}, {"All", "1FFFF"}, {"DATA", "AB"}}));
    EXPECT_EQ(ParamOf(write, "pos"), "007F");
    EXPECT_EQ(ParamOf(write, "len"), "FFFF");
}

// Lists the members that must be present for each command that takes parameters. Each is removed
// in turn after a complete call has set a known state, and that state must survive the refusal.
TEST(MakeParamTest, MissingMemberRefusesAndKeepsThePreviousParameters) {
    const CommandTable table = MakeCommandTable();
    const struct {
        uint16_t code;
        CmdParamMap complete;
    } cases[] = {
        {0x0010, {{"Unit", "01"}}},
        {0x0100, {{"DATA", "180301130509"}}},
        {0x3010, {{"Unit", "01"}}},
        {0x3110, {{"Unit", "01"}, {"Pos", "1"}, {"All", "2"}, {"DATA", "ABCD"}}},
        {0x4000, {{"Req", "05"}, {"Pos", "00"}}},
        {0x5121, {{"Unit", "01"}, {"RES", "ON"}, {"DATA", "01"}, {"DATA2", "01"}}},
        {0x5122, {{"Unit", "01"}, {"RES", "ON"}, {"DATA", "01"}, {"DATA2", "01"}}},
        {0xE210, {{"Unit", "01"}, {"Len", "6"}, {"DATA", "495301"}, {"RES", "ON"}, {"DATA2", "00"}}},
    };
    for (const auto& c : cases) {
        CommandInfo& info = *table.at(c.code);
        ASSERT_TRUE(info.MakeParam(c.complete)) << std::hex << c.code;
        const CommandInfo::ParamMap before = ParamsOf(info);
        for (const auto& [member, value] : c.complete) {
            CmdParamMap lacking = c.complete;
            lacking.erase(member);
            // Every other member changed, so a partial write would show.
            for (auto& [otherMember, otherValue] : lacking) otherValue.assign(1, '7');
            EXPECT_FALSE(info.MakeParam(lacking)) << std::hex << c.code << " without " << member;
            EXPECT_EQ(ParamsOf(info), before) << std::hex << c.code << " without " << member;
        }
    }
}

// Only the exact spelling "Unit" counts; neither upper nor lower case stands in for it.
TEST(MakeParamTest, MemberNamesAreCaseSensitive) {
    CmdInfo_GetVarsion version(0x0010);
    EXPECT_FALSE(version.MakeParam({{"UNIT", "01"}, {"unit", "01"}}));
}

// With nothing to send, these commands go out as a GET with an empty body.
TEST(MakeParamTest, CommandsWithoutParametersSucceedOnAnEmptyMap) {
    const CommandTable table = MakeCommandTable();
    for (const uint16_t code :
         {0x0004, 0x1000, 0x1100, 0x2000, 0x3000, 0x4100, 0x5201, 0x5202, 0x6000, 0x7010}) {
        CommandInfo& info = *table.at(code);
        ASSERT_TRUE(info.MakeParam({})) << std::hex << code;
        EXPECT_TRUE(ParamsOf(info).empty());
        EXPECT_EQ(RequestOf(info).method, "GET");
        EXPECT_EQ(RequestOf(info).body, "");
    }
}

// Both calls use the same object, so anything kept from the first request would show in the map.
TEST(MakeParamTest, SecondRequestReplacesEveryValueOfTheFirst) {
    CmdInfo_SetUnitForceInput force(0x5121);
    ASSERT_TRUE(force.MakeParam({{"Unit", "01"}, {"RES", "ON"}, {"DATA", "0F"}, {"DATA2", "F0"}}));
    ASSERT_TRUE(force.MakeParam({{"Unit", "02"}, {"RES", "OFF"}, {"DATA", "01"}, {"DATA2", "10"}}));
    EXPECT_EQ(ParamsOf(force),
              (CommandInfo::ParamMap{{"data", "01"}, {"data2", "10"}, {"res", "OFF"}, {"unit", "02"}}));
}

// On a fresh descriptor a refused call must leave the map empty, not half filled with the members
// that were present.
TEST(MakeParamTest, MailWithoutData2FailsAlthoughItOnlyGoesIntoTheBody) {
    CmdInfo_SendAnyMail mail(0xE210);
    EXPECT_FALSE(mail.MakeParam({{"Unit", "01"}, {"Len", "6"}, {"DATA", "495301"}, {"RES", "ON"}}));
    EXPECT_TRUE(ParamsOf(mail).empty());
}

TEST(MakeParamTest, TextLongerThanAParameterHoldsIsRefused) {
    CmdInfo_SetUnitConf write(0x3110);
    const std::string fits(CommandInfo::kMaxParamLength, 'A');
    ASSERT_TRUE(write.MakeParam({{"Unit", "01"}, {"Pos", "1"}, {"All", "800"}, {"DATA", fits}}));
    EXPECT_EQ(ParamOf(write, "data"), fits);
    // Unit 02 is valid by itself, but the overlong DATA refuses the whole call, so unit stays 01
    // as well.
    EXPECT_FALSE(write.MakeParam({{"Unit", "02"}, {"Pos", "1"}, {"All", "800"}, {"DATA", fits + "B"}}));
    EXPECT_EQ(ParamOf(write, "data"), fits);
    EXPECT_EQ(ParamOf(write, "unit"), "01");
}

// Restores the real clock after each test, since the fake time is global and would leak into
// others.
class KeepAliveDateTest : public ::testing::Test {
protected:
    void TearDown() override { platform::Clock::UseSystemClock(); }
    // A new descriptor for each call ensures the text comes from this time and not from an earlier
    // one.
    static std::string DateTextAt(int year, int month, int day, int hour, int minute, int second) {
        platform::LocalTime time;
        time.year = year;
        time.month = month;
        time.day = day;
        time.hour = hour;
        time.minute = minute;
        time.second = second;
        platform::Clock::SetFakeLocalTime(time);
        CmdInfo_KeepAlive keepAlive(0x0000);
        EXPECT_TRUE(keepAlive.MakeParam({}));
        return ParamOf(keepAlive, "data");
    }
};

// The text is four hex digits of days, then two each for hour, minute and second. 2024-03-01 is
// 8766 days for 24 years plus 60 for January and February, 8826 or 227A, and 13:05:09 is 0D0509.
// 2000-01-01 itself is day 0.
TEST_F(KeepAliveDateTest, CarriesDaysSince2000AndTheTimeInHex) {
    EXPECT_EQ(DateTextAt(2024, 3, 1, 13, 5, 9), "227A0D0509");
    EXPECT_EQ(DateTextAt(2000, 1, 1, 0, 0, 0), "0000000000");
    EXPECT_EQ(DateTextAt(2000, 1, 1, 23, 59, 59), "0000173B3B");
}

// Midnight in summer lies an hour less than whole days after midnight of 2000-01-01 in winter:
// counting seconds would come out one day short. The days are calendar days.
TEST_F(KeepAliveDateTest, SummerTimeDayCountsWhole) {
    // 8766 days plus 196 within the year make 8962, which is 2302; one day short would read 2301.
    EXPECT_EQ(DateTextAt(2024, 7, 15, 0, 0, 5), "2302000005");
}

// Without the cut the count would be 10000, a fifth digit that shifts the time fields behind it.
TEST_F(KeepAliveDateTest, DayCountKeepsItsLow16Bits) {
    // 2179-06-07 is 65536 days after 2000-01-01.
    EXPECT_EQ(DateTextAt(2179, 6, 7, 1, 2, 3), "0000010203");
}

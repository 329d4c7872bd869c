/*
 * Checks how CMakeCmd turns member and value sets into station lines: the checksum, the 2048
 * character limit and the splitting of one list into several lines. BuildLine writes all its sets
 * as one line, while BuildLines ends a line at each END set. Both return an optional, which is
 * empty when a line would be too long.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/serial/commands/CMakeCmd.h"
#include "comm/serial/MemValSet.h"

namespace {

// Uses EXPECT because gtest's ASSERT macros need a function returning void; a refused value fails
// the test, but the set is still returned.
MemValSet Set(const std::string& member, const std::string& value) {
    MemValSet set;
    EXPECT_TRUE(set.SetMemVal(member, value));
    return set;
}

TEST(CMakeCmdLineTest, CalcSumIsByteSumModulo256) {
    EXPECT_EQ(CMakeCmd::CalcSum(""), 0);
    // The character '2' is 50, so two of them give 100.
    EXPECT_EQ(CMakeCmd::CalcSum("22"), 100);
    EXPECT_EQ(CMakeCmd::CalcSum(std::string(2, '\x80')), 0);  // wraps, bytes read unsigned
    EXPECT_EQ(CMakeCmd::CalcSum("\xFF\x02"), 1);
}

TEST(CMakeCmdLineTest, WritesTheReferenceLinesByteForByte) {
    // The sum covers the text up to and including the comma before SUM. For "CMD:2000,CNT:01," the
    // bytes add up to 936, and 936 modulo 256 is 168, hex A8. The last case shows that a colon
    // inside a value is written as it is and that an empty value keeps its member name.
    const struct {
        std::vector<MemValSet> sets;
        const char* expected;
    } cases[] = {
        {{Set("CMD", "2000"), Set("CNT", "01")}, "CMD:2000,CNT:01,SUM:A8\r\n"},
        {{Set("CMD", "0010"), Set("CNT", "05"), Set("UNIT", "01")}, "CMD:0010,CNT:05,UNIT:01,SUM:B2\r\n"},
        {{Set("CMD", "0000"), Set("CNT", "0A"), Set("DATA", "12:34"), Set("RES", "")},
         "CMD:0000,CNT:0A,DATA:12:34,RES:,SUM:8A\r\n"},
    };
    for (const auto& c : cases) {
        const auto line = CMakeCmd::BuildLine(c.sets);
        ASSERT_TRUE(line.has_value()) << c.expected;
        EXPECT_EQ(*line, c.expected);
    }
}

TEST(CMakeCmdLineTest, LineOf2048CharactersIsWrittenAnd2049Refused) {
    // "CMD:2000," + "CNT:01," + "DATA:" + data + "," + "SUM:xx\r\n" is 30 characters besides the data.
    const auto fitting = CMakeCmd::BuildLine({Set("CMD", "2000"), Set("CNT", "01"), Set("DATA", std::string(2018, '5'))});
    ASSERT_TRUE(fitting.has_value());
    EXPECT_EQ(fitting->size(), 2048u);
    EXPECT_EQ(fitting->substr(fitting->size() - 2), "\r\n");

    // 2019 and 30 make 2049: the limit counts the checksum and CR LF too.
    const auto overlong = CMakeCmd::BuildLine({Set("CMD", "2000"), Set("CNT", "01"), Set("DATA", std::string(2019, '5'))});
    EXPECT_FALSE(overlong.has_value());
}

TEST(CMakeCmdLineTest, EndGroupsGiveOneCompleteLineEachWithoutEndText) {
    // The third group has no END behind it, so two lines come back from three groups.
    const auto lines = CMakeCmd::BuildLines({Set("CMD", "3110"), Set("CNT", "01"), Set("DATA", "AB"), Set("END", ""),
                                             Set("CMD", "3110"), Set("CNT", "02"), Set("DATA", "CD"), Set("END", ""),
                                             Set("CMD", "3110"), Set("CNT", "03")});
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 2u);
    const std::string firstBody = "CMD:3110,CNT:01,DATA:AB,";
    const std::string secondBody = "CMD:3110,CNT:02,DATA:CD,";
    char sum[8];
    std::snprintf(sum, sizeof(sum), "%02X", CMakeCmd::CalcSum(firstBody));
    EXPECT_EQ((*lines)[0], firstBody + "SUM:" + sum + "\r\n");
    std::snprintf(sum, sizeof(sum), "%02X", CMakeCmd::CalcSum(secondBody));
    EXPECT_EQ((*lines)[1], secondBody + "SUM:" + sum + "\r\n");
    for (const auto& line : *lines) EXPECT_EQ(line.find("END"), std::string::npos) << line;
}

TEST(CMakeCmdLineTest, EndGroupsMatchSingleLinesOfTheSameSets) {
    const std::vector<MemValSet> first = {Set("CMD", "5121"), Set("CNT", "01"), Set("UNIT", "02"), Set("DATA", "FF")};
    const std::vector<MemValSet> second = {Set("CMD", "5121"), Set("CNT", "02"), Set("UNIT", "02"), Set("DATA2", "00")};
    // Only the END sets separate the two groups, so any member carried from the first line into
    // the second would break the comparison with BuildLine.
    std::vector<MemValSet> grouped = first;
    grouped.push_back(Set("END", ""));
    grouped.insert(grouped.end(), second.begin(), second.end());
    grouped.push_back(Set("END", ""));

    const auto lines = CMakeCmd::BuildLines(grouped);
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0], CMakeCmd::BuildLine(first).value());
    EXPECT_EQ((*lines)[1], CMakeCmd::BuildLine(second).value());
}

TEST(CMakeCmdLineTest, OneOverlongGroupRefusesTheWholeRequest) {
    // The first group would fit alone, yet the result is empty as a whole, so a caller never gets
    // part of a request.
    const auto lines = CMakeCmd::BuildLines({Set("CMD", "3110"), Set("CNT", "01"), Set("DATA", "AB"), Set("END", ""),
                                             Set("CMD", "3110"), Set("CNT", "02"),
                                             Set("DATA", std::string(2019, '5')), Set("END", "")});
    EXPECT_FALSE(lines.has_value());

    const auto fitting = CMakeCmd::BuildLines({Set("CMD", "2000"), Set("CNT", "01"),
                                               Set("DATA", std::string(2018, '5')), Set("END", "")});
    ASSERT_TRUE(fitting.has_value());
    ASSERT_EQ(fitting->size(), 1u);
    EXPECT_EQ((*fitting)[0].size(), 2048u);
}

TEST(CMakeCmdLineTest, SetsWithoutClosingEndAreNotWritten) {
    // This is no refusal: the optional holds an empty vector, so has_value() alone does not tell a
    // caller that there is a line to send.
    const auto lines = CMakeCmd::BuildLines({Set("CMD", "2000"), Set("CNT", "01")});
    ASSERT_TRUE(lines.has_value());
    EXPECT_TRUE(lines->empty());
}

}  // namespace

/*
 * Checks the text form of a line both ways: Build joins the members and appends the checksum and
 * CR LF, while Parse takes a line without its CR LF and gives back the members or a reason for
 * refusing it.
 */
#include <gtest/gtest.h>

#include "sim/LineCodec.h"

namespace ksvsim {
namespace {

TEST(LineCodecTest, BuildsLinesWithByteSumAndCrLf) {
    // The sum runs over the bytes before SUM, the comma included, modulo 256: here 936 - 768 =
    // 168, or A8.
    EXPECT_EQ(LineCodec::Build({{"CMD", "2000"}, {"CNT", "01"}}), "CMD:2000,CNT:01,SUM:A8\r\n");
    EXPECT_EQ(LineCodec::Build({{"CMD", "0010"}, {"CNT", "05"}, {"UNIT", "01"}}), "CMD:0010,CNT:05,UNIT:01,SUM:B2\r\n");
    EXPECT_EQ(LineCodec::Build({{"CMD", "0004"}, {"CNT", "01"}}), "CMD:0004,CNT:01,SUM:AA\r\n");
}

TEST(LineCodecTest, ParsesWhatItBuildsAndTakesLowerCaseChecksumDigits) {
    // A colon inside a value and an empty value must both survive the round trip.
    const MemberList members{{"CMD", "0010"}, {"CNT", "05"}, {"UNIT", "01"}, {"DATA", "12:34"}, {"RES", ""}};
    const std::string line = LineCodec::Build(members);
    std::string error;
    const auto parsed = LineCodec::Parse(line.substr(0, line.size() - 2), error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, members);
    EXPECT_TRUE(LineCodec::Parse("CMD:2000,CNT:01,SUM:a8", error)) << error;
}

struct RefusedLine {
    const char* line;
    const char* reason;
};

void PrintTo(const RefusedLine& refused, std::ostream* out) { *out << refused.line; }

class LineCodecRefusalTest : public testing::TestWithParam<RefusedLine> {};

TEST_P(LineCodecRefusalTest, RefusesWithReason) {
    std::string error;
    EXPECT_FALSE(LineCodec::Parse(GetParam().line, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The last two lines carry correct checksums, 6E and 28, so only the missing name can be the
// reason for refusing them.
INSTANTIATE_TEST_SUITE_P(Lines, LineCodecRefusalTest,
                         testing::Values(RefusedLine{"CMD:2000,CNT:01,SUM:A9", "checksum differs"},
                                         RefusedLine{"CMD:2000,CNT:01,SUM:XY", "checksum differs"},
                                         RefusedLine{"CMD:2000,CNT:01", "no SUM"},
                                         RefusedLine{"CMD:2000,CNT01,SUM:6E", "without a member name"},
                                         RefusedLine{"CMD:2000,,SUM:28", "without a member name"}));

}  // namespace
}  // namespace ksvsim

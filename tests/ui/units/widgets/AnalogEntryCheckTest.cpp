/*
 * Tests the entry check and the user limit check on their own, without a dialog or hub. Each table
 * row passes a text, a mode and a channel's format and range to CheckAnalogEntry and compares the
 * acceptance, the word and whether a message came back. A separate test changes the flags of one
 * channel step by step and watches ExceedsUserLimit.
 */
#include <gtest/gtest.h>

#include <QString>
#include <ostream>
#include <string>
#include <vector>

#include "ui/texts/CLanguage.h"
#include "ui/units/CUIDataCnv.h"
#include "ui/units/widgets/AnalogEntryCheck.h"

namespace {

// In format 0, mode 0 scales over 4096 steps and drops the fraction: .5 on the -10 to 10 V range
// gives 10.5 / 20 * 4096 = 2150.4, stored as 0x0866. Mode 1 scales over 4095: the text 0x10 is
// read as 16 percent and gives 655.2, stored as 0x028F.
struct CheckCase {
    std::string name;
    QString text;
    int mode;
    uint8_t format;
    uint8_t range;
    int word;  // -1: refused
    // Kept apart from word because an unknown mode is refused without any message.
    bool withMessage;
};

void PrintTo(const CheckCase& check, std::ostream* os) {
    *os << check.name;
}

class AnalogEntryCheckTest : public testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override { GetLanguageHolder().SetUiLanguage(0x0009); }

    CUIDataCnv displays;
};

TEST_P(AnalogEntryCheckTest, WordOrRefusal) {
    const CheckCase& check = GetParam();
    AnalogChannelSettings channel;
    channel.dataFormat = check.format;
    channel.rangeCode = check.range;
    const AnalogEntryResult result = CheckAnalogEntry(check.text, check.mode, channel, displays);
    EXPECT_EQ(result.accepted, check.word >= 0);
    if (check.word >= 0) {
        EXPECT_EQ(result.word, check.word);
    }
    EXPECT_EQ(!result.message.isEmpty(), check.withMessage);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, AnalogEntryCheckTest, testing::Values(
    CheckCase{"PlusSign", "+5", 0, 0, 0, 0x0C00, false},
    CheckCase{"LeadingBlank", " 5", 0, 0, 0, 0x0C00, false},
    CheckCase{"NoWholePart", ".5", 0, 0, 0, 0x0866, false},
    CheckCase{"NegativeNoWholePart", "-.5", 0, 0, 0, 0x0799, false},
    CheckCase{"TwoDecimals", "-9.99", 0, 0, 0, 0x0002, false},
    CheckCase{"EmptyValue", "", 0, 0, 0, -1, true},
    CheckCase{"SignAlone", "-", 0, 0, 0, -1, true},
    CheckCase{"Comma", "5,5", 0, 0, 0, -1, true},
    CheckCase{"EmptyPercentIsZero", "", 1, 0, 11, 0x0000, false},
    CheckCase{"PercentInHexadecimal", "0x10", 1, 0, 11, 0x028F, false},
    CheckCase{"PercentWithExponent", "1e1", 1, 0, 11, 0x0199, false},
    CheckCase{"PercentInfinite", "inf", 1, 0, 11, -1, true},
    CheckCase{"PercentBelowZero", "-1", 1, 0, 11, -1, true},
    CheckCase{"PercentTrailingText", "5x", 1, 0, 11, -1, true},
    CheckCase{"EmptyDecimalIsZero", "", 2, 0, 0, 0x0000, false},
    CheckCase{"LargestWord", "65535", 2, 1, 0, 0xFFFF, false},
    CheckCase{"WordPastSixteenBitsWithManyDigits", "000000000000000000065536", 2, 1, 0, -1, true},
    CheckCase{"SignedDecimal", "-1", 2, 1, 0, -1, true},
    CheckCase{"UnknownMode", "1", 3, 0, 0, -1, false}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });
// clang-format on

TEST(AnalogUserLimitTest, UpperAndLowerThresholdsByTheirFlags) {
    const CUIDataCnv displays;
    AnalogChannelSettings channel;
    channel.rangeCode = 11;  // 4-20 mA, format 0: 0x0400 is 8 mA, 0x0C00 16 mA
    channel.upperThreshold = 0x0C00;
    channel.lowerThreshold = 0x0400;
    // On 4 to 20 mA, 6 mA is (6 - 4) / 16 * 4096 = 512, which is 0x0200.
    const uint16_t sixMilliamperes = 0x0200;
    const uint16_t twelveMilliamperes = 0x0800;
    const uint16_t eighteenMilliamperes = 0x0E00;
    for (const uint16_t word : {sixMilliamperes, twelveMilliamperes, eighteenMilliamperes})
        EXPECT_FALSE(ExceedsUserLimit(word, channel, displays)) << word;
    // From here on 18 mA, 0x0E00, exceeds the upper threshold, whereas 0x0C00 itself passes. 6 mA
    // lies below the lower threshold but passes too, as the lower flag is still 0.
    channel.upperLimitFlag = 1;
    EXPECT_TRUE(ExceedsUserLimit(eighteenMilliamperes, channel, displays));
    EXPECT_FALSE(ExceedsUserLimit(0x0C00, channel, displays));
    EXPECT_FALSE(ExceedsUserLimit(sixMilliamperes, channel, displays));
    channel.lowerLimitFlag = 1;
    EXPECT_TRUE(ExceedsUserLimit(sixMilliamperes, channel, displays));
    EXPECT_FALSE(ExceedsUserLimit(twelveMilliamperes, channel, displays));
    channel.upperLimitFlag = 2;  // only 1 watches the limit
    EXPECT_FALSE(ExceedsUserLimit(eighteenMilliamperes, channel, displays));
}

}  // namespace

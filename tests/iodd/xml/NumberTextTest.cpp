/*
 * Pins down how number texts are read and written: blanks, signs, prefixes, trailing characters,
 * overflow and locale. ParseStrictDecimal refuses what the other parsers pass over.
 */
#include <gtest/gtest.h>

#include <locale>

#include "iodd/DatatypeFixture.h"
#include "iodd/xml/NumberText.h"

namespace {

TEST(NumberTextTest, SignedAndUnsignedTexts) {
    EXPECT_EQ(ParseSignedText("  -42x").value, -42);
    EXPECT_EQ(ParseSignedText("+7").value, 7);
    EXPECT_EQ(ParseSignedText("abc").value, 0);
    // Too large a number is held at INT64_MAX and only inRange tells; INT64_MIN itself still fits.
    EXPECT_EQ(ParseSignedText("99999999999999999999").value, INT64_MAX);
    EXPECT_FALSE(ParseSignedText("99999999999999999999").inRange);
    EXPECT_EQ(ParseSignedText("-9223372036854775808").value, INT64_MIN);
    EXPECT_TRUE(ParseSignedText("-9223372036854775808").inRange);

    EXPECT_EQ(ParseUnsignedText("0x1F").magnitude, 31u);
    // Without a given base a leading 0 means octal, so 017 is 8 + 7 = 15.
    EXPECT_EQ(ParseUnsignedText("017").magnitude, 15u);
    EXPECT_EQ(ParseUnsignedText("0x").magnitude, 0u);
    EXPECT_EQ(ParseUnsignedText("017", 10).magnitude, 17u);
    EXPECT_TRUE(ParseUnsignedText(" -5").negative);
    EXPECT_FALSE(ParseUnsignedText("18446744073709551616").inRange);

    int32_t strict = 0;
    EXPECT_TRUE(ParseStrictDecimal("120", strict));
    EXPECT_EQ(strict, 120);
    for (const char* text : {"", "-1", "+1", " 1", "1x", "x", "4294967296"}) EXPECT_FALSE(ParseStrictDecimal(text, strict)) << text;
}

// A C++ locale that writes numbers with a decimal comma, as a German user's settings would.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(NumberTextTest, FloatingPointTextsIgnoreTheUsersLocale) {
    // The locale owns the new facet and deletes it. The change is global, so the test uses EXPECT
    // throughout to reach the line that restores it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    double value = 0;
    EXPECT_TRUE(ParseDoubleText("1.5", value));
    EXPECT_EQ(value, 1.5);
    // Reading stops at the comma, and the 1 before it is enough for success.
    EXPECT_TRUE(ParseDoubleText("1,5", value));
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(FormatNumberText(1.5), "1.500000");
    EXPECT_EQ(FormatNumberText(-0.0000004), "-0.000000");
    auto datatype = MakeDatatype("Float32T", "");
    // 0x3FC00000 with the high byte first is 1.5 as a 32-bit float.
    const uint8_t bytes[] = {0x3F, 0xC0, 0x00, 0x00};
    std::string text;
    bool isRef = false;
    EXPECT_TRUE(datatype->DecodeToPlainText("", bytes, 4, text, isRef));
    EXPECT_EQ(text, "1.500000");
    std::locale::global(previous);
}

}  // namespace

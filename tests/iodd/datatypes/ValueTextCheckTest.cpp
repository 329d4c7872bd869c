/*
 * Checks how typed text is judged and encoded for a datatype built from XML. MakeDatatype builds
 * it from a type name, attributes and child elements; ValueTextCheck::Check then takes the
 * datatype, the named values and the text, returns whether the text is accepted, and fills a
 * ValueLimits with what the variable allows. Later tests pass text to EncodeFromText and compare
 * the bytes it writes, for whole values and for one array element.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iodd/DatatypeFixture.h"
#include "iodd/datatypes/ValueTextCheck.h"

namespace {

// One row of the table below: the first three fields go to MakeDatatype, the rest to the check. An
// empty singleValues means the variable names no values.
struct CheckCase {
    const char* type;
    const char* attributes;
    const char* children;
    std::vector<std::string> singleValues;
    const char* text;
    bool accepted;
};

// A value is taken only when the datatype encodes exactly it and the variable allows it.
TEST(ValueTextCheckTest, TakesExactlyTheValuesTheVariableAllows) {
    // The rows keep c_str() pointers into these three strings, so the strings must be declared
    // before the table and stay unchanged while it is used.
    const std::string range = R"(<ValueRange lowerValue="-1000000" upperValue="2000000"/>)";
    const std::string narrow = R"(<ValueRange lowerValue="1" upperValue="999"/>)";
    // Bounds 16 to 32. The rows that use it also name 0x0F, which is 15: 15 passes as a named
    // value, 32 as the upper bound, and 33 is neither.
    const std::string hexRange = R"(<ValueRange lowerValue="0x10" upperValue="0x20"/>)";
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, so the check must see the full
    // number. 3.4028235e38 rounds to the largest float, while 3.4028236e38 lies past the rounding
    // midpoint and has no finite float. String lengths count bytes: the two bytes C3 A4 twice plus
    // x make 5, over the limit of 4. A string may be shorter than its fixedLength, an octet string
    // may not.
    const CheckCase cases[] = {
        {"IntegerT", R"(bitLength="32")", "", {}, "-2147483648", true},
        {"IntegerT", R"(bitLength="32")", "", {}, "2147483648", false},
        {"IntegerT", R"(bitLength="32")", "", {}, "4294967297", false},
        {"IntegerT", R"(bitLength="32")", "", {}, "abc", false},
        {"IntegerT", R"(bitLength="32")", "", {}, "12abc", false},
        {"IntegerT", R"(bitLength="32")", "", {}, "", false},
        {"IntegerT", R"(bitLength="8")", "", {}, " -128 ", true},
        {"IntegerT", R"(bitLength="32")", range.c_str(), {}, "2000000", true},
        {"IntegerT", R"(bitLength="32")", range.c_str(), {}, "2000001", false},
        {"IntegerT", R"(bitLength="32")", range.c_str(), {}, "-1000001", false},
        {"UIntegerT", R"(bitLength="8")", "", {}, "255", true},
        {"UIntegerT", R"(bitLength="8")", "", {}, "256", false},
        {"UIntegerT", R"(bitLength="8")", "", {}, "-5", false},
        {"UIntegerT", R"(bitLength="64")", "", {}, "18446744073709551615", true},
        {"UIntegerT", R"(bitLength="64")", "", {}, "18446744073709551616", false},
        {"IntegerT", R"(bitLength="64")", "", {}, "-9223372036854775808", true},
        {"IntegerT", R"(bitLength="64")", "", {}, "9223372036854775807", true},
        {"IntegerT", R"(bitLength="64")", "", {}, "-9223372036854775809", false},
        {"IntegerT", R"(bitLength="64")", "", {}, "9223372036854775808", false},
        // Keys and bounds of the file in hexadecimal.
        {"UIntegerT", R"(bitLength="8")", hexRange.c_str(), {"0x0F"}, "15", true},
        {"UIntegerT", R"(bitLength="8")", hexRange.c_str(), {"0x0F"}, "32", true},
        {"UIntegerT", R"(bitLength="8")", hexRange.c_str(), {"0x0F"}, "33", false},
        {"UIntegerT", R"(bitLength="8")", hexRange.c_str(), {"0x0F"}, "0x0F", true},
        // Named values without a range are the only values; with a range, both count.
        {"UIntegerT", R"(bitLength="8")", "", {"0", "2"}, "2", true},
        {"UIntegerT", R"(bitLength="8")", "", {"0", "2"}, "1", false},
        {"UIntegerT", R"(bitLength="16")", narrow.c_str(), {"0", "1000"}, "1000", true},
        {"UIntegerT", R"(bitLength="16")", narrow.c_str(), {"0", "1000"}, "500", true},
        {"UIntegerT", R"(bitLength="16")", narrow.c_str(), {"0", "1000"}, "1001", false},
        {"Float32T", "", range.c_str(), {}, "1.5", true},
        {"Float32T", "", range.c_str(), {}, "2000000.5", false},
        {"Float32T", "", "", {}, "1e39", false},
        {"Float32T", "", "", {}, "3.4028235e38", true},
        {"Float32T", "", "", {}, "-3.4028235e38", true},
        {"Float32T", "", "", {}, "3.4028236e38", false},
        {"Float32T", "", "", {}, "nan", false},
        {"Float32T", "", "", {}, "x", false},
        {"BooleanT", "", "", {}, "true", true},
        {"BooleanT", "", "", {}, "1", false},
        {"StringT", R"(fixedLength="4")", "", {}, "abcd", true},
        {"StringT", R"(fixedLength="4")", "", {}, "abcde", false},
        {"StringT", R"(fixedLength="4")", "", {}, "\xC3\xA4", false},
        {"StringT", R"(fixedLength="4" encoding="UTF-8")", "", {}, "\xC3\xA4", true},
        {"StringT", R"(fixedLength="4" encoding="UTF-8")", "", {}, "\xC3\xA4\xC3\xA4x", false},
        {"OctetStringT", R"(fixedLength="2")", "", {}, "0x01, 0xfe", true},
        {"OctetStringT", R"(fixedLength="2")", "", {}, "0x01", false},
        {"OctetStringT", R"(fixedLength="2")", "", {}, "0x01,0x02,0x03", false},
        {"OctetStringT", R"(fixedLength="2")", "", {}, "0x01,0x2", false},
        {"OctetStringT", R"(fixedLength="2")", "", {}, "1,2", false},
        {"TimeT", "", "", {}, "2021-02-01T12:13:14.567", true},
        {"TimeT", "", "", {}, "2021/02/01", true},
        {"TimeT", "", "", {}, "2021-02-30T12:13:14", false},
        {"TimeT", "", "", {}, "1950/01/01", false},
        {"TimeT", "", "", {}, "yesterday", false},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.attributes + " " + c.text);
        const auto datatype = MakeDatatype(c.type, c.attributes, c.children);
        ASSERT_NE(datatype->GetDatatype(), nullptr);
        SingleValueMap values;
        uint32_t order = 0;
        // The map is keyed by the text as written, so 0x0F is stored in that spelling and a typed
        // 15 has to match it by number.
        for (const std::string& value : c.singleValues) values[value] = SingleValueEntry{"name", 0, order++};
        ValueLimits limits;
        EXPECT_EQ(ValueTextCheck::Check(*datatype->GetDatatype(), values, c.text, limits), c.accepted);
    }
}

TEST(ValueTextCheckTest, LimitsNameTheRangesTheValuesOrTheTextLength) {
    // One object serves all four checks, so a later call has to replace what an earlier one left
    // in the fields compared here.
    ValueLimits limits;
    const auto integer = MakeDatatype("IntegerT", R"(bitLength="16")");
    // The result is ignored: x is no number, and what matters is what limits holds after the
    // refusal.
    ValueTextCheck::Check(*integer->GetDatatype(), {}, "x", limits);
    EXPECT_EQ(limits.kind, ValueLimits::Kind::kNumber);
    // With no ValueRange the bounds come from the bit length: 16 signed bits give -2^15 to 2^15 -
    // 1.
    EXPECT_EQ(limits.ranges, (std::vector<std::pair<std::string, std::string>>{{"-32768", "32767"}}));

    const auto named = MakeDatatype("UIntegerT", R"(bitLength="16")", R"(<ValueRange lowerValue="1" upperValue="9"/>)");
    SingleValueMap values{{"20", SingleValueEntry{"b", 0, 1}}, {"10", SingleValueEntry{"a", 0, 0}}};
    ValueTextCheck::Check(*named->GetDatatype(), values, "x", limits);
    EXPECT_EQ(limits.ranges, (std::vector<std::pair<std::string, std::string>>{{"1", "9"}}));
    EXPECT_EQ(limits.values, (std::vector<std::string>{"10", "20"}));

    const auto text = MakeDatatype("StringT", R"(fixedLength="32")");
    // 33 bytes is one more than fixedLength allows. asciiOnly is true because the datatype has no
    // encoding attribute.
    ValueTextCheck::Check(*text->GetDatatype(), {}, std::string(33, 'a'), limits);
    EXPECT_EQ(limits.kind, ValueLimits::Kind::kText);
    EXPECT_EQ(limits.maxBytes, 32u);
    EXPECT_TRUE(limits.asciiOnly);

    const auto span = MakeDatatype("TimeSpanT", "");
    // The kind tells a datatype that cannot be typed as text from a text that is merely wrong for
    // its datatype.
    EXPECT_FALSE(ValueTextCheck::Check(*span->GetDatatype(), {}, "1", limits));
    EXPECT_EQ(limits.kind, ValueLimits::Kind::kNotTyped);
}

}  // namespace

namespace {

// Encodes the text as a whole value, which the empty subindex asks for, and returns the bytes as
// hex text. A refusal becomes a word that no hex output can equal, so one string comparison covers
// both outcomes.
std::string Encoded(const DatatypeManager& datatype, const std::string& text) {
    uint8_t buffer[232] = {};
    uint8_t count = 0;
    std::string refDatatypeId;
    bool isRef = false;
    if (!datatype.EncodeFromText("", text, buffer, count, refDatatypeId, isRef)) return "refused";
    return HexBytes(std::vector<uint8_t>(buffer, buffer + count));
}

// Octets and times are typed as they are shown, and as the files write their defaults.
TEST(ValueTextCheckTest, OctetsAndTimesEncodeTheTextsTheyShow) {
    const auto octets = MakeDatatype("OctetStringT", R"(fixedLength="3")");
    EXPECT_EQ(Encoded(*octets, "0x55,0xAA,0x00"), "0x55 0xAA 0x00");
    EXPECT_EQ(Encoded(*octets, "0x55,0xAA"), "refused");
    const auto time = MakeDatatype("TimeT", "");
    // The first four bytes are the seconds since the start of 1900, 3821170394 or 0xE3C26EDA, high
    // byte first. The last four are the fraction in units of 2^-32, so .5 gives 0x80000000.
    EXPECT_EQ(Encoded(*time, "2021-02-01T12:13:14.5"), "0xE3 0xC2 0x6E 0xDA 0x80 0x00 0x00 0x00");
    uint8_t bytes[8] = {};
    uint8_t count = 0;
    std::string refDatatypeId;
    bool isRef = false;
    // 2040 lies beyond the 2^32 seconds counted from 1900, which run out in 2036, so encoding and
    // decoding must agree on how the count wraps.
    ASSERT_TRUE(time->EncodeFromText("", "2040/06/30 12:34:56", bytes, count, refDatatypeId, isRef));
    std::string shown;
    ASSERT_TRUE(time->DecodeToPlainText("", bytes, count, shown, isRef));
    EXPECT_EQ(shown, "2040/06/30 12:34:56");
}

}  // namespace

namespace {

// An element of an array is written by its own datatype under its subindex; the whole array is
// not typed as one text.
TEST(ValueTextCheckTest, ArrayElementsEncodeByTheirElementType) {
    const auto array = MakeDatatype("ArrayT", R"(count="3")", SimpleElement("IntegerT", R"(bitLength="16")"));
    uint8_t buffer[232] = {};
    uint8_t count = 0;
    std::string refDatatypeId;
    bool isRef = false;
    // Subindex 2 writes one element at the start of the buffer, not at its place in the array: -2
    // in 16 bits is 0xFFFE, high byte first, so count is 2.
    ASSERT_TRUE(array->EncodeFromText("2", "-2", buffer, count, refDatatypeId, isRef));
    EXPECT_EQ(HexBytes(std::vector<uint8_t>(buffer, buffer + count)), "0xFF 0xFE");
    EXPECT_FALSE(array->EncodeFromText("", "-2", buffer, count, refDatatypeId, isRef));
    EXPECT_FALSE(array->EncodeFromText("4", "-2", buffer, count, refDatatypeId, isRef));
}

}  // namespace

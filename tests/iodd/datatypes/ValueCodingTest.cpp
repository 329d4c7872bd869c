/*
 * Checks how values of the simple datatypes and of arrays are turned from octets into text and
 * from text into octets. Two tables hold most of the cases: for each entry a datatype object is
 * built from XML attributes and children, the input is run through it, and the result is compared
 * with the expected text or octets. Separate tests cover null and empty input, arrays whose
 * elements are given by reference, the rows made for display, and the bit copy that works on
 * fields not aligned to octets.
 */
#include <gtest/gtest.h>

#include "iodd/DatatypeFixture.h"
#include "iodd/datatypes/DatatypeT.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Serves as the element type of arrays. Tests that loop over several datatypes pass it as the
// child of each one, because ArrayT needs it.
const std::string kUInt8 = SimpleElement("UIntegerT", "bitLength=\"8\"");
// Gives the value 2 a name, so an array of this type can show when an element answers with a text
// id and when with its number.
const std::string kNamedUInt8 =
    "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\">" + SingleValueElement("2", "T_Two") + "</SimpleDatatype>";

// One input with the results of both decoders. The subindex goes to DecodeToText alone; the plain
// text is always asked for with subindex "0". That is why element 2 of an array, given the single
// octet 0x02, reads "2" as text but "2,0,0" as plain text, where the same octet is taken as the
// start of the whole array.
struct DecodeCase {
    const char* type;
    std::string attributes;
    std::string children;
    const char* subindex;
    Bytes bytes;
    const char* text;       // DecodeToText
    // True when the text is the id of a name to be looked up, false when it is the value itself.
    // The plain text never uses names.
    bool textIsTextId;
    const char* plainText;  // DecodeToPlainText
};

// Packed array elements are right-aligned as a group, the first one highest: three booleans in
// 0x06 use the low bits 110 and give true,true,false, and two 12-bit numbers in 0xABC123 give 2748
// and 291. Names are tried as single values before ranges, so 7 becomes T_Seven although the range
// 0 to 10 also holds it. A range without an upper limit placed first leaves 5 unnamed, even though
// the range after it would match.
TEST(ValueCodingTest, DecodingTable) {
    // Bits above bitLength are ignored, so 0xF800 as a 12-bit integer is 0x800 = -2048. Missing
    // octets at the end count as zero: 0x12 alone for 16 bits is 0x1200 = 4608. A signed length of
    // 1 or 65 is answered with true and an empty text. US-ASCII drops the top bit, turning 0xE6
    // into 0x66 = 'f', and the encoding name is case-sensitive, so "utf-8" is handled as US-ASCII.
    // An invalid UTF-8 octet becomes the replacement character.
    const DecodeCase cases[] = {
        // IntegerT: the low bitLength bits of the container, sign-extended.
        {"IntegerT", "bitLength=\"12\"", "", "", {0x0F, 0xFF}, "-1", false, "-1"},
        {"IntegerT", "bitLength=\"12\"", "", "", {0x07, 0xFF}, "2047", false, "2047"},
        {"IntegerT", "bitLength=\"12\"", "", "", {0xF8, 0x00}, "-2048", false, "-2048"},
        {"IntegerT", "bitLength=\"24\"", "", "", {0x00, 0xFF, 0x80, 0x00}, "-32768", false, "-32768"},
        {"IntegerT", "bitLength=\"24\"", "", "", {0xAB, 0x7F, 0xFF, 0xFF}, "8388607", false, "8388607"},
        {"IntegerT", "bitLength=\"8\"", "", "", {0xFB}, "-5", false, "-5"},
        {"IntegerT", "bitLength=\"2\"", "", "", {0x02}, "-2", false, "-2"},
        {"IntegerT", "bitLength=\"40\"", "", "", {0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0, 0}, "-549755813888", false, "-549755813888"},
        {"IntegerT", "bitLength=\"64\"", "", "", Bytes(8, 0xFF), "-1", false, "-1"},
        {"IntegerT", "bitLength=\"64\"", "", "", {0x80, 0, 0, 0, 0, 0, 0, 0}, "-9223372036854775808", false, "-9223372036854775808"},
        {"IntegerT", "bitLength=\"1\"", "", "", {0x01}, "", false, ""},
        {"IntegerT", "bitLength=\"65\"", "", "", Bytes(8, 0x01), "", false, ""},
        // UIntegerT up to 64 bits.
        {"UIntegerT", "bitLength=\"32\"", "", "", {0xFF, 0xFF, 0xFF, 0xFF}, "4294967295", false, "4294967295"},
        {"UIntegerT", "bitLength=\"64\"", "", "", Bytes(8, 0xFF), "18446744073709551615", false, "18446744073709551615"},
        {"UIntegerT", "bitLength=\"12\"", "", "", {0xFF, 0xFF}, "4095", false, "4095"},
        {"UIntegerT", "bitLength=\"8\"", "", "", {0x80}, "128", false, "128"},
        {"UIntegerT", "bitLength=\"16\"", "", "", {0x12}, "4608", false, "4608"},
        // Float32T
        {"Float32T", "", "", "", {0x3F, 0xC0, 0x00, 0x00}, "1.500000", false, "1.500000"},
        {"Float32T", "", "", "", {0xC2, 0xF7, 0x00, 0x00}, "-123.500000", false, "-123.500000"},
        // BooleanT: any byte for the text, the first byte for the plain text.
        {"BooleanT", "", "", "", {0x00, 0x01}, "true", false, "false"},
        {"BooleanT", "", "", "", {0x00}, "false", false, "false"},
        {"BooleanT", "", "", "", {0xFF}, "true", false, "true"},
        {"BooleanT", "", SingleValueElement("false", "T_Off"), "", {0x00}, "T_Off", true, "false"},
        // OctetStringT
        {"OctetStringT", "fixedLength=\"3\"", "", "", {0x00, 0x0A, 0xFF}, "0x00,0x0A,0xFF", false, "0x00,0x0A,0xFF"},
        // StringT: US-ASCII keeps the low 7 bits, UTF-8 is decoded; up to the first zero byte.
        {"StringT", "fixedLength=\"4\"", "", "", {0x41, 0x42, 0x00, 0x43}, "AB", false, "AB"},
        {"StringT", "fixedLength=\"2\"", "", "", {0xC1, 0xC2}, "AB", false, "AB"},
        {"StringT", "fixedLength=\"3\" encoding=\"US-ASCII\"", "", "", {0xE6, 0x97, 0xA5}, "f\x17%", false, "f\x17%"},
        {"StringT", "fixedLength=\"3\" encoding=\"UTF-8\"", "", "", {0xE6, 0x97, 0xA5}, "\xE6\x97\xA5", false, "\xE6\x97\xA5"},
        {"StringT", "fixedLength=\"2\" encoding=\"UTF-8\"", "", "", {0x41, 0xFF}, "A\xEF\xBF\xBD", false, "A\xEF\xBF\xBD"},
        {"StringT", "fixedLength=\"2\" encoding=\"utf-8\"", "", "", {0xC3, 0xA9}, "C)", false, "C)"},
        // TimeT: seconds from 1900, or past the 2036 wrap below 0x9DFF4400.
        {"TimeT", "", "", "", {0xE7, 0xA8, 0x1C, 0x00, 0, 0, 0, 0}, "2023/02/28 06:21:52", false,
         "2023/02/28 06:21:52"},
        {"TimeT", "", "", "", {0x9D, 0xFF, 0x44, 0x00, 0, 0, 0, 0}, "1984/01/01 00:00:00", false,
         "1984/01/01 00:00:00"},
        {"TimeT", "", "", "", {0x9D, 0xFF, 0x43, 0xFF, 0, 0, 0, 0}, "2120/02/07 06:28:15", false,
         "2120/02/07 06:28:15"},
        {"TimeT", "", "", "", {0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0}, "2036/02/07 06:28:16", false,
         "2036/02/07 06:28:16"},
        {"TimeT", "", "", "", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, "2036/02/07 06:28:15", false,
         "2036/02/07 06:28:15"},
        // The time of day to the second; the fraction is not shown.
        {"TimeT", "", "", "", {0xE7, 0xA7, 0xF1, 0xBD, 0x80, 0, 0, 0}, "2023/02/28 03:21:33", false,
         "2023/02/28 03:21:33"},
        // TimeSpanT: two signed halves.
        {"TimeSpanT", "", "", "", {0, 0, 0, 0x0A, 0, 0, 0, 0}, "10.0", false, "10.0"},
        {"TimeSpanT", "", "", "", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 5}, "-1.5", false, "-1.5"},
        // Names through SingleValues and ValueRanges.
        {"UIntegerT", "bitLength=\"8\"", SingleValueElement("3", "T_Three"), "", {0x03}, "T_Three", true, "3"},
        {"UIntegerT", "bitLength=\"8\"", SingleValueElement("0x03", "T_Hex"), "", {0x03}, "T_Hex", true, "3"},
        {"IntegerT", "bitLength=\"8\"", SingleValueElement("-1", "T_M1"), "", {0xFF}, "T_M1", true, "-1"},
        {"Float32T", "", SingleValueElement("1.5", "T_F"), "", {0x3F, 0xC0, 0, 0}, "T_F", true, "1.500000"},
        {"IntegerT", "bitLength=\"8\"", "<ValueRange lowerValue=\"0\" upperValue=\"10\"><Name textId=\"T_R\"/></ValueRange>",
         "", {0x05}, "T_R", true, "5"},
        {"IntegerT", "bitLength=\"8\"", "<ValueRange lowerValue=\"0\" upperValue=\"10\"/>", "", {0x05}, "5", false, "5"},
        {"IntegerT", "bitLength=\"8\"",
         "<ValueRange lowerValue=\"20\"><Name textId=\"T_Open\"/></ValueRange>"
         "<ValueRange lowerValue=\"0\" upperValue=\"10\"><Name textId=\"T_R\"/></ValueRange>",
         "", {0x05}, "5", false, "5"},
        {"UIntegerT", "bitLength=\"8\"",
         SingleValueElement("7", "T_Seven") + "<ValueRange lowerValue=\"0\" upperValue=\"10\"><Name textId=\"T_R\"/></ValueRange>",
         "", {0x07}, "T_Seven", true, "7"},
        // ArrayT: whole array or one element; packed elements from their bits.
        {"ArrayT", "count=\"3\"", kUInt8, "0", {0x01, 0x02, 0x03}, "1,2,3", false, "1,2,3"},
        {"ArrayT", "count=\"3\"", kUInt8, "", {0x01, 0x02, 0x03}, "1,2,3", false, "1,2,3"},
        {"ArrayT", "count=\"3\"", kUInt8, "2", {0x02}, "2", false, "2,0,0"},
        {"ArrayT", "count=\"3\"", kUInt8, "0", {0x01}, "1,0,0", false, "1,0,0"},
        {"ArrayT", "count=\"8\"", SimpleElement("BooleanT"), "0", {0xA5},
         "true,false,true,false,false,true,false,true", false, "true,false,true,false,false,true,false,true"},
        {"ArrayT", "count=\"3\"", SimpleElement("BooleanT"), "0", {0x06}, "true,true,false", false, "true,true,false"},
        {"ArrayT", "count=\"3\"", SimpleElement("BooleanT"), "3", {0xFF}, "true", false, "true,true,true"},
        {"ArrayT", "count=\"2\"", SimpleElement("IntegerT", "bitLength=\"4\""), "0", {0xF1}, "-1,1", false, "-1,1"},
        {"ArrayT", "count=\"2\"", SimpleElement("UIntegerT", "bitLength=\"12\""), "0", {0xABC >> 4, 0xC1, 0x23},
         "2748,291", false, "2748,291"},
        {"ArrayT", "count=\"2\"", SimpleElement("StringT", "fixedLength=\"2\""), "0", {'a', 'b', 'c', 'd'}, "ab,cd", false,
         "ab,cd"},
        // An element holding a named value answers the name's text id; the whole array its values.
        {"ArrayT", "count=\"2\"", kNamedUInt8, "1", {0x02}, "T_Two", true, "2,0"},
        {"ArrayT", "count=\"2\"", kNamedUInt8, "0", {0x02, 0x03}, "2,3", false, "2,3"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.attributes + " subindex '" + c.subindex + "' " + HexBytes(c.bytes));
        auto datatype = MakeDatatype(c.type, c.attributes, c.children);
        // Reading succeeds even for lengths that cannot be decoded, such as 65 bits, so those
        // cases do reach the decoders.
        ASSERT_TRUE(datatype->HasDatatype());
        std::string text;
        // Both flags start as true so that the decoder has to clear them itself; a flag it left
        // alone would fail the checks below.
        bool isTextId = true;
        bool isRef = true;
        ASSERT_TRUE(datatype->DecodeToText(c.subindex, c.bytes.data(), static_cast<uint8_t>(c.bytes.size()), text,
                                           isTextId, isRef));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(isTextId, c.textIsTextId);
        EXPECT_FALSE(isRef);
        std::string plain;
        ASSERT_TRUE(datatype->DecodeToPlainText("0", c.bytes.data(), static_cast<uint8_t>(c.bytes.size()), plain, isRef));
        EXPECT_EQ(plain, c.plainText);
    }
}

// The length passed with the null pointer is 4, so the refusal has to come from the pointer and
// not from a length of zero. No row may be added either.
TEST(ValueCodingTest, DecodersRefuseNullBytesAndEmptyStrings) {
    const std::pair<const char*, const char*> types[] = {
        {"BooleanT", ""}, {"IntegerT", "bitLength=\"8\""}, {"UIntegerT", "bitLength=\"8\""}, {"Float32T", ""},
        {"OctetStringT", "fixedLength=\"2\""}, {"StringT", "fixedLength=\"2\""}, {"TimeT", ""}, {"TimeSpanT", ""},
        {"ArrayT", "count=\"2\""},
    };
    for (const auto& [type, attributes] : types) {
        SCOPED_TRACE(type);
        // The child is there for ArrayT, which would otherwise lack an element type and could
        // refuse for that reason.
        auto datatype = MakeDatatype(type, attributes, kUInt8);
        std::string text = "kept";
        bool isTextId = false;
        bool isRef = false;
        EXPECT_FALSE(datatype->DecodeToText("", nullptr, 4, text, isTextId, isRef));
        EXPECT_FALSE(datatype->DecodeToPlainText("", nullptr, 4, text, isRef));
        std::vector<DatatypeValueRow> rows;
        EXPECT_FALSE(datatype->AppendRows(nullptr, 4, rows));
        EXPECT_TRUE(rows.empty());
    }
    const uint8_t byte = 0x41;
    // Here the pointer is valid and the length is zero. These types answer false and leave the
    // caller's text as it was, so a caller may keep its previous text after a refusal.
    for (const char* type : {"OctetStringT", "StringT", "TimeT", "TimeSpanT"}) {
        auto datatype = MakeDatatype(type, "fixedLength=\"1\"");
        std::string text = "kept";
        bool isRef = false;
        EXPECT_FALSE(datatype->DecodeToPlainText("", &byte, 0, text, isRef)) << type;
        EXPECT_EQ(text, "kept") << type;
    }
}

// Elements typed by reference cannot be decoded here, so both decoders answer true with isRef set,
// and the text is the id of the datatype. AppendRows then gives a single row for the array instead
// of one for each element, carrying the name of the array itself.
TEST(ValueCodingTest, ArrayByReferenceAnswersTheDatatypeId) {
    auto datatype = MakeDatatype("ArrayT", "count=\"2\"", "<Name textId=\"T_A\"/><DatatypeRef datatypeId=\"D_Elem\"/>");
    const Bytes bytes{1, 2};
    std::string text;
    bool isTextId = false;
    bool isRef = false;
    ASSERT_TRUE(datatype->DecodeToText("1", bytes.data(), 2, text, isTextId, isRef));
    EXPECT_EQ(text, "D_Elem");
    EXPECT_TRUE(isRef);
    // Cleared so that the next check proves the plain text decoder sets the flag too, and does not
    // just see what the call before left behind.
    isRef = false;
    ASSERT_TRUE(datatype->DecodeToPlainText("", bytes.data(), 2, text, isRef));
    EXPECT_TRUE(isRef);
    std::vector<DatatypeValueRow> rows;
    ASSERT_TRUE(datatype->AppendRows(bytes.data(), 2, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].valueText, "D_Elem");
    EXPECT_EQ(rows[0].valueIsDatatypeRef, 1);
    EXPECT_EQ(rows[0].nameTextId, "T_A");
}

// A simple type gives one row with an empty subindex, and its value is replaced by the text id
// when a single value matches. An array of a known element type gives one row for each element.
TEST(ValueCodingTest, RowsOfSimpleTypesAndArrays) {
    auto number = MakeDatatype("UIntegerT", "bitLength=\"8\"", "<Name textId=\"T_N\"/>" + SingleValueElement("1", "T_One"));
    std::vector<DatatypeValueRow> rows;
    const Bytes one{0x01};
    ASSERT_TRUE(number->AppendRows(one.data(), 1, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].nameTextId, "T_N");
    EXPECT_EQ(rows[0].valueText, "T_One");
    EXPECT_EQ(rows[0].valueIsTextId, 1);
    EXPECT_EQ(rows[0].subindexText, "");

    auto array = MakeDatatype("ArrayT", "count=\"4\"", SimpleElement("BooleanT"));
    // AppendRows adds to what the vector already holds, so the row of the number has to go before
    // the array is counted.
    rows.clear();
    // The low four bits of 0x09 are 1001, read from the highest down: true, false, false, true.
    const Bytes bits{0x09};
    ASSERT_TRUE(array->AppendRows(bits.data(), 1, rows));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].valueText, "true");
    EXPECT_EQ(rows[1].valueText, "false");
    EXPECT_EQ(rows[2].valueText, "false");
    EXPECT_EQ(rows[3].valueText, "true");
}

// When answer is false the bytes are left empty and are not compared. The text is a bare pointer,
// so the string behind it has to outlive the table.
struct EncodeCase {
    const char* type;
    const char* attributes;
    const char* text;
    bool answer;
    Bytes bytes;
};

// Strings are padded with zeros up to fixedLength, and a text that needs more octets than that is
// refused, as are lengths of 0, -1 and 233. A date without a time means midnight: 2023/02/28 is
// 0xE7A7C280, and adding 03:21:33, which is 12093 seconds, gives 0xE7A7F1BD. The year 1950 is
// refused, since its count of seconds lies below 0x9DFF4400 and would be read back as a date after
// 2036. Time spans and arrays cannot be encoded from text.
TEST(ValueCodingTest, EncodingTable) {
    // A string without fixedLength takes up to the largest ISDU value.
    const std::string longest(232, 'A');
    // One octet over the limit. Both strings have to be declared before the table and live as long
    // as it does, because its entries keep the pointers from c_str().
    const std::string tooLong(233, 'A');
    // Integers are written in whole containers with the sign extended, so -1 in 12 bits is 0xFFFF.
    // Range is not checked: 300 in 8 bits keeps the low octet, 300 - 256 = 44 = 0x2C. Parsing
    // stops at the first character that does not fit, so "3abc" is 3 and "x" is 0, and the
    // unsigned type drops a minus sign. For booleans "true" and numbers other than zero give 0xFF;
    // "True" matches neither and gives 0x00.
    const EncodeCase cases[] = {
        {"IntegerT", "bitLength=\"8\"", "-5", true, {0xFB}},
        {"IntegerT", "bitLength=\"16\"", "-1", true, {0xFF, 0xFF}},
        {"IntegerT", "bitLength=\"12\"", "-1", true, {0xFF, 0xFF}},
        {"IntegerT", "bitLength=\"12\"", "-2048", true, {0xF8, 0x00}},
        {"IntegerT", "bitLength=\"24\"", "-32768", true, {0xFF, 0xFF, 0x80, 0x00}},
        {"IntegerT", "bitLength=\"64\"", "-9223372036854775808", true, {0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"IntegerT", "bitLength=\"8\"", "-0", true, {0x00}},
        {"IntegerT", "bitLength=\"8\"", " +127", true, {0x7F}},
        {"IntegerT", "bitLength=\"8\"", "300", true, {0x2C}},
        {"IntegerT", "bitLength=\"8\"", "x", true, {0x00}},
        {"IntegerT", "bitLength=\"0\"", "1", false, {}},
        {"IntegerT", "bitLength=\"65\"", "1", false, {}},
        {"UIntegerT", "bitLength=\"8\"", "-5", true, {0x05}},
        {"UIntegerT", "bitLength=\"8\"", "255", true, {0xFF}},
        {"UIntegerT", "bitLength=\"32\"", "4294967295", true, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"UIntegerT", "bitLength=\"64\"", "18446744073709551615", true, Bytes(8, 0xFF)},
        {"UIntegerT", "bitLength=\"4\"", "3abc", true, {0x03}},
        // Keys of the file in hexadecimal, and a leading zero that is no octal prefix.
        {"UIntegerT", "bitLength=\"8\"", "0x0F", true, {0x0F}},
        {"UIntegerT", "bitLength=\"64\"", "0xFFFFFFFFFFFFFFFF", true, Bytes(8, 0xFF)},
        {"UIntegerT", "bitLength=\"8\"", "017", true, {0x11}},
        {"IntegerT", "bitLength=\"16\"", "0x7FFF", true, {0x7F, 0xFF}},
        {"IntegerT", "bitLength=\"16\"", "-0x10", true, {0xFF, 0xF0}},
        {"IntegerT", "bitLength=\"64\"", "9223372036854775807", true,
         {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"Float32T", "", "1.5", true, {0x3F, 0xC0, 0x00, 0x00}},
        {"Float32T", "", " -2", true, {0xC0, 0x00, 0x00, 0x00}},
        {"Float32T", "", "abc", true, {0x00, 0x00, 0x00, 0x00}},
        // The largest single is written as it is; a finite value that would round to an
        // infinity, or no number, is refused; an infinity named as such is written.
        {"Float32T", "", "3.4028235e38", true, {0x7F, 0x7F, 0xFF, 0xFF}},
        {"Float32T", "", "-3.4028235e38", true, {0xFF, 0x7F, 0xFF, 0xFF}},
        {"Float32T", "", "3.4028236e38", false, {}},
        {"Float32T", "", "1e300", false, {}},
        {"Float32T", "", "-INF", true, {0xFF, 0x80, 0x00, 0x00}},
        {"Float32T", "", "nan", false, {}},
        {"Float32T", "", "1e999", false, {}},
        {"BooleanT", "", "true", true, {0xFF}},
        {"BooleanT", "", "True", true, {0x00}},
        {"BooleanT", "", "false", true, {0x00}},
        {"BooleanT", "", "0xFF", true, {0xFF}},
        {"BooleanT", "", "1", true, {0xFF}},
        {"BooleanT", "", "00", true, {0x00}},
        {"BooleanT", "", "0x00", true, {0x00}},
        {"BooleanT", "", "-0", true, {0x00}},
        {"StringT", "fixedLength=\"4\"", "AB", true, {0x41, 0x42, 0x00, 0x00}},
        {"StringT", "fixedLength=\"2\"", "ABC", false, {}},
        {"StringT", "fixedLength=\"4\" encoding=\"UTF-8\"", "\xE6\x97\xA5\xE6\x9C\xAC", false, {}},
        {"StringT", "fixedLength=\"4\" encoding=\"UTF-8\"", "\xE6\x97\xA5", true, {0xE6, 0x97, 0xA5, 0x00}},
        {"StringT", "fixedLength=\"4\" encoding=\"US-ASCII\"", "\xC3\xA9", false, {}},
        {"StringT", "fixedLength=\"232\"", "A", true, [] { Bytes b(232, 0); b[0] = 'A'; return b; }()},
        {"StringT", "fixedLength=\"4\"", "", false, {}},
        {"StringT", "fixedLength=\"0\"", "A", false, {}},
        {"StringT", "fixedLength=\"-1\"", "A", false, {}},
        {"StringT", "fixedLength=\"233\"", "A", false, {}},
        {"StringT", "", "AB", true, {0x41, 0x42}},
        {"StringT", "", longest.c_str(), true, Bytes(232, 0x41)},
        {"StringT", "", tooLong.c_str(), false, {}},
        {"OctetStringT", "fixedLength=\"2\"", "0x01,0xFe", true, {0x01, 0xFE}},
        {"OctetStringT", "fixedLength=\"2\"", "0x01", false, {}},
        {"OctetStringT", "fixedLength=\"2\"", "1,2", false, {}},
        {"TimeT", "", "2023/02/28", true, {0xE7, 0xA7, 0xC2, 0x80, 0, 0, 0, 0}},
        {"TimeT", "", "2120/02/07", true, {0x9D, 0xFE, 0xE9, 0x00, 0, 0, 0, 0}},
        {"TimeT", "", "2023/02/28 03:21:33", true, {0xE7, 0xA7, 0xF1, 0xBD, 0, 0, 0, 0}},
        {"TimeT", "", "2023/02/28 24:00:00", false, {}},
        {"TimeT", "", "1950/02/28", false, {}},
        {"TimeSpanT", "", "10.0", false, {}},
        {"ArrayT", "count=\"2\"", "1,2", false, {}},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.attributes + " '" + c.text + "'");
        // The child gives ArrayT a valid element type, so its refusal is about encoding and not
        // about an incomplete datatype.
        auto datatype = MakeDatatype(c.type, c.attributes, kUInt8);
        // The buffer has the largest value size, and the filler makes visible how far the encoder
        // wrote. The odd starting count shows below whether a refused call touched it.
        Bytes buffer(232, 0xEE);
        uint8_t count = 99;
        std::string ref;
        bool isRef = false;
        EXPECT_EQ(datatype->EncodeFromText("", c.text, buffer, count, ref, isRef), c.answer);
        if (c.answer) {
            EXPECT_EQ(HexBytes(Bytes(buffer.begin(), buffer.begin() + count)), HexBytes(c.bytes));
            // The octet right after the value must still hold the filler. A value of 232 octets
            // fills the buffer, so the index wraps to 0 and meets the first character instead,
            // which is 'A' = 0x41 in both cases of that length. A new case of full length has to
            // start with the same octet.
            EXPECT_EQ(buffer[count % buffer.size()], count == 232 ? 0x41 : 0xEE);
        } else {
            // After a refusal the count is either untouched or zero, so it cannot be mistaken for
            // the length of a value.
            EXPECT_TRUE(count == 99 || count == 0);
        }
        EXPECT_FALSE(isRef);
    }
}

TEST(ValueCodingTest, EncodersRefuseANullBuffer) {
    for (const char* type : {"BooleanT", "IntegerT", "UIntegerT", "Float32T", "StringT"}) {
        // Both attributes are given to every type so that each finds the length it needs. As "1"
        // is valid text for all five, the empty buffer is what remains as the reason to refuse.
        auto datatype = MakeDatatype(type, "bitLength=\"8\" fixedLength=\"2\"");
        uint8_t count = 99;
        std::string ref;
        bool isRef = false;
        EXPECT_FALSE(datatype->EncodeFromText("", "1", {}, count, ref, isRef)) << type;
    }
}

// Bit 0 is the most significant bit of the first octet. The arguments are the destination with its
// size and start, the source with its size and start, and the number of bits.
TEST(ValueCodingTest, CopyBitField) {
    const uint8_t source = 0xA5;
    uint8_t destination = 0x00;
    // Bits 4 to 7 of 0xA5 are 0101, and placed at bit 0 they give 0x50.
    ASSERT_TRUE(DatatypeT::CopyBitField(&destination, 8, 0, &source, 8, 4, 4));
    EXPECT_EQ(destination, 0x50);
    destination = 0xFF;
    // Bits 1 to 3 of 0xA5 are 010. Written over bits 2 to 4 of 0xFF they give 1101 0111 = 0xD7,
    // which shows that the bits around the field are kept.
    ASSERT_TRUE(DatatypeT::CopyBitField(&destination, 8, 2, &source, 8, 1, 3));
    EXPECT_EQ(destination, 0xD7);
    destination = 0x11;
    // Three bits from bit 6 would end at 9, past the 8 that exist, first in the destination and
    // then in the source. A start of 9 is refused even for no bits at all. None of the three calls
    // may change the destination.
    EXPECT_FALSE(DatatypeT::CopyBitField(&destination, 8, 6, &source, 8, 0, 3));
    EXPECT_FALSE(DatatypeT::CopyBitField(&destination, 8, 0, &source, 8, 6, 3));
    EXPECT_FALSE(DatatypeT::CopyBitField(&destination, 8, 9, &source, 8, 0, 0));
    EXPECT_EQ(destination, 0x11);
    // A start equal to the size is allowed when nothing is copied, so an empty field at the very
    // end is valid.
    EXPECT_TRUE(DatatypeT::CopyBitField(&destination, 8, 8, &source, 8, 8, 0));
}

}  // namespace

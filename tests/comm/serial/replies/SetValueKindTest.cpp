/*
 * Pins down how one reply value is judged by a kind and its parameter, and how the small text
 * readers behave. The first table drives CAnalyzeCmd::IsSameValue with a set and a type of the
 * same member name, so that only the value decides. The second drives StrToNumStrict in both
 * bases, and the plain tests call the text predicates directly. Each test builds its own records,
 * so the order of running does not matter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "comm/serial/replies/CAnalyzeCmd.h"
#include "comm/serial/replies/IsDateTimeText.h"
#include "comm/serial/replies/IsDecimalText.h"
#include "comm/serial/replies/IsHexText.h"
#include "comm/serial/replies/SetTypeInfo.h"
#include "comm/serial/replies/StrToNumStrict.h"

namespace {

// What param means depends on kind: for 0 it is the number to equal, for 1 the count of digits,
// for 8 and 9 the digits in one item. Kind 2 ignores it, as the row with 99 shows.
struct KindCase {
    int32_t kind;
    int32_t param;
    const char* value;
    bool passes;
};

std::ostream& operator<<(std::ostream& out, const KindCase& c) {
    return out << "kind " << c.kind << " param " << c.param << " value \"" << c.value << "\"";
}

class ValueKindTable : public testing::TestWithParam<KindCase> {};

// Every value kind through IsSameValue, which is how replies are checked.
TEST_P(ValueKindTable, ValuePassesExactlyWhenItsKindSaysSo) {
    const KindCase& c = GetParam();
    SetTypeInfo type;
    ASSERT_TRUE(type.SetMember("DATA"));
    type.nKind = c.kind;
    type.nParam = c.param;
    MemValSet set;
    ASSERT_TRUE(set.SetMemVal("DATA", c.value));
    EXPECT_EQ(CAnalyzeCmd::IsSameValue(set, type), c.passes);
}

// Kind 0 reads the text as hexadecimal: with param 16, "0010" is 16 and passes, "0016" is 22 and
// fails. Empty text counts as 0, so it equals param 0, but param -1 is not matched even by "-1".
// For kind 3 ten characters fail even with param 10, while fourteen pass with 14; the first four
// digits may be FFFF, but 18 in the next two is already too high.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, ValueKindTable,
    testing::Values(
        // -1 and unknown kinds never pass.
        KindCase{-1, 0, "", false}, KindCase{-1, 0, "0", false}, KindCase{10, 0, "0", false},
        KindCase{-2, 0, "OK", false},
        // 0: whole hexadecimal number equal to the parameter.
        KindCase{0, 0, "0000", true}, KindCase{0, 0, "0", true}, KindCase{0, 0, "0x0", true},
        KindCase{0, 0, "", true}, KindCase{0, 16, "0010", true}, KindCase{0, 16, "10", true},
        KindCase{0, 16, "0016", false}, KindCase{0, 0x1010, "1010", true}, KindCase{0, 0x1010, "1010 ", false},
        KindCase{0, -1, "-1", false}, KindCase{0, 0xE210, "e210", true},
        // 1: fixed-length hexadecimal.
        KindCase{1, 2, "0G", false}, KindCase{1, 2, "A", false}, KindCase{1, 2, "ABC", false},
        KindCase{1, 2, "ab", true}, KindCase{1, 2, "7F", true}, KindCase{1, 0, "", true},
        // 2: hexadecimal of any length.
        KindCase{2, 0, "", true}, KindCase{2, 99, "0123456789abcdefABCDEF", true}, KindCase{2, 0, "12 3", false},
        KindCase{2, 0, "0x12", false},
        // 3: date-time text.
        KindCase{3, 12, "123401020304", true}, KindCase{3, 12, "FFFF173B3B63", true},
        KindCase{3, 12, "FFFF183B3B63", false}, KindCase{3, 12, "FFFF173B3C63", false},
        KindCase{3, 12, "FFFF173B3B64", false}, KindCase{3, 10, "1234010203", false},
        KindCase{3, 12, "1234010203", false}, KindCase{3, 12, "G23401020304", false},
        KindCase{3, 14, "12340102030400", true},
        // 4 and 5: any text holding a digit (4 with its length).
        KindCase{4, 2, "12", true}, KindCase{4, 2, "1A", true}, KindCase{4, 2, "AB", false},
        KindCase{4, 2, "123", false}, KindCase{5, 0, "", false}, KindCase{5, 0, "AB", false},
        KindCase{5, 0, "-5", true}, KindCase{5, 0, "A1", true},
        // 6 and 7: result words, exact case.
        KindCase{6, 0, "NEXT", true}, KindCase{6, 0, "OK", true}, KindCase{6, 0, "NG", true},
        KindCase{6, 0, "ok", false}, KindCase{6, 0, "", false}, KindCase{7, 0, "NEXT", false},
        KindCase{7, 0, "OK", true}, KindCase{7, 0, "NG", true}, KindCase{7, 0, "ok", false},
        KindCase{7, 0, "OK ", false},
        // 8 and 9: hexadecimal item lists.
        KindCase{8, 4, "0A0B;0C0D;", true}, KindCase{8, 4, "0A0B;0C0D;xyz", true},
        KindCase{8, 4, "0A0B;;", false}, KindCase{8, 4, "0A0B", false}, KindCase{8, 4, "0A0G;", false},
        KindCase{8, 4, "0001;02;", false}, KindCase{8, 10, "", false}, KindCase{9, 10, "", true},
        KindCase{9, 10, "0123456789;", true}, KindCase{9, 10, "012345678;", false}));

// Kind -1 matches no value, so a record whose kind was never set refuses a reply instead of
// letting it through.
TEST(SetTypeInfoTest, FreshRecordIsUnsetAndRequired) {
    const SetTypeInfo type;
    EXPECT_STREQ(type.szMember, "");
    EXPECT_EQ(type.nKind, -1);
    EXPECT_EQ(type.nParam, 0);
    EXPECT_EQ(type.ePattern, 0);
}

// Fifteen characters, A to O, still fit; the sixteenth makes the call fail without cutting the
// name short or clearing the one already set.
TEST(SetTypeInfoTest, NameOverFifteenCharactersIsRefusedAndKeepsTheOldName) {
    SetTypeInfo type;
    ASSERT_TRUE(type.SetMember("ABCDEFGHIJKLMNO"));
    EXPECT_FALSE(type.SetMember("ABCDEFGHIJKLMNOP"));
    EXPECT_STREQ(type.szMember, "ABCDEFGHIJKLMNO");
}

// The value OK is good in both halves; only the letter case of the name changes the answer. The
// second SetMemVal replaces what the first stored.
TEST(SetTypeInfoTest, MemberNameMustMatchExactlyWhateverTheValue) {
    SetTypeInfo type;
    ASSERT_TRUE(type.SetMember("RES"));
    type.nKind = kKindResult;
    MemValSet set;
    ASSERT_TRUE(set.SetMemVal("res", "OK"));
    EXPECT_FALSE(CAnalyzeCmd::IsSameValue(set, type));
    ASSERT_TRUE(set.SetMemVal("RES", "OK"));
    EXPECT_TRUE(CAnalyzeCmd::IsSameValue(set, type));
}

// Text that cannot be read expects -1, which is also what "-10" plus 9 would be: the result alone
// does not tell a failure from a real -1.
struct NumberCase {
    const char* text;
    bool hexadecimal;
    int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
    return out << '"' << c.text << "\" base " << (c.hexadecimal ? 16 : 10);
}

class StrToNumStrictTable : public testing::TestWithParam<NumberCase> {};

TEST_P(StrToNumStrictTable, ReadsTheWholeTextOrFails) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(StrToNumStrict(c.text, c.hexadecimal), c.expected);
}

// Numbers out of range stop at the limits: 80000000 hexadecimal is one above INT32_MAX and yields
// INT32_MAX, -80000001 is one below INT32_MIN and yields INT32_MIN. Space is allowed in front but
// not behind: "  7F" gives 127, "7F " gives -1. Empty text is 0, yet a lone space is -1. The
// prefix 0x counts only in base 16 and needs a digit after it.
INSTANTIATE_TEST_SUITE_P(
    Numbers, StrToNumStrictTable,
    testing::Values(NumberCase{"", true, 0}, NumberCase{"", false, 0}, NumberCase{"0", true, 0},
                    NumberCase{"1A", true, 26}, NumberCase{"1a", true, 26}, NumberCase{"1A", false, -1},
                    NumberCase{"0x1A", true, 26}, NumberCase{"0X1A", true, 26}, NumberCase{"0x", true, -1},
                    NumberCase{"0xG", true, -1}, NumberCase{"0x1A", false, -1}, NumberCase{"  7F", true, 127},
                    NumberCase{"\t+10", false, 10}, NumberCase{"-10", false, -10}, NumberCase{"-1", true, -1},
                    NumberCase{"7F ", true, -1}, NumberCase{" ", true, -1}, NumberCase{"-", false, -1},
                    NumberCase{"12G", true, -1}, NumberCase{"7FFFFFFF", true, INT32_MAX},
                    NumberCase{"80000000", true, INT32_MAX}, NumberCase{"FFFFFFFFFFFFFFFFFFFF", true, INT32_MAX},
                    NumberCase{"-80000001", true, INT32_MIN}, NumberCase{"2147483647", false, INT32_MAX},
                    NumberCase{"99999999999", false, INT32_MAX}, NumberCase{"E210", true, 0xE210}));

TEST(ValueTextTest, HexTextAcceptsOnlyHexadecimalDigits) {
    EXPECT_TRUE(IsHexText(""));
    EXPECT_TRUE(IsHexText("0123456789abcdefABCDEF"));
    EXPECT_FALSE(IsHexText("0x1"));
    EXPECT_FALSE(IsHexText("12 "));
    EXPECT_FALSE(IsHexText("-1"));
    // The explicit length keeps the zero byte inside the text, and the split literal keeps the
    // zero and the 2 from being read as one octal escape.
    EXPECT_FALSE(IsHexText(std::string("1\0" "2", 3)));
}

// A pass does not mean that the text converts: "1A" passes here, while StrToNumStrict gives -1 for
// it in base 10.
TEST(ValueTextTest, DecimalTextNeedsOnlyOneDigit) {
    EXPECT_TRUE(IsDecimalText("1A"));
    EXPECT_TRUE(IsDecimalText("A1"));
    EXPECT_TRUE(IsDecimalText("-5"));
    EXPECT_FALSE(IsDecimalText(""));
    EXPECT_FALSE(IsDecimalText("AB"));
}

TEST(ValueTextTest, DateTimeNeedsTwelveCharactersAndTimeFieldsInRange) {
    EXPECT_TRUE(IsDateTimeText("000000000000", 12));
    EXPECT_TRUE(IsDateTimeText("FFFF173B3B63", 12));
    EXPECT_FALSE(IsDateTimeText("FFFF173B3B63", 11));
    EXPECT_FALSE(IsDateTimeText("FFFF173B3B63", -1));
    EXPECT_FALSE(IsDateTimeText("FFFF173B3B", 10));
    EXPECT_FALSE(IsDateTimeText("", 0));
    // A number reader could take +B as 11, which is in range, so a sign has to be refused as a
    // character that is no hexadecimal digit.
    EXPECT_FALSE(IsDateTimeText("FFFF17+B3B63", 12));
}

// Only items closed by a semicolon are measured: "0001;0002" passes on its first item alone. At
// least one such item is needed, so "0A0B" and empty text fail, and the empty item in ";" fails on
// its length.
TEST(ValueTextTest, HexListExaminesNothingAfterTheLastSeparator) {
    EXPECT_TRUE(CAnalyzeCmd::IsHexList("0A0B;0C0D;", 4));
    EXPECT_TRUE(CAnalyzeCmd::IsHexList("0A0B;0C0D;xyz", 4));
    EXPECT_TRUE(CAnalyzeCmd::IsHexList("0001;0002", 4));
    EXPECT_FALSE(CAnalyzeCmd::IsHexList("0A0B;;", 4));
    EXPECT_FALSE(CAnalyzeCmd::IsHexList("0A0B", 4));
    EXPECT_FALSE(CAnalyzeCmd::IsHexList(";", 4));
    EXPECT_FALSE(CAnalyzeCmd::IsHexList("", 4));
}

}  // namespace

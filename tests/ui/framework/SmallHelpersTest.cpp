/*
 * Checks small conversion and copy helpers at the edges of their input, mostly through tables of
 * cases. Where a helper can refuse its input, the tests look at the output buffer as well as the
 * result, because a refused call must leave that buffer as it was.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "ui/framework/BytesToHexString.h"
#include "ui/framework/CopyBits.h"
#include "ui/framework/ListCellArea.h"
#include "ui/framework/ParseIpv4Address.h"
#include "ui/framework/ParseNumberText.h"

namespace {

struct NumberCase {
    const char* text;
    bool hexadecimal;
    int expected;
};

// Leading space is accepted and trailing space is not. The result -1 is ambiguous: it stands for
// unreadable text and also for the valid text "-1". Empty text gives 0, not -1. Hex FFFFFFFF is
// 4294967295, which is clamped to 2147483647 and does not wrap round to -1.
TEST(ParseNumberText, WholeTextOrMinusOneClampedTo32Bits) {
    const NumberCase cases[] = {
        {" 12", false, 12},
        {"12 ", false, -1},
        {"1F", true, 31},
        {"1F", false, -1},
        {"0x1F", true, 31},
        {"0x1F", false, -1},
        {"", false, 0},
        {"", true, 0},
        {"-1", false, -1},
        {"-1", true, -1},
        {"99999999999", false, 2147483647},
        {"-99999999999", false, -2147483647 - 1},
        {"FFFFFFFF", true, 2147483647},
        {"\xE6\x97\xA5", false, -1},
    };
    // The texts are decoded as UTF-8 because the last one is a multi-byte character.
    for (const NumberCase& c : cases)
        EXPECT_EQ(ParseNumberText(QString::fromUtf8(c.text), c.hexadecimal), c.expected)
            << '"' << c.text << "\" hex " << c.hexadecimal;
}

TEST(BytesToHexString, UpperCasePairsWithoutSeparators) {
    const uint8_t bytes[] = {0x01, 0xAB, 0x00};
    EXPECT_EQ(BytesToHexString(bytes, 3), QStringLiteral("01AB00"));
    EXPECT_EQ(BytesToHexString(bytes, 0), QString());
    // A negative count is treated like zero, and a null pointer gives an empty string whatever the
    // count says.
    EXPECT_EQ(BytesToHexString(bytes, -2), QString());
    EXPECT_EQ(BytesToHexString(nullptr, 5), QString());
}

struct CopyCase {
    const char* name;
    uint32_t dstStart;
    uint32_t srcStart;
    uint32_t count;
    bool expected;
    std::array<uint8_t, 4> dstAfter;
};

// Bit 0 is the highest bit of the first byte. Copying source bit 31, the 1 in 0x01, to bit 0
// therefore gives 0x80, and the top two bits of 0xC0 placed at bit 30 give 0x03. A count of 0
// succeeds even at position 32, just past the last bit.
TEST(CopyBits, CopiesInsideBothBuffersOnlyAndNeverWraps) {
    const uint8_t source[4] = {0xC0, 0x00, 0x00, 0x01};
    const std::array<uint8_t, 4> untouched = {0x00, 0x00, 0x00, 0x00};
    // The last three cases overflow a 32-bit sum: 0xFFFFFFFE + 4 is 2 and 1 + 0xFFFFFFFF is 0, so
    // a plain check of start plus count against 32 would let them through.
    const CopyCase cases[] = {
        {"count 3 past the end", 30, 0, 3, false, untouched},
        {"count 2 into the last bits", 30, 0, 2, true, {0x00, 0x00, 0x00, 0x03}},
        {"count 0", 30, 0, 0, true, untouched},
        {"count 0 at the very end", 32, 32, 0, true, untouched},
        {"one bit past the source", 0, 31, 2, false, untouched},
        {"last source bit to first", 0, 31, 1, true, {0x80, 0x00, 0x00, 0x00}},
        {"destination start near 2^32", 0xFFFFFFFEu, 0, 4, false, untouched},
        {"source start near 2^32", 0, 0xFFFFFFFFu, 2, false, untouched},
        {"count near 2^32", 1, 0, 0xFFFFFFFFu, false, untouched},
    };
    for (const CopyCase& c : cases) {
        std::array<uint8_t, 4> destination = untouched;
        EXPECT_EQ(CopyBits(destination.data(), 32, c.dstStart, source, 32, c.srcStart, c.count), c.expected)
            << c.name;
        EXPECT_EQ(destination, c.dstAfter) << c.name;
    }
}

// The eight bits 0x5A go to bit 4 and straddle both bytes. The first keeps its upper F and takes
// 5, where ones have to be cleared; the second takes A and keeps its lower 0.
TEST(CopyBits, ClearsAndSetsOnlyTheBitsCopied) {
    uint8_t destination[2] = {0xFF, 0x00};
    const uint8_t source[1] = {0x5A};
    ASSERT_TRUE(CopyBits(destination, 16, 4, source, 8, 0, 8));
    EXPECT_EQ(destination[0], 0xF5);
    EXPECT_EQ(destination[1], 0xA0);
}

TEST(ListCellArea, StartsZeroed) {
    // A const object without an initialiser compiles only if the type sets its own fields, so the
    // zeros cannot come from this test.
    const ListCellArea area;
    EXPECT_EQ(area.pBytes, nullptr);
    EXPECT_EQ(area.dwExtra1, 0u);
    EXPECT_EQ(area.dwExtra2, 0u);
    EXPECT_EQ(area.dwByteCount, 0u);
}

struct AddressCase {
    const char* text;
    bool expected;
    std::array<uint8_t, 4> bytes;
    const char* canonical;
};

// Parts are read as decimal even with a leading zero: "010" is 10, not octal 8, and is written
// back as "10". Signs, exponents, spaces and trailing text are refused, as is a number too large
// for an integer.
TEST(ParseIpv4Address, ExactlyFourDecimalPartsUpTo255) {
    const AddressCase cases[] = {
        {"192.168.1.10", true, {0xC0, 0xA8, 0x01, 0x0A}, "192.168.1.10"},
        {"0.0.0.0", true, {0, 0, 0, 0}, "0.0.0.0"},
        {"255.255.255.255", true, {255, 255, 255, 255}, "255.255.255.255"},
        {"010.0.0.1", true, {0x0A, 0x00, 0x00, 0x01}, "10.0.0.1"},
        {"192.168.1", false, {}, nullptr},
        {"192.168.1.256", false, {}, nullptr},
        {"1.2.3.4.5", false, {}, nullptr},
        {"1.2.3.4.", false, {}, nullptr},
        {"1..3.4", false, {}, nullptr},
        {" 1.2.3.4", false, {}, nullptr},
        {"1.2.3.4 ", false, {}, nullptr},
        {"1.2.3.4/x?y", false, {}, nullptr},
        {"1e1.2.3.4", false, {}, nullptr},
        {"-0.2.3.4", false, {}, nullptr},
        {"+1.2.3.4", false, {}, nullptr},
        {"1.2.3.99999999999", false, {}, nullptr},
        {"", false, {}, nullptr},
    };
    for (const AddressCase& c : cases) {
        std::array<uint8_t, 4> out = {0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(ParseIpv4Address(QString::fromLatin1(c.text), out.data(), 4), c.expected) << '"' << c.text << '"';
        if (!c.expected) {
            // The fill must survive a refused text, including those that go wrong after three good
            // parts. The extra parentheses keep the comma in the array type from splitting the
            // macro's arguments.
            EXPECT_EQ(out, (std::array<uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE})) << "changed by \"" << c.text << '"';
            // Refused cases have no canonical text, so the null pointer must not reach the
            // comparison below.
            continue;
        }
        EXPECT_EQ(out, c.bytes) << c.text;
        EXPECT_EQ(Ipv4AddressText(out.data()), QString::fromLatin1(c.canonical)) << c.text;
    }
}

// The size is checked before use: 3 is refused although the array behind it has room for four
// bytes.
TEST(ParseIpv4Address, OutputSmallerThanFourBytesOrMissing) {
    uint8_t out[4] = {};
    EXPECT_FALSE(ParseIpv4Address(QStringLiteral("1.2.3.4"), out, 3));
    EXPECT_FALSE(ParseIpv4Address(QStringLiteral("1.2.3.4"), nullptr, 4));
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "ui/iolink/values/ShownValueReader.h"

namespace {

const ShownType kInt32{IoddType::kIntegerT, 32};
const ShownType kUInt16{IoddType::kUIntegerT, 16};
const ShownType kFloat{IoddType::kFloat32T, 0};
const ShownType kText{IoddType::kStringT, 0};
const ShownType kBool{IoddType::kBooleanT, 0};

struct ReadCase {
    const char* gradient;
    const char* offset;
    const char* displayFormat;
    ShownType type;
    const char* shown;
    bool readable;
    const char* raw;
};

// A value typed as the row shows it becomes the raw value the device gets.
TEST(ShownValueReaderTest, ReadsTheShownFormBackIntoTheRawValue) {
    const ReadCase cases[] = {
        {"0.0001", "0", "Dec.4", kInt32, "50.0000", true, "500000"},
        {"0.0001", "0", "Dec.4", kInt32, "0.1", true, "1000"},
        {"0.0001", "0", "Dec.4", kInt32, "-100", true, "-1000000"},
        // Rounded to the nearest raw step.
        {"0.01", "", "Dec.2", kUInt16, "7.499", true, "750"},
        {"0.5", "10", "", kInt32, "11", true, "2"},
        {"0.0001", "0", "Dec.4", kInt32, "abc", false, ""},
        {"0.0001", "0", "Dec.4", kInt32, "1,5", false, ""},
        {"", "", "Dec.2", kUInt16, "5.00", true, "5"},
        {"", "", "Dec.2", kUInt16, "5.5", false, ""},
        {"", "", "", kInt32, "-7", true, "-7"},
        {"", "", "Hex", kUInt16, "0x1F4", true, "500"},
        {"", "", "Hex", kUInt16, "1f4", true, "500"},
        {"", "", "Hex", kUInt16, "0x", false, ""},
        {"", "", "Hex", kUInt16, "12G", false, ""},
        {"", "", "Bin", kUInt16, "0b00000101", true, "5"},
        {"", "", "Bin", kUInt16, "102", false, ""},
        {"0.0001", "0", "Dec.4", kFloat, "100", true, "1000000"},
        {"", "", "", kFloat, "1.5", true, "1.5"},
        {"", "", "", kText, " a text ", true, " a text "},
        {"", "", "", kBool, "true", true, "true"},
        // Integers are read exactly over all 64 bits, in each form the row shows them.
        {"", "", "", {IoddType::kUIntegerT, 64}, "18446744073709551615", true, "18446744073709551615"},
        {"", "", "", {IoddType::kUIntegerT, 64}, "18446744073709551616", false, ""},
        {"", "", "", {IoddType::kIntegerT, 64}, "-9223372036854775808", true, "-9223372036854775808"},
        {"", "", "Dec.2", {IoddType::kIntegerT, 64}, "-9223372036854775808", true, "-9223372036854775808"},
        {"", "", "Hex", {IoddType::kUIntegerT, 64}, "0xFFFFFFFFFFFFFFFF", true, "18446744073709551615"},
        // A signed integer's hexadecimal or binary digits are two's complement of its length;
        // a "-" before them makes the value negative.
        {"", "", "Hex", {IoddType::kIntegerT, 24}, "0xF85EE0", true, "-500000"},
        {"", "", "Hex", {IoddType::kIntegerT, 24}, "-0x61A80", true, "-400000"},
        {"", "", "Hex", {IoddType::kIntegerT, 24}, "-400000", true, "-4194304"},
        {"", "", "Hex", {IoddType::kIntegerT, 64}, "8000000000000000", true, "-9223372036854775808"},
        {"", "", "Hex", {IoddType::kIntegerT, 24}, "0x7FFFFF", true, "8388607"},
        {"", "", "Hex", {IoddType::kIntegerT, 24}, "0x1000000", true, "16777216"},
        {"", "", "Bin", {IoddType::kIntegerT, 8}, "0b11111111", true, "-1"},
        {"", "", "Bin", {IoddType::kUIntegerT, 16}, "0b0001001000110101", true, "4661"},
        {"", "", "Hex", {IoddType::kUIntegerT, 8}, "-0x1", true, "-1"},
        // A scaled "Hex" or "Bin" row shows, and so reads back, a decimal number.
        {"2", "", "Hex", kUInt16, "50.000000", true, "25"},
        {"0.5", "", "Bin", kUInt16, "3.500000", true, "7"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " " + c.displayFormat + " gradient " + c.gradient);
        const ShownValueReader reader(c.gradient, c.offset, c.displayFormat, c.type, "");
        std::string raw = "untouched";
        EXPECT_EQ(reader.ToRaw(c.shown, raw), c.readable);
        if (c.readable) {
            EXPECT_EQ(raw, c.raw);
        }
    }
}

// A date typed alone keeps the time of day of the value it replaces.
TEST(ShownValueReaderTest, ADateAloneKeepsTheTimeOfDay) {
    const ShownType time{IoddType::kTimeT, 0};
    std::string raw;
    ASSERT_TRUE(ShownValueReader("", "", "", time, "2023/02/28 03:21:33").ToRaw("2024/05/31", raw));
    EXPECT_EQ(raw, "2024/05/31 03:21:33");
    ASSERT_TRUE(ShownValueReader("", "", "", time, "2023/02/28 03:21:33").ToRaw("2024/05/31 12:00:00", raw));
    EXPECT_EQ(raw, "2024/05/31 12:00:00");
    ASSERT_TRUE(ShownValueReader("", "", "", time, "").ToRaw("2024/05/31", raw));
    EXPECT_EQ(raw, "2024/05/31");
}

}  // namespace

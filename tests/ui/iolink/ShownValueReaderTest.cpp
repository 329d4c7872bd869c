/*
 * Runs a table of typed texts through a reader built from a row's gradient, offset, display format
 * and type code. ToRaw answers whether the text can be read and hands the raw value back through a
 * string. That string is compared just for the readable cases; for the others the refusal alone
 * counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/iolink/menu/ShownValueReader.h"

namespace {

struct ReadCase {
    const char* gradient;
    const char* offset;
    const char* displayFormat;
    IoddTypeCode type;
    const char* shown;
    bool readable;
    const char* raw;
};

// A value typed as the row shows it becomes the raw value the device gets.
TEST(ShownValueReaderTest, ReadsTheShownFormBackIntoTheRawValue) {
    // The expected value is (shown - offset) / gradient: 11 with offset 10 and gradient 0.5 gives
    // 2, and 7.499 with gradient 0.01 gives 749.9, so 750. Without a gradient an integer row takes
    // 5.00 but not 5.5, which has no whole raw value.
    const ReadCase cases[] = {
        {"0.0001", "0", "Dec.4", IoddType::kIntegerT, "50.0000", true, "500000"},
        {"0.0001", "0", "Dec.4", IoddType::kIntegerT, "0.1", true, "1000"},
        {"0.0001", "0", "Dec.4", IoddType::kIntegerT, "-100", true, "-1000000"},
        // Rounded to the nearest raw step.
        {"0.01", "", "Dec.2", IoddType::kUIntegerT, "7.499", true, "750"},
        {"0.5", "10", "", IoddType::kIntegerT, "11", true, "2"},
        {"0.0001", "0", "Dec.4", IoddType::kIntegerT, "abc", false, ""},
        {"0.0001", "0", "Dec.4", IoddType::kIntegerT, "1,5", false, ""},
        {"", "", "Dec.2", IoddType::kUIntegerT, "5.00", true, "5"},
        {"", "", "Dec.2", IoddType::kUIntegerT, "5.5", false, ""},
        {"", "", "", IoddType::kIntegerT, "-7", true, "-7"},
        {"", "", "Hex", IoddType::kUIntegerT, "0x1F4", true, "500"},
        {"", "", "Hex", IoddType::kUIntegerT, "1f4", true, "500"},
        {"", "", "Hex", IoddType::kUIntegerT, "0x", false, ""},
        {"", "", "Hex", IoddType::kUIntegerT, "12G", false, ""},
        {"", "", "Bin", IoddType::kUIntegerT, "0b00000101", true, "5"},
        {"", "", "Bin", IoddType::kUIntegerT, "102", false, ""},
        {"0.0001", "0", "Dec.4", IoddType::kFloat32T, "100", true, "1000000"},
        {"", "", "", IoddType::kFloat32T, "1.5", true, "1.5"},
        {"", "", "", IoddType::kStringT, " a text ", true, " a text "},
        {"", "", "", IoddType::kBooleanT, "true", true, "true"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " " + c.displayFormat + " gradient " + c.gradient);
        const ShownValueReader reader(c.gradient, c.offset, c.displayFormat, c.type);
        // The start text differs from each expected raw value, so a reader that returns true
        // without writing its result fails the comparison.
        std::string raw = "untouched";
        EXPECT_EQ(reader.ToRaw(c.shown, raw), c.readable);
        if (c.readable) {
            EXPECT_EQ(raw, c.raw);
        }
    }
}

}  // namespace

/*
 * Pins down the conversion between analog channel words and values in volts or milliamperes. A
 * format number from 0 to 7 decides how a word holds its count and sign, and a range code gives
 * the limits the count is scaled to. The tests go through CUIDataCnv for whole conversions and
 * through AnalogUnitBaseForUIDisplay for the decoding and encoding steps below them. They also
 * cover the range table and the mapping from a unit's range setting to its conversion code.
 */
#include <functional>

#include "UnitsTestSupport.h"
#include "ui/units/AnalogRange.h"
#include "ui/units/AnalogUnitBaseForUIDisplay.h"
#include "ui/units/CUIDataCnv.h"

namespace {

class AnalogConversionTest : public UnitsTest {
protected:
    CUIDataCnv m_registry;
};

TEST_F(AnalogConversionTest, RawWordsToValues) {
    struct Case {
        uint8_t format;
        uint8_t range;
        uint16_t raw;
        double value;
    };
    // Counts are scaled by full scale plus one: format 0 in 4 to 20 mA turns 0x0800 into 4 + 16 *
    // 2048 / 4096 = 12. Signed formats scale the upper limit and apply the sign, so 0x8800 in
    // format 3 is -5 even in the 0 to 10 V range. Format 7 is two's complement.
    const Case cases[] = {
        {0, 11, 0x0000, 4.0},   {0, 11, 0x0800, 12.0},  {0, 0, 0x0000, -10.0}, {0, 0, 0x0800, 0.0},
        {0, 0, 0x0FFF, 10.0},   {3, 0, 0x8FFF, -10.0},  {3, 0, 0x0800, 5.0},    {7, 0, 0x7FFF, 10.0},
        {7, 0, 0x8000, -10.0},  {7, 0, 0xFFFF, -10.0 / 32768}, {3, 2, 0x8800, -5.0}, {1, 12, 0xFFFF, 20.0},
        {2, 1, 0x0FFF, -5.0},   {4, 0, 0x7FF8, 10.0},
    };
    for (const Case& row : cases) {
        EXPECT_NEAR(m_registry.AnalogRawToValue(row.format, row.range, row.raw), row.value, 1e-12)
            << int(row.format) << " " << int(row.range) << " " << std::hex << row.raw;
    }
    // The full-scale count is the end of the range, not one step below it.
    EXPECT_EQ(m_registry.AnalogRawToValue(0, 11, 0x0FFF), 20.0);
}

TEST_F(AnalogConversionTest, ValuesToRawWords) {
    struct Case {
        uint8_t format;
        uint8_t range;
        double value;
        int raw;
    };
    // The inverse scaling: 12 mA gives (12 - 4) / 16 * 4096 = 0x0800, while 20 mA gives 0x0FFF, as
    // 0x1000 would not fit in twelve bits. Format 4 holds its count three bits up, so 5 V is
    // 0x0800 shifted to 0x4000. Range codes 5 and 99 have no limits and give 0.
    const Case cases[] = {
        {0, 11, 12.0, 0x0800}, {0, 11, 20.0, 0x0FFF}, {3, 0, -5.0, 0x8800}, {7, 0, -5.0, 0xC000},
        {7, 0, -10.0, 0x8000}, {7, 0, 10.0, 0x7FFF},  {0, 0, 0.0, 0x0800},  {0, 5, 0.0, 0x0000},
        {0, 99, 3.0, 0x0000},  {2, 0, -10.0, 0x0FFF}, {4, 0, 5.0, 0x4000},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(m_registry.AnalogValueToRaw(row.format, row.range, row.value), row.raw)
            << int(row.format) << " " << int(row.range) << " " << row.value;
    }
    // There and back: -5 V becomes 0xC000, whose magnitude 0x4000 is exactly half of 0x8000.
    EXPECT_DOUBLE_EQ(m_registry.AnalogRawToValue(7, 0, static_cast<uint16_t>(m_registry.AnalogValueToRaw(7, 0, -5.0))),
                     -5.0);
}

TEST_F(AnalogConversionTest, PercentagesOfFullScale) {
    struct Case {
        uint8_t format;
        double percent;
        int raw;
    };
    // Percentages scale the highest count itself and drop the fraction: 50 % of 4095 is 2047.5,
    // giving 0x07FF, where the value conversion gives 0x0800 for mid-range. Format 4 then shifts
    // this to 0x3FF8.
    const Case cases[] = {{0, 0.0, 0x0000}, {0, 50.0, 0x07FF}, {0, 100.0, 0x0FFF}, {1, 100.0, 0xFFFF},
                          {7, 100.0, 0x7FFF}, {4, 50.0, 0x3FF8}, {3, 100.0, 0x0FFF}, {2, 50.0, 0x03FF}};
    for (const Case& row : cases) {
        EXPECT_EQ(m_registry.AnalogPercentToRaw(row.format, 11, row.percent), row.raw)
            << int(row.format) << " " << row.percent;
    }
}

TEST_F(AnalogConversionTest, WordsEachFormatAccepts) {
    // Indexed by format, so the order matters. Format 3 leaves bit 15 free for its sign and needs
    // bits 12 to 14 clear; formats 4 and 5 need the low three bits clear.
    const std::function<bool(uint16_t)> accepts[] = {
        [](uint16_t w) { return w <= 0x0FFF; },
        [](uint16_t) { return true; },
        [](uint16_t w) { return (w & 0xF000) == 0; },
        [](uint16_t w) { return (w & 0x7000) == 0; },
        [](uint16_t w) { return (w & 0x0007) == 0; },
        [](uint16_t w) { return (w & 0x0007) == 0; },
        [](uint16_t) { return true; },
        [](uint16_t) { return true; },
    };
    for (uint8_t format = 0; format < 8; ++format) {
        // Counting gives one failure per format instead of up to 65536.
        int mismatches = 0;
        // The counter is wider than the word: a 16-bit one would wrap to 0 after 0xFFFF and never
        // end the loop.
        for (uint32_t word = 0; word <= 0xFFFF; ++word) {
            const bool valid = m_registry.IsAnalogRawValid(format, static_cast<uint16_t>(word));
            if (valid != accepts[format](static_cast<uint16_t>(word))) ++mismatches;
        }
        EXPECT_EQ(mismatches, 0) << "format " << int(format);
    }
    EXPECT_FALSE(m_registry.IsAnalogRawValid(4, 9));
    EXPECT_TRUE(m_registry.IsAnalogRawValid(4, 8));
}

TEST_F(AnalogConversionTest, AFormatOutsideTheTableConvertsNothing) {
    // The first number past the eight formats, and the largest a byte can hold.
    for (uint8_t format : {uint8_t{8}, uint8_t{255}}) {
        EXPECT_EQ(m_registry.AnalogRawToValue(format, 0, 0x0800), 0.0);
        EXPECT_EQ(m_registry.AnalogValueToRaw(format, 0, 5.0), 0);
        EXPECT_EQ(m_registry.AnalogPercentToRaw(format, 0, 50.0), 0);
        EXPECT_FALSE(AnalogUnitBaseForUIDisplay::FormatHasSign(format));
        // The step samples 256 words, from 0 to 0xFFFF inclusive.
        for (uint32_t word = 0; word <= 0xFFFF; word += 0x0101) {
            EXPECT_FALSE(m_registry.IsAnalogRawValid(format, static_cast<uint16_t>(word)));
        }
    }
}

TEST_F(AnalogConversionTest, RangeTable) {
    struct Case {
        uint8_t code;
        int upper;
        int lower;
        const char* unit;
    };
    // Codes 5 and 13 lie just past the two groups of ranges; they give zero limits and an empty
    // unit, not a null pointer.
    const Case cases[] = {{0, 10, -10, "V"}, {1, 5, -5, "V"},     {2, 10, 0, "V"},   {3, 5, 0, "V"},
                          {4, 5, 1, "V"},    {10, 20, -20, "mA"}, {11, 20, 4, "mA"}, {12, 20, 0, "mA"},
                          {5, 0, 0, ""},     {13, 0, 0, ""}};
    for (const Case& row : cases) {
        const AnalogRange range = GetAnalogRange(row.code);
        EXPECT_EQ(range.upper, row.upper) << int(row.code);
        EXPECT_EQ(range.lower, row.lower) << int(row.code);
        EXPECT_STREQ(range.unit, row.unit) << int(row.code);
    }
}

TEST_F(AnalogConversionTest, TheInputOutputUnitsRangesMapToConversionCodes) {
    const uint8_t settings[] = {0, 1, 2, 3, 4, 10, 11, 12};
    // For this unit, setting 0 means code 2 (0 to 10 V) and setting 10 means code 11 (4 to 20 mA),
    // so none of its codes has a negative limit. Settings 3, 4 and 12 keep their number.
    const uint8_t forInputOutput[] = {2, 3, 4, 3, 4, 11, 12, 12};
    for (size_t i = 0; i < std::size(settings); ++i) {
        EXPECT_EQ(GetConversionRangeCode(0x51180202, settings[i]), forInputOutput[i]) << int(settings[i]);
        for (uint32_t other : {0x52080800u, 0x51100004u, 0x2B080000u}) {
            EXPECT_EQ(GetConversionRangeCode(other, settings[i]), settings[i]) << std::hex << other;
        }
    }
    // 5 V forced on an input/output channel set to "DC 0-10 V" in format 0 is half of full scale.
    const uint8_t range = GetConversionRangeCode(0x51180000, 0);
    // Setting 0 used unmapped would mean -10 to 10 V, and 5 V would come out as 15 / 20 * 4096 =
    // 0x0C00.
    EXPECT_EQ(m_registry.AnalogValueToRaw(0, range, 5.0), 0x0800);
    EXPECT_DOUBLE_EQ(m_registry.AnalogRawToValue(0, range, 0x0800), 5.0);
}

TEST_F(AnalogConversionTest, DecodingAndEncoding) {
    // The negative side has one step more than the positive one, so 0x8000 gets a full scale of
    // its own that equals its magnitude; -1 keeps 0x7FFF.
    const auto negativeFull = AnalogUnitBaseForUIDisplay::DecodeRaw(7, 0x8000);
    EXPECT_EQ(negativeFull.magnitude, 0x8000);
    EXPECT_EQ(negativeFull.fullScale, 0x8000);
    EXPECT_TRUE(negativeFull.negative);
    const auto minusOne = AnalogUnitBaseForUIDisplay::DecodeRaw(7, 0xFFFF);
    EXPECT_EQ(minusOne.magnitude, 1);
    EXPECT_EQ(minusOne.fullScale, 0x7FFF);
    // Without the sign bit the word is 0x0FF8, and three bits down that is 0x01FF.
    const auto shifted = AnalogUnitBaseForUIDisplay::DecodeRaw(5, 0x8FF8);
    EXPECT_EQ(shifted.magnitude, 0x01FF);
    EXPECT_TRUE(shifted.negative);
    // A zero count drops the sign. Further down, a count above the maximum is limited to it, and
    // format 0, having no sign, ignores the negative flag.
    EXPECT_EQ(AnalogUnitBaseForUIDisplay::EncodeRaw(7, 0, true), 0);
    EXPECT_EQ(AnalogUnitBaseForUIDisplay::EncodeRaw(7, 1, true), 0xFFFF);
    EXPECT_EQ(AnalogUnitBaseForUIDisplay::EncodeRaw(2, 0x07FF, true), 0x0FFF);
    EXPECT_EQ(AnalogUnitBaseForUIDisplay::EncodeRaw(0, 0xFFFF, true), 0x0FFF);
    EXPECT_FALSE(AnalogUnitBaseForUIDisplay::FormatHasSign(1));
    EXPECT_TRUE(AnalogUnitBaseForUIDisplay::FormatHasSign(2));
}

}  // namespace

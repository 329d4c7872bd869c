/*
 * Holds unit identity words against what is derived from them: the mask and key that select a
 * kind, the input and output sizes, and the channel count. One table drives these checks for each
 * word, including the error text that GetChannelCount writes when it has no count and returns 255.
 * The remaining tests pin that message exactly, and the family taken from the top bits.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/units/UnitIdWord.h"

namespace {

// One word with its expected results; key is the word after masking, and a channels value of 255
// means that no count is known, which also decides whether a log line is expected.
struct WordCase {
    const char* name;
    uint32_t word;
    uint32_t mask;
    uint32_t key;
    uint16_t inputBytes;
    uint16_t outputBytes;
    uint8_t channels;
};

TEST(UnitIdWordTest, KindMaskSizesAndChannelsOfEveryExampleWord) {
    // The two low bytes hold the input and output sizes. On the IO-Link master, bits 16 and 17 add
    // 256 to them: 0xD3031020 gives 0x10 + 256 = 272 and 0x20 + 256 = 288, while 0xD301FFFF
    // extends the input alone to 511. The same bits in 0x2B1B0302 add nothing, leaving 3 and 2.
    const WordCase cases[] = {
        {"EtherCAT terminal", 0x07000000, 0xFFFF0000, 0x07000000, 0, 0, 0},
        {"EtherNet/IP terminal", 0x07010203, 0xFFFF0000, 0x07010000, 2, 3, 0},
        {"CC-Link IE Field Basic terminal", 0x07020000, 0xFF000000, 0x07000000, 0, 0, 0},
        {"CC-Link IE Field terminal", 0x07030000, 0xFF000000, 0x07000000, 0, 0, 0},
        {"DeviceNet terminal", 0x07040000, 0xFF000000, 0x07000000, 0, 0, 0},
        {"CC-Link terminal", 0x07050000, 0xFF000000, 0x07000000, 0, 0, 0},
        {"PROFINET terminal", 0x07060200, 0xFFFF0000, 0x07060000, 2, 0, 0},
        {"WebAPI terminal", 0x07070000, 0xFFFF0000, 0x07070000, 0, 0, 0},
        {"OPC UA terminal", 0x07080000, 0xFFFF0000, 0x07080000, 0, 0, 0},
        {"8-point digital input", 0x2B080100, 0xF8F80000, 0x28080000, 1, 0, 8},
        {"8-point digital input/output", 0x2B180101, 0xF8F80000, 0x28180000, 1, 1, 8},
        {"digital input/output class 0x1C", 0x2B1C0202, 0xF8F80000, 0x28180000, 2, 2, 8},
        {"16-point digital input", 0x2C080200, 0xF8F80000, 0x28080000, 2, 0, 16},
        {"32-point digital output", 0x2D740004, 0xF8F80000, 0x28700000, 0, 4, 32},
        {"digital word with the extension bits", 0x2B1B0302, 0xF8F80000, 0x28180000, 3, 2, 8},
        {"2-channel analog input", 0x51080400, 0xF0180000, 0x50080000, 4, 0, 2},
        {"4-channel analog input", 0x52080800, 0xF0180000, 0x50080000, 8, 0, 4},
        {"16-point valve interface", 0x6C000002, 0xE0000000, 0x60000000, 0, 2, 16},
        {"32-point valve interface", 0x6D000004, 0xE0000000, 0x60000000, 0, 4, 32},
        {"family 4", 0x83FF0000, 0xE0180000, 0x80180000, 0, 0, 8},
        {"family 5", 0xA1120000, 0xFF000000, 0xA1000000, 0, 0, 2},
        {"IO-Link master", 0xD3000000, 0xFF000000, 0xD3000000, 0, 0, 8},
        {"IO-Link master with both extensions", 0xD3031020, 0xFF000000, 0xD3000000, 272, 288, 8},
        {"IO-Link master with the input extension", 0xD301FFFF, 0xFF000000, 0xD3000000, 511, 255, 8},
        {"power unit", 0xE0000000, 0, 0, 0, 0, 1},
        {"end unit", 0xE7000000, 0, 0, 0, 0, 255},
        {"end unit, class 1", 0xE7010000, 0, 0, 0, 0, 255},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.name);
        const UnitIdWord word(c.word);
        EXPECT_EQ(GetUnitKindMask(word), c.mask);
        // Masking can drop class bits: 0x2B1C0202 & 0xF8F80000 is 0x28180000, the same key as
        // class 0x18.
        EXPECT_EQ(c.word & GetUnitKindMask(word), c.key);
        // No row expects 0xFFFF, so a size that is not written shows up.
        uint16_t in = 0xFFFF;
        uint16_t out = 0xFFFF;
        GetUnitIoSize(word, in, out);
        EXPECT_EQ(in, c.inputBytes);
        EXPECT_EQ(out, c.outputBytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(GetChannelCount(word), c.channels);
        const std::string log = testing::internal::GetCapturedStderr();
        // Compares two truths, so the message must be there for 255 and absent for other counts.
        EXPECT_EQ(log.find("NO CH Num!") != std::string::npos, c.channels == 255) << log;
    }
}

TEST(UnitIdWordTest, UnknownChannelCountIsLoggedAsAnErrorEveryTime) {
    // Asked twice to show that the message is not held back after the first time; the equality
    // also rules out a trailing newline.
    for (int ask = 0; ask < 2; ++ask) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(GetChannelCount(UnitIdWord(0xE7000000)), 255);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "  ERROR : NO CH Num!");
    }
}

TEST(UnitIdWordTest, DefaultWordIsZeroAndFamilyIsTheTopThreeBits) {
    EXPECT_EQ(UnitIdWord().dwWord, 0u);
    // 0xD3 is 1101 0011, so its top three bits are 110; 0x6C gives 011 and 0xFF gives 111.
    EXPECT_EQ(UnitIdWord(0xD3000000).Family(), UnitIdWord::kFamilyIolinkMaster);
    EXPECT_EQ(UnitIdWord(0x6C000000).Family(), UnitIdWord::kFamilyValveIF);
    EXPECT_EQ(UnitIdWord(0xFF000000).Family(), UnitIdWord::kFamilyPowerEnd);
}

}  // namespace

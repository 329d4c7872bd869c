/*
 * Exercises two page helpers against a fake hub: naming an IO-Link port mode and telling whether a
 * unit's settings have changed. The fixture loads a station into the hub and binds the page to it.
 * The change tests find a channel's byte through the memory map, flip one bit in the edit settings
 * through the hub, and ask the page.
 */
#include <QString>
#include <cstdint>

#include "WidgetsTestSupport.h"
#include "data/DataBlock.h"
#include "ui/kit/GuiTest.h"

namespace {

// The basic fixture's IO-Link master and 2-channel analog input.
constexpr uint32_t kIolinkMaster = 0xD3000208;
constexpr uint8_t kIolinkUnit = 5;
constexpr uint32_t kAnalogInput2 = 0x51080400;
constexpr uint8_t kAnalogUnit = 3;
constexpr int kPortPages = 2;

class PageRegistryHelpersTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(hub.LoadStation("basic"));
    }

    uint8_t EditByte(uint8_t unit, uint16_t offset) {
        DataBlock edit(nullptr, 256, kUnitSettings, DataBlock::kModePlain, 0, DataBlock::kSelectorEdit);
        hub.GetUnitData(unit, &edit);
        return edit.pData[offset];
    }

    void SetEditByte(uint8_t unit, uint16_t offset, uint8_t value) {
        ASSERT_TRUE(hub.SetUnitData(unit, DataBlock(&value, 1, kUnitSettings, DataBlock::kModePlain, offset,
                                                    DataBlock::kSelectorEdit)));
    }

    // The first byte of the setting's element of the channel.
    uint16_t ChannelByte(uint8_t unit, int settingNo, uint8_t channel) {
        MemMapItem item(settingNo, 0, 0, 0);
        // An EXPECT, since ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(hub.RetrieveMemMap(unit, channel, &item));
        // Bit positions count from the low end of a big-endian element, so the bits above the
        // value, divided by 8, give the bytes to skip: in a 2-byte element, an 8-bit value at bit
        // 0 gives (16 - 0 - 8) / 8 = 1.
        return static_cast<uint16_t>(item.wByteOffset +
                                     (item.wByteSize * 8 - item.nBitPos - item.wElemWidth) / 8);
    }

    CFakeHub hub;
    CTestBitmapPage page{&hub};
};

TEST_F(PageRegistryHelpersTest, PortModeNamesFromTheRegistry) {
    page.SetUnit(kIolinkMaster, kIolinkUnit);
    EXPECT_EQ(page.GetItemValueName(2, 3), QStringLiteral("DI (PNP)"));
    EXPECT_EQ(page.GetItemValueName(5, 0), QStringLiteral("DO (NPN)"));
    EXPECT_EQ(page.GetItemValueName(6, 3), QString());
    page.SetUnit(0x80000000, 0);
    EXPECT_EQ(page.GetItemValueName(2, 3), QString());
}

TEST_F(PageRegistryHelpersTest, AChangeInTheLastPortOrChannelIsSeen) {
    struct UnitCase {
        uint8_t unit;
        int settingNo;
        uint8_t lastChannel;
    };
    // Channels count from 0, so 7 and 1 are the last ones; a comparison that stopped one channel
    // short would miss these edits.
    for (const UnitCase& unit : {UnitCase{kIolinkUnit, 59, 7}, UnitCase{kAnalogUnit, 18, 1}}) {
        EXPECT_TRUE(page.IsSettingsUnchanged(kPortPages, unit.unit));
        const uint16_t offset = ChannelByte(unit.unit, unit.settingNo, unit.lastChannel);
        const uint8_t kept = EditByte(unit.unit, offset);
        SetEditByte(unit.unit, offset, static_cast<uint8_t>(kept ^ 0x01));
        EXPECT_FALSE(page.IsSettingsUnchanged(kPortPages, unit.unit)) << int(unit.unit);
        SetEditByte(unit.unit, offset, kept);
        EXPECT_TRUE(page.IsSettingsUnchanged(kPortPages, unit.unit)) << int(unit.unit);
    }
}

TEST_F(PageRegistryHelpersTest, AKindWithoutItemsIsAlwaysUnchanged) {
    const uint16_t offset = ChannelByte(kIolinkUnit, 59, 7);
    SetEditByte(kIolinkUnit, offset, static_cast<uint8_t>(EditByte(kIolinkUnit, offset) ^ 0x01));
    // The edit is still in place, so the kind passed here decides the result: 0 reports no change
    // where kPortPages does.
    EXPECT_TRUE(page.IsSettingsUnchanged(0, kIolinkUnit));
    EXPECT_FALSE(page.IsSettingsUnchanged(kPortPages, kIolinkUnit));
    EXPECT_TRUE(page.IsSettingsUnchanged(kPortPages, 17));
}

}  // namespace

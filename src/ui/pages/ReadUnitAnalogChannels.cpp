/*
 * Builds channel records from two sources: the settings block, fetched once from the hub and
 * decoded per channel, and the enable setting, read through the page again for each channel. The
 * size table sets the number of channels. Without a hub the result is empty.
 */
#include "ui/pages/ReadUnitAnalogChannels.h"

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/units/UnitIoSizeTable.h"
#include "ui/units/widgets/ReadAnalogChannelSettings.h"

namespace {

constexpr int kChannelEnableSetting = 69;
constexpr uint16_t kSettingsBytes = 256;

// The channel's byte of a four-byte per-channel item: channel c is the item's last byte minus c.
uint8_t ReadChannelByte(CDlgTmpTab& page, uint8_t unit, int settingNo, int channel) {
    uint8_t bytes[4] = {};
    uint16_t length = sizeof(bytes);
    page.ReadMemMapItem(bytes, length, unit, settingNo, true);
    // With length 4, channel 0 is bytes[3] and channel 3 is bytes[0]. A channel at or past length
    // answers 0, which the caller takes as not enabled.
    return channel < length ? bytes[length - 1 - channel] : 0;
}

}  // namespace

std::vector<AnalogChannelInfo> ReadUnitAnalogChannels(CDlgTmpTab& page, uint8_t unit, uint32_t unitCode) {
    std::vector<AnalogChannelInfo> channels;
    if (page.DataIF() == nullptr) return channels;
    const UnitIoSizeEntry size = UnitIoSizeTable(unitCode);
    DataBlock settings(nullptr, kSettingsBytes, kUnitSettings, DataBlock::kModePlain, 0,
                       DataBlock::kSelectorDevice);
    page.DataIF()->GetUnitData(unit, &settings);
    const uint16_t length = settings.pData == nullptr ? 0 : settings.wLength;
    for (int c = 0; c < size.totalPoints; ++c) {
        const AnalogChannelSettings read =
            ReadAnalogChannelSettings(settings.pData, length, *page.DataIF(), unit, static_cast<uint8_t>(c));
        AnalogChannelInfo info;
        info.byUnitNumber = unit;
        // With 8 points of which 4 are inputs, channels 0 to 3 get 1 and 4 to 7 get 0.
        info.byIsInput = c < size.inputPoints ? 1 : 0;
        info.byEnabled = ReadChannelByte(page, unit, kChannelEnableSetting, c) != 0 ? 1 : 0;
        info.byDataFormat = read.dataFormat;
        info.byRangeCode = read.rangeCode;
        channels.push_back(info);
    }
    return channels;
}

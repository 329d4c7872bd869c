/*
 * Collects one channel's analog settings from a byte copy of the unit's settings memory. For each
 * setting ReadElement asks the hub where the element lies, checks that place against the item and
 * the copy, and joins its bytes into a number. The callers turn a refused element into 0. The
 * range code also needs the unit's code, which is read from the station data.
 */
#include "ui/units/widgets/ReadAnalogChannelSettings.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "data/CUItoDataIF.h"
#include "data/DataBlock.h"
#include "ui/units/AnalogRange.h"

namespace {

constexpr int kDataFormatSetting = 17;
constexpr int kRangeSetting = 18;
constexpr int kUpperFlagSetting = 23;
constexpr int kLowerFlagSetting = 24;
constexpr int kUpperThresholdSetting = 25;
constexpr int kLowerThresholdSetting = 26;
constexpr uint8_t kUnknownFormat = 0xFF;

// Borrows the bytes and the hub for the length of one read; it owns neither.
struct SettingsImage {
    const uint8_t* bytes;
    uint16_t length;
    CUItoDataIF& hub;
    uint8_t unitIndex;
};

// The element as a big-endian number of at most fieldBytes bytes.
std::optional<uint32_t> ReadElement(const SettingsImage& image, int settingNo, uint8_t element,
                                    int fieldBytes) {
    MemMapItem item(settingNo, 0, 0, 0);
    if (!image.hub.RetrieveMemMap(image.unitIndex, element, &item)) return std::nullopt;
    const int width = item.wElemWidth;
    // Whole bytes only, and no more than the caller's field holds, so the callers' narrowing casts
    // lose nothing.
    if (width == 0 || width % 8 != 0 || width / 8 > fieldBytes) return std::nullopt;
    // Bit positions count from the item's last bit: the first element ends the item.
    const int bitsBefore = item.wByteSize * 8 - item.nBitPos - width;
    if (bitsBefore < 0 || bitsBefore % 8 != 0) return std::nullopt;
    // For an 8-byte item at offset 100 with 16-bit elements, nBitPos 0 leaves 64 - 0 - 16 = 48
    // bits before it, so bytes 106 and 107; nBitPos 16 gives 104 and 105.
    const int first = item.wByteOffset + bitsBefore / 8;
    const int end = first + width / 8;
    if (end > item.wByteOffset + item.wByteSize || end > image.length) return std::nullopt;
    uint32_t value = 0;
    // The most significant byte comes first: 0x12, 0x34 gives 0x1234.
    for (int at = first; at < end; ++at) value = value << 8 | image.bytes[at];
    return value;
}

uint8_t ReadByte(const SettingsImage& image, int settingNo, uint8_t channel) {
    return static_cast<uint8_t>(ReadElement(image, settingNo, channel, 1).value_or(0));
}

uint16_t ReadWord(const SettingsImage& image, int settingNo, uint8_t channel) {
    return static_cast<uint16_t>(ReadElement(image, settingNo, channel, 2).value_or(0));
}

uint8_t ReadDataFormat(const SettingsImage& image, uint8_t channel) {
    // A 16-bit element is refused here because the field is one byte, which leads on to the shared
    // word below.
    if (const auto format = ReadElement(image, kDataFormatSetting, channel, 1))
        return static_cast<uint8_t>(*format);
    // A unit with one 16-bit format word for all its channels.
    const auto word = ReadElement(image, kDataFormatSetting, 0, 2);
    if (!word) return 0;
    // Capped and not cut: 0x0100 becomes 0xFF, where a plain cast would give 0, a different
    // format.
    return static_cast<uint8_t>(std::min<uint32_t>(*word, kUnknownFormat));
}

uint32_t ReadUnitCode(CUItoDataIF& hub, uint8_t unitIndex) {
    DataBlock words(nullptr, 72, kStationUnitWords, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    hub.GetStationData(&words);
    uint32_t code = 0;
    // Each code takes four bytes, so index 2 needs a length of at least 12; with less, or no data,
    // the code stays 0.
    if (words.pData != nullptr && (unitIndex + 1) * 4 <= words.wLength)
        std::memcpy(&code, words.pData + unitIndex * 4, sizeof(code));
    return code;
}

}  // namespace

AnalogChannelSettings ReadAnalogChannelSettings(const uint8_t* bytes, uint16_t length, CUItoDataIF& hub,
                                                uint8_t unitIndex, uint8_t channel) {
    const SettingsImage image{bytes, length, hub, unitIndex};
    AnalogChannelSettings settings;
    settings.rangeCode =
        GetConversionRangeCode(ReadUnitCode(hub, unitIndex), ReadByte(image, kRangeSetting, channel));
    settings.dataFormat = ReadDataFormat(image, channel);
    settings.upperLimitFlag = ReadByte(image, kUpperFlagSetting, channel);
    settings.lowerLimitFlag = ReadByte(image, kLowerFlagSetting, channel);
    settings.upperThreshold = ReadWord(image, kUpperThresholdSetting, channel);
    settings.lowerThreshold = ReadWord(image, kLowerThresholdSetting, channel);
    return settings;
}

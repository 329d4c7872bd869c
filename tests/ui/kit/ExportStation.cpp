/*
 * Builds a small station in a fake hub from reply text: one unit-order line, then one settings
 * line for each unit. The settings come from a formula over unit and byte position, so a test can
 * recompute what HeldSettings reads back.
 */
#include "ui/kit/ExportStation.h"

#include <cstdio>
#include <string>

#include "data/DataBlock.h"
#include "ui/framework/BytesToHexString.h"
#include "ui/kit/CFakeHub.h"

namespace ExportStation {

std::vector<uint8_t> Settings(uint8_t unit) {
    std::vector<uint8_t> image(256);
    // The cast keeps the low byte: byte 64 of unit 1 is 0x40 + 192 + 1 = 0x101, stored as 0x01.
    // The odd step 3 keeps all 256 values of an image distinct.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(unit * 0x40 + i * 3 + 1);
    return image;
}

std::string SettingsDigits(uint8_t unit) {
    const std::vector<uint8_t> image = Settings(unit);
    return BytesToHexString(image.data(), static_cast<int>(image.size())).toStdString();
}

bool Load(CFakeHub& hub, int unitCount) {
    std::string order = "CMD=2000,CNT=01,DATA=";
    char entry[24];
    for (int unit = 0; unit < unitCount; ++unit) {
        // Unit 1 gives ";012B080100"; the first record has no separator.
        std::snprintf(entry, sizeof(entry), "%s%02X%08X", unit == 0 ? "" : ";", unit, kWords[unit]);
        order += entry;
    }
    if (!hub.Deliver(order)) return false;
    for (int unit = 0; unit < unitCount; ++unit) {
        std::snprintf(entry, sizeof(entry), "%02X", unit);
        if (!hub.Deliver(std::string("CMD=3010,UNIT=") + entry + ",LEN=FF,POS=00,RES=OK,DATA=" +
                         SettingsDigits(static_cast<uint8_t>(unit))))
            return false;
    }
    hub.ClearCalls();
    return true;
}

std::vector<uint8_t> HeldSettings(CFakeHub& hub, uint8_t unit, bool deviceCopy) {
    DataBlock block(nullptr, 256, kUnitSettings, DataBlock::kModePlain, 0,
                    deviceCopy ? DataBlock::kSelectorDevice : DataBlock::kSelectorEdit);
    hub.Model().GetUnitData(unit, &block);
    // A block left without data gives an empty vector.
    if (block.pData == nullptr) return {};
    return std::vector<uint8_t>(block.pData, block.pData + block.wLength);
}

}  // namespace ExportStation

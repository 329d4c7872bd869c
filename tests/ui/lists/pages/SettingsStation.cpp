/*
 * Feeds a CFakeHub a fixed station of seven units by delivering it reply texts. Load sends the
 * unit order first, then one 256-byte image per unit through DeliverSettings, and Settings copies
 * bytes back out of the hub's model. The unit index 0 to 6 ties the parts together: it selects the
 * word, the image and the UNIT field of the reply.
 */
#include "ui/lists/pages/SettingsStation.h"

#include <cstring>

#include "data/DataBlock.h"
#include "ui/framework/BytesToHexString.h"
#include "ui/kit/CFakeHub.h"

namespace SettingsStation {
namespace {

// Overwrites bytes in place without growing the image, so offset plus size must stay within it.
void Put(std::vector<uint8_t>& image, int offset, const std::vector<uint8_t>& bytes) {
    std::memcpy(image.data() + offset, bytes.data(), bytes.size());
}

// No terminator is copied; in a zero-filled image the byte after the text ends it.
void PutText(std::vector<uint8_t>& image, int offset, const char* text) {
    std::memcpy(image.data() + offset, text, std::strlen(text));
}

}  // namespace

// Indexed directly, so the unit must be 0 to 6; units 4 and 5 share one word.
uint32_t WordOf(uint8_t unit) {
    static const uint32_t kWords[] = {kOpcUaWord,     kAnalog4Word,   kIolinkMasterWord, kDigitalInOutWord,
                                      kDigitalInWord, kDigitalInWord, kDigitalOutWord};
    return kWords[unit];
}

std::vector<uint8_t> InitialSettings(uint8_t unit) {
    std::vector<uint8_t> image(256, 0);
    switch (unit) {
        case kOpcUa:
            image[20] = 0x10;                    // 45: 16
            Put(image, 48, {192, 168, 1, 10});   // 71
            Put(image, 52, {255, 255, 255, 0});  // 72
            Put(image, 56, {192, 168, 1, 1});    // 73
            PutText(image, 64, "admin");         // 74 login ID
            PutText(image, 80, "webpass");       // 75 password
            image[96] = 12;                      // 76: a value without a choice text
            PutText(image, 112, "opcuser");      // 79 login ID
            PutText(image, 128, "opcpass1");     // 80 password
            PutText(image, 160, "opcpass2");     // 82 password
            PutText(image, 192, "opcpass3");     // 84 password
            break;
        case kAnalog4:
            Put(image, 40, {0x00, 0x02, 0x03, 0x04});  // 18: input ranges per channel
            break;
        case kIolinkMaster:
            Put(image, 12, {0x00, 0x04});            // 57 of port 0: 4 bytes
            image[33] = 0x02;                        // 59 of port 0: mode 2
            image[34] = 37;                          // 67 and 68 of port 0
            // The ports' blocks lie 31 bytes apart, so byte 34 of port 0 corresponds to byte 65
            // for port 1.
            image[34 + 31] = 5;                      // 67 and 68 of port 1
            // The text starts at byte 57 and its six letters end at byte 62.
            PutText(image, 16 + 31 + 10, "rosneS");  // 50 of port 1, stored reversed: "Sensor"
            break;
        case kDigitalInOut:
            Put(image, 9, {0x00, 0x00, 0x00});
            break;
        case kDigitalInA:
            image[0] = 0x30;
            break;
        default:
            break;
    }
    return image;
}

bool DeliverSettings(CFakeHub& hub, uint8_t unit, const std::vector<uint8_t>& image) {
    // Two hexadecimal digits and the terminator: a uint8_t cannot need more.
    char unitText[3];
    std::snprintf(unitText, sizeof(unitText), "%02X", unit);
    return hub.Deliver(std::string("CMD=3010,UNIT=") + unitText + ",LEN=FF,POS=00,RES=OK,DATA=" +
                       BytesToHexString(image.data(), static_cast<int>(image.size())).toStdString());
}

bool Load(CFakeHub& hub) {
    // Each DATA entry is a two-digit unit index followed by its word, so 0152080800 is unit 1 with
    // 0x52080800. The entries must agree with the words in the header.
    if (!hub.Deliver("CMD=2000,CNT=01,DATA=0007080000;0152080800;02D3000208;032B180101;042B080100;052B080100;"
                     "062B100002"))
        return false;
    for (uint8_t unit = 0; unit <= kDigitalOut; ++unit) {
        if (!DeliverSettings(hub, unit, InitialSettings(unit))) return false;
    }
    // Drops the calls recorded while loading, so a test sees those of its own actions.
    hub.ClearCalls();
    return true;
}

// Returns a copy that outlives the block, or an empty vector when the model gives no data or the
// range runs past its end.
std::vector<uint8_t> Settings(CFakeHub& hub, uint8_t unit, int offset, int n, bool deviceCopy) {
    DataBlock block(nullptr, 256, kUnitSettings, DataBlock::kModePlain, 0,
                    deviceCopy ? DataBlock::kSelectorDevice : DataBlock::kSelectorEdit);
    hub.Model().GetUnitData(unit, &block);
    if (block.pData == nullptr || offset + n > block.wLength) return {};
    return std::vector<uint8_t>(block.pData + offset, block.pData + offset + n);
}

}  // namespace SettingsStation

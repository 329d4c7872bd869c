#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CFakeHub;

// The station of the settings-page tests, by unit index.
namespace SettingsStation {

constexpr uint8_t kOpcUa = 0;
constexpr uint8_t kAnalog4 = 1;
constexpr uint8_t kIolinkMaster = 2;
constexpr uint8_t kDigitalInOut = 3;
constexpr uint8_t kDigitalInA = 4;
constexpr uint8_t kDigitalInB = 5;
constexpr uint8_t kDigitalOut = 6;

constexpr uint32_t kOpcUaWord = 0x07080000;
constexpr uint32_t kAnalog4Word = 0x52080800;
constexpr uint32_t kIolinkMasterWord = 0xD3000208;
constexpr uint32_t kDigitalInOutWord = 0x2B180101;
constexpr uint32_t kDigitalInWord = 0x2B080100;
constexpr uint32_t kDigitalOutWord = 0x2B100002;

uint32_t WordOf(uint8_t unit);
// Loads the unit order and every unit's settings (device and edit copies alike).
bool Load(CFakeHub& hub);
// Replaces a unit's settings with the image (as read back from the station).
bool DeliverSettings(CFakeHub& hub, uint8_t unit, const std::vector<uint8_t>& image);
// The unit's settings image as the fixture delivers it.
std::vector<uint8_t> InitialSettings(uint8_t unit);
// n bytes of the unit's edit (or device) copy from offset.
std::vector<uint8_t> Settings(CFakeHub& hub, uint8_t unit, int offset, int n, bool deviceCopy = false);

}  // namespace SettingsStation

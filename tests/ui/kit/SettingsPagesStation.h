#pragma once

#include <cstdint>

// The units of the station fixture "settings_pages", by unit index.
namespace SettingsPagesStation {

constexpr const char* kName = "settings_pages";

constexpr uint8_t kOpcUa = 0;
constexpr uint8_t kDigitalIn16 = 1;
constexpr uint8_t kDigitalIn16Block = 2;
constexpr uint8_t kDigitalInM8 = 3;
constexpr uint8_t kIolinkMaster = 4;
constexpr uint8_t kDigitalInOut = 5;

constexpr uint32_t kWords[] = {0x07080000, 0x2C080200, 0x2C680200, 0x2B280100, 0xD3000208, 0x2B180101};

}  // namespace SettingsPagesStation

#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CFakeHub;

// A station for the settings file: an EtherCAT terminal, a 16-point digital input and an 8-point
// digital input/output unit, and on request a fourth unit, a 4-channel analog input. Every unit's
// settings hold a pattern of its own, so each byte of an exported file names its unit and place.
namespace ExportStation {

constexpr uint32_t kWords[] = {0x07000000, 0x2B080100, 0x2B180101, 0x52080800};

// Loads the unit order of the first unitCount (1 to 4) units and their settings (device and edit
// copies alike).
bool Load(CFakeHub& hub, int unitCount = 3);
// The unit's settings image as the fixture delivers it.
std::vector<uint8_t> Settings(uint8_t unit);
// Those settings as 512 upper-case hexadecimal digits.
std::string SettingsDigits(uint8_t unit);
// The unit's 256-byte edit (or device) copy as the hub holds it.
std::vector<uint8_t> HeldSettings(CFakeHub& hub, uint8_t unit, bool deviceCopy = false);

}  // namespace ExportStation

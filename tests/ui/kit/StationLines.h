#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Reply lines for the fake hub's station fixtures, built in tests.

// Two upper-case hexadecimal digits per byte.
std::string HexBytes(const std::vector<uint8_t>& bytes);

// The unit-order reply of a station of these unit codes, in this order.
std::string UnitOrderLine(const std::vector<uint32_t>& codes);
inline std::string UnitOrderLine(std::initializer_list<uint32_t> codes) {
    return UnitOrderLine(std::vector<uint32_t>(codes));
}

using SettingsBytes = std::array<uint8_t, 256>;

// The settings reply that makes bytes the unit's device and edit copies.
std::string SettingsLine(int unit, const SettingsBytes& bytes);

// The process-data reply: the station's output image and input image.
std::string ProcessDataLine(const std::vector<uint8_t>& outputs, const std::vector<uint8_t>& inputs);

// The force-block read-back of one side of a unit: values, then masks.
std::string ForceLine(int unit, bool input, const std::vector<uint8_t>& values, const std::vector<uint8_t>& masks);

// The unit's status word reply.
std::string UnitStatusLine(int unit, uint16_t word);

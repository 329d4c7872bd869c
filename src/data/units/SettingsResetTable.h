#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

// The two 256-byte tables of a unit kind's settings reset: the default of every settings byte
// and the reset group it belongs to (group 0: never reset).
class SettingsResetTable {
public:
    static constexpr uint16_t kSize = 256;

    // Puts the bytes first to last (inclusive) into group.
    SettingsResetTable& Group(uint16_t first, uint16_t last, uint8_t group);
    // Sets the default of the bytes first to last (inclusive) to value.
    SettingsResetTable& Fill(uint16_t first, uint16_t last, uint8_t value);
    // Sets the defaults from offset to the bytes given.
    SettingsResetTable& Put(uint16_t offset, std::initializer_list<uint8_t> bytes);
    // Sets a text field of fieldSize bytes from offset, padded with zero bytes; a text that does
    // not fit leaves the field zero and is traced without its value.
    SettingsResetTable& Text(uint16_t offset, uint16_t fieldSize, std::string_view text);

    const uint8_t* Defaults() const { return m_defaults.data(); }
    const uint8_t* Groups() const { return m_groups.data(); }

private:
    std::array<uint8_t, kSize> m_defaults{};
    std::array<uint8_t, kSize> m_groups{};
};

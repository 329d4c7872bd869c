#pragma once

#include <cstdint>

// How many rotary-switch and DIP-switch rows the current-status page lists for a terminal unit.
struct SwitchCounts {
    uint8_t rotarySwitches = 0;
    uint8_t dipSwitches = 0;

    bool operator==(const SwitchCounts&) const = default;
};

#pragma once

#include <cstdint>

// The expected-current ranges shown in the factory run mode, in mA.
struct ExpectedPowFactory {
    int32_t psMin = 0;  // unit/input power supply
    int32_t psMax = 0;
    int32_t poMin = 0;  // output power supply
    int32_t poMax = 0;

    bool operator==(const ExpectedPowFactory&) const = default;
};

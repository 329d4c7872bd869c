#pragma once

#include <cstdint>
#include <string>

// One wire of a device's connector ("Wire1" to "Wire5").
struct IoddWire {
    std::string color;
    std::string function;
    std::string nameTextId;
    int32_t number = 0;
};

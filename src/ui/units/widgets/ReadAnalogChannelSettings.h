#pragma once

#include <cstdint>

#include "ui/units/widgets/AnalogChannelSettings.h"

class CUItoDataIF;

// One analog channel's settings from a copy of the unit's settings memory, each element placed
// by the hub's memory map. An element that is missing, wider than its field, or not wholly
// inside the item and the image stays 0; the input/output unit's one 16-bit data format serves
// all its channels. The range code is mapped to its conversion code.
AnalogChannelSettings ReadAnalogChannelSettings(const uint8_t* image, uint16_t length, CUItoDataIF& hub,
                                                uint8_t unitIndex, uint8_t channel);

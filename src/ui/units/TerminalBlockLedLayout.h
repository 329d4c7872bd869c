#pragma once

#include <cstdint>
#include <vector>

#include "ui/units/LedSpot.h"

// The point LEDs of a terminal-block digital unit, one per point of its I/O size entry: columns of
// eight at x 3.0 and 43.0, the first 16 points from y 20.0 and the next 16 from y 60.0.
void GetTerminalBlockLedLayout(uint32_t code, std::vector<LedSpot>& spots);

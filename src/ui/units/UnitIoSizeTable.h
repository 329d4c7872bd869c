#pragma once

#include <cstdint>

#include "ui/units/UnitIoSizeEntry.h"

// The point counts of the unit type of code (its upper half); all zero for a type the table does
// not list, IO-Link master codes with extension bit 16 or 17 among them.
UnitIoSizeEntry UnitIoSizeTable(uint32_t code);

#pragma once

#include <vector>

#include "ui/units/widgets/UnitStripItem.h"

// A widget that shows the station's units as a strip of pictures answers a screen reader's
// questions through this: its units, in the picture's order.
class UnitStripReading {
public:
    virtual ~UnitStripReading() = default;
    virtual std::vector<UnitStripItem> ReaderUnits() const = 0;
};

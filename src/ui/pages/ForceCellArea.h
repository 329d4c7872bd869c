#pragma once

#include <QRect>
#include <cstdint>

// One cell drawn in a forced-I/O list: the point, or the analog channel counted within its side;
// which side; the drawing style (2 forced ON, 8 disabled); whether it is forced (a point 1, a
// channel 0xFF); the mark's rectangle in list viewport coordinates.
struct ForceCellArea {
    uint32_t index = 0;
    uint8_t isInput = 0;
    uint8_t style = 0;
    uint8_t forced = 0;
    QRect rect;
};

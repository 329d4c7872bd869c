/*
 * Places point LEDs by stepping down a column and jumping to the next column's start after points
 * 8, 16 and 24.
 */
#include "ui/units/TerminalBlockLedLayout.h"

#include "ui/units/UnitIoSizeTable.h"

void GetTerminalBlockLedLayout(uint32_t code, std::vector<LedSpot>& spots) {
    spots.clear();
    const int pointCount = UnitIoSizeTable(code).totalPoints;
    double x = 3.0;
    double y = 20.0;
    for (int point = 0; point < pointCount; ++point) {
        spots.emplace_back(LedSpot::kPointLed, x, y, point);
        y += 4.0;
        // The jump must come after the step of 4.0, which it overrides: index 7 sits at (3.0,
        // 48.0) and index 8 at (43.0, 20.0).
        switch (point + 1) {
            case 8:
                x = 43.0;
                y = 20.0;
                break;
            case 16:
                x = 3.0;
                y = 60.0;
                break;
            case 24:
                x = 43.0;
                y = 60.0;
                break;
            default:
                break;
        }
    }
}

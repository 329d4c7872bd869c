#pragma once

#include <QImage>
#include <vector>

// Draws the unit icons: a rounded tile in the colour of the unit's role with its sign, a valve,
// a sine, a square wave, or the short name of its fieldbus.
class UnitIconPainter {
public:
    // The icon of the id; a null image for an id that is no icon.
    static QImage Paint(int iconId);
    static std::vector<int> IconIds();
};

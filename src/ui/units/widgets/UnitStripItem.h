#pragma once

#include <QRect>
#include <QString>

// One unit of the station picture as a screen reader is told it: its number and kind, the
// states the picture shows only by colour, and where it is drawn (in the strip widget's
// coordinates; empty while scrolled out of sight).
struct UnitStripItem {
    int number = 0;
    QString kind;
    bool error = false;
    bool forced = false;
    bool changed = false;
    bool selected = false;
    QRect place;
    bool operator==(const UnitStripItem&) const = default;
};

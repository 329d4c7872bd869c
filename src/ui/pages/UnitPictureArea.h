#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>

// Where one unit's picture lies, as the last paint drew it: in strip coordinates while the
// strip is drawn, then in page coordinates clipped to the picture. Right and bottom are
// exclusive.
struct UnitPictureArea {
    int32_t nPosition = 0;  // the unit's index in the station's unit list
    uint8_t bySlot = 0;     // counted in the order of the unit-order reply
    uint32_t dwUnitId = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    QRect drawn;  // the whole picture in page coordinates, before the clipping

    bool Contains(const QPoint& point) const {
        return point.x() >= left && point.x() < right && point.y() >= top && point.y() < bottom;
    }
};

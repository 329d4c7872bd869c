/*
 * Scales LED positions from picture units to pixels and finds the device area each LED can touch.
 */
#include "ui/units/widgets/LedRect.h"

#include <cmath>

namespace {

constexpr uint32_t kValveInterfaceFamily = 3;

int RoundAway(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

double PictureWidthUnits(uint32_t unitCode) {
    return (unitCode >> 29) == kValveInterfaceFamily ? 45.0 : 46.0;
}

QRect LedRect(const QSize& picture, uint32_t unitCode, const LedSpot& spot) {
    const double unitX = picture.width() / PictureWidthUnits(unitCode);
    const double unitY = picture.height() / kPictureHeightUnits;
    // At 460 pixels wide a unit is 10, so an LED is 35 wide; with spot.x 20 its left edge is 200 -
    // 17.5 = 182.5, rounded to 183.
    const int width = RoundAway(unitX * kLedSizeUnits);
    const int height = RoundAway(unitY * kLedSizeUnits);
    const double centreX = unitX * spot.x;
    const double centreY = unitY * spot.y;
    return QRect(RoundAway(centreX - width / 2.0), RoundAway(centreY - height / 2.0), width, height);
}

QRect DrawnLedBounds(const QTransform& toDevice, const QRect& led) {
    // The inner margin scales with the transform; the outer is in device pixels.
    return toDevice.mapRect(QRectF(led).adjusted(-1, -1, 1, 1)).toAlignedRect().adjusted(-1, -1, 1, 1);
}

#pragma once

#include <QRect>
#include <QSize>
#include <QTransform>
#include <cstdint>

#include "ui/units/LedSpot.h"

// LED positions are given in picture units: 105 high and 46 wide, 45 for a valve interface.
constexpr double kPictureHeightUnits = 105.0;
constexpr double kLedSizeUnits = 3.5;

// 45 for a valve-interface unit code (top bits 3), else 46.
double PictureWidthUnits(uint32_t unitCode);

// The rectangle of the spot's LED on a picture of the size, relative to the picture's top-left
// corner, every coordinate rounded half away from zero.
QRect LedRect(const QSize& picture, uint32_t unitCode, const LedSpot& spot);

// Where the LED's ellipse, drawn through the transform, can touch the device: its outline, a
// picture unit wide, and the smoothed pixel beyond.
QRect DrawnLedBounds(const QTransform& toDevice, const QRect& led);

#pragma once

#include <QColor>
#include <QSize>
#include <vector>

// The unit pictures and icons, drawn by UnitPicturePainter and UnitIconPainter and registered
// in the picture provider under their resource ids.

// The colour of the window under every LED a picture's layouts place on it.
inline const QColor kLedWindowColour(52, 58, 64);

// Registers every picture and icon once; later calls do nothing.
void RegisterUnitPictures();

// The ids of the unit pictures and of the icons.
std::vector<int> UnitPictureIds();
std::vector<int> UnitIconIds();

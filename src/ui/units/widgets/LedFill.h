#pragma once

#include <QColor>
#include <cstdint>
#include <optional>

#include "ui/units/LedState.h"

inline const QColor kLedRed(255, 61, 0);
inline const QColor kLedAmber(246, 170, 0);
inline const QColor kLedGreen(0, 176, 107);

// The fill of an LED in the state at the blink phase (0 to 7); none while it is dark, so the
// LED keeps the painter's brush. States 10, 11 and unknown values are always dark.
std::optional<QColor> LedFillColor(LedState state, uint8_t phase);

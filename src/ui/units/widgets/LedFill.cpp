/*
 * Turns an LED state and a blink phase into a fill colour, or none, by finding the colour's run of
 * states and reading the offset in it as a blink pattern.
 */
#include "ui/units/widgets/LedFill.h"

namespace {

// Lit at phases 1, 3, 5 and 7.
bool IsFastPhaseLit(uint8_t phase) {
    return phase % 2 == 1;
}
// Dark for phases 0 to 3, lit for 4 to 7.
bool IsSlowPhaseLit(uint8_t phase) {
    return phase >= 4;
}

// Lit states of one colour: steady, fast, slow (red adds fast-within-slow).
bool IsLit(int step, uint8_t phase) {
    switch (step) {
        case 0:
            return true;
        case 1:
            return IsFastPhaseLit(phase);
        case 2:
            return IsSlowPhaseLit(phase);
        default:
            return false;
    }
}

}  // namespace

std::optional<QColor> LedFillColor(LedState state, uint8_t phase) {
    if (state == kLedRedFastInSlowFlash) {
        // Both patterns meet at phases 5 and 7.
        if (IsFastPhaseLit(phase) && IsSlowPhaseLit(phase)) return kLedRed;
        return std::nullopt;
    }
    // The offset works as the step only while each colour's states are consecutive: steady, fast,
    // slow.
    if (state >= kLedRedLit && state <= kLedRedSlowFlash)
        return IsLit(state - kLedRedLit, phase) ? std::optional<QColor>(kLedRed) : std::nullopt;
    if (state >= kLedAmberLit && state <= kLedAmberSlowFlash)
        return IsLit(state - kLedAmberLit, phase) ? std::optional<QColor>(kLedAmber) : std::nullopt;
    if (state >= kLedGreenLit && state <= kLedGreenSlowFlash)
        return IsLit(state - kLedGreenLit, phase) ? std::optional<QColor>(kLedGreen) : std::nullopt;
    return std::nullopt;
}

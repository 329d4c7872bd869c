#pragma once

#include <cstdint>

#include "ui/units/LedState.h"

// One rule of a status-LED table: it matches when every bit of mask is set (mask 0 always matches).
struct StatusLedRule {
    int32_t ledState = kLedPageRule;
    uint16_t mask = 0;

    constexpr StatusLedRule() = default;
    constexpr StatusLedRule(int32_t ledState, uint16_t mask) : ledState(ledState), mask(mask) {}
};

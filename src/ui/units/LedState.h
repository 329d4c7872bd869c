#pragma once

#include <cstdint>

// The drawing state of one LED of a unit picture. Fast flashes are lit on the odd phases of the
// page's 0-7 blink counter, slow flashes on phases 4 to 7.
using LedState = int32_t;

constexpr LedState kLedRedLit = 0;
constexpr LedState kLedRedFastFlash = 1;
constexpr LedState kLedRedSlowFlash = 2;
constexpr LedState kLedRedFastInSlowFlash = 3;  // lit on phases 5 and 7
constexpr LedState kLedAmberLit = 4;
constexpr LedState kLedAmberFastFlash = 5;
constexpr LedState kLedAmberSlowFlash = 6;
constexpr LedState kLedGreenLit = 7;
constexpr LedState kLedGreenFastFlash = 8;
constexpr LedState kLedGreenSlowFlash = 9;
constexpr LedState kLedOff = 10;
constexpr LedState kLedPageRule = 11;  // no rule here: the page applies its own rule for the family

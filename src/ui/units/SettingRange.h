/*
 * Ties a numeric setting's limits to its number; the constexpr constructor lets unit kinds keep
 * ranges in constant tables.
 */
#pragma once

#include <cstdint>

// Limits of one numeric setting.
struct SettingRange {
    int32_t settingNo;
    int32_t min;
    int32_t max;
    int32_t rangeKind;

    constexpr SettingRange(int32_t settingNo, int32_t min, int32_t max, int32_t rangeKind = 1)
        : settingNo(settingNo), min(min), max(max), rangeKind(rangeKind) {}
};

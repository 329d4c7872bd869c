#pragma once

#include <QString>
#include <cstdint>

// One status (error) bit of a unit kind.
struct StatusItem {
    uint16_t mask;
    QString text;
    QString category;     // filled from the string table; no page shows it
    int32_t level;        // risk 1 to 3, 0 on placeholder rows
    int32_t errorNumber;  // the same condition has the same number in every unit kind

    StatusItem(uint16_t mask, const QString& text, const QString& category, int32_t level, int32_t errorNumber)
        : mask(mask), text(text), category(category), level(level), errorNumber(errorNumber) {}
};

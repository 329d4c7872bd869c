#pragma once

#include <QString>
#include <cstdint>

// One row of a unit kind's remedy table.
struct StatusRemedyItem {
    uint16_t mask;
    QString text;  // several lines joined with CR LF
    int32_t errorNumber;

    StatusRemedyItem(uint16_t mask, const QString& text, int32_t errorNumber)
        : mask(mask), text(text), errorNumber(errorNumber) {}
};

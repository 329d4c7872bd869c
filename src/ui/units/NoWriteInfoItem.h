#pragma once

#include <QString>
#include <cstdint>

// One read-only information row of a terminal unit.
struct NoWriteInfoItem {
    static constexpr uint32_t kSerialNumber = 50;
    static constexpr uint32_t kMacAddress = 51;

    uint32_t itemId;
    QString name;
    uint32_t reserved;
    // Empty, or a pattern in which every "." takes the next character of the value's hexadecimal
    // text and every other character is inserted unchanged.
    QString displayFormat;

    NoWriteInfoItem(uint32_t itemId, const QString& name, uint32_t reserved, const QString& displayFormat)
        : itemId(itemId), name(name), reserved(reserved), displayFormat(displayFormat) {}
};

#pragma once

#include <cstdint>
#include <optional>

#include "comm/serial/MemValSet.h"

// A write the station refused: a unit's settings or its forced I/O, and the unit it was for.
struct RefusedWrite {
    enum class What : uint8_t { Settings, ForcedIo };

    What what = What::Settings;
    uint8_t unit = 0;  // the UNIT member of the write

    bool operator==(const RefusedWrite&) const = default;

    // The refusal a reply table holds: a settings or forced I/O write (3110, 5121, 5122) whose
    // RES member is NG and whose UNIT member is a hexadecimal number.
    static std::optional<RefusedWrite> FromReply(const MemValSet* sets, int count);
    // The write a command sends (3110, 5121, 5122) to the unit of that index; none for others.
    static std::optional<RefusedWrite> FromWrite(uint16_t code, uint32_t unit);
};

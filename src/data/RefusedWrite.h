#pragma once

#include <cstdint>
#include <optional>

#include "comm/serial/MemValSet.h"

// A write the station refused or left unanswered, or that never left: a unit's settings, its
// forced I/O or the IO-Link parameters of a device on its ports (an "IS" mail that writes), and the
// unit it was for; or the station's clock or error log, which name no unit (unit 0).
struct RefusedWrite {
    enum class What : uint8_t { Settings, ForcedIo, Clock, ErrorLog, IolinkParams };
    // Refused: the station would not take the write (RES:NG, an HTTP 4xx status); StationError:
    // the station failed while taking it (an HTTP 5xx status); Unreadable: its reply came but
    // could not be read, so the write may or may not have been made. The hub never sent it:
    // NoLink, there was no link to hand it to; NotQueued, the link's send queue did not take it;
    // LinkEnded, the link ended while it still waited in the send queue.
    enum class Why : uint8_t { Refused, StationError, Unreadable, NoLink, NotQueued, LinkEnded };

    What what = What::Settings;
    uint8_t unit = 0;  // the UNIT member of the write
    Why why = Why::Refused;

    bool operator==(const RefusedWrite&) const = default;

    // The refusal a reply table holds: a settings or forced I/O write (3110, 5121, 5122) whose
    // RES member is NG and whose UNIT member is a hexadecimal number; an HTTP member with a 5xx
    // status makes it the station's error. A RES of CComToDataIF::kUnreadableResult makes it a
    // write whose reply could not be read, the clock's and the error log's (0100, 4100) too.
    static std::optional<RefusedWrite> FromReply(const MemValSet* sets, int count);
    // The write a command sends (3110, 5121, 5122) to the unit of that index, or the clock or
    // error log write (0100, 4100); none for others.
    static std::optional<RefusedWrite> FromWrite(uint16_t code, uint32_t unit);
    bool NamesUnit() const { return what != What::Clock && what != What::ErrorLog; }
};

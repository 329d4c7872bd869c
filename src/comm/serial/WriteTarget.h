#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "comm/serial/CmdParamMap.h"

// What a request writes or reads, as far as the order of writes matters: a unit's settings, its
// forced inputs or outputs, one ISDU index of one of its ports, the clock, the error log. Requests
// of one target are kept in the order they were made when a write is among them; so are the writes
// of several lines, whatever their targets; requests of no target keep only their positions.
struct WriteTarget {
    uint16_t wReadCode = 0;  // the code that reads the target; 0: the request has no target
    uint32_t dwUnit = 0;
    uint32_t dwPlace = 0;  // an ISDU request's port and index (port << 16 | index); 0 for the others
    bool bWrite = false;
    bool bSeveralLines = false;  // a write whose block takes several lines over USB

    bool operator==(const WriteTarget&) const = default;

    bool HasTarget() const { return wReadCode != 0; }
    bool SameTarget(const WriteTarget& other) const {
        return HasTarget() && wReadCode == other.wReadCode && dwUnit == other.dwUnit && dwPlace == other.dwPlace;
    }
    // The target of a request of that code; the unit is the parameter "Unit" (hexadecimal), and a
    // mail's (E210) parameter "DATA" tells whether it is an ISDU request and of which index. The
    // parameters also tell whether a write takes several lines.
    static WriteTarget Of(uint16_t code, const CmdParamMap& params);
    // The target of a request of that code for the unit of that index.
    static WriteTarget Of(uint16_t code, uint32_t unit);
    // The target of an ISDU request mail for that index of the unit's port.
    static WriteTarget OfIsdu(uint32_t unit, uint8_t port, uint16_t index);

private:
    // An ISDU request mail in hexadecimal: "IS", the port with the write flag, the index, the subindex.
    static WriteTarget OfIsduRequest(uint32_t unit, const std::string& mail);
};

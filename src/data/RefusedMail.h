#pragma once

#include <cstdint>
#include <optional>

#include "comm/serial/MemValSet.h"
#include "data/RefusedIsduRequest.h"
#include "data/UnitMailKind.h"

// A unit mail (command E210) the station refused, as the refusal names it: the transport adds the
// refused mail's first two letters in hexadecimal as MAIL, and for an ISDU request the parameter
// it asked for.
struct RefusedMail {
    uint32_t number = 0;                     // its place among the unit's refusals, from 1
    std::optional<UnitMailKind> kind;        // none when the refusal named no mail
    std::optional<RefusedIsduRequest> isdu;  // the ISDU request refused, if it was one

    static RefusedMail FromReply(const MemValSet* sets, int count);
};

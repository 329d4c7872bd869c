#pragma once

#include <cstdint>
#include <optional>

#include "comm/serial/MemValSet.h"

// An ISDU request mail (command E210) the station would not take, with the parameter it asked
// for: the reply's RES is NG and it names the request's PORT, INDEX and SUBINDEX.
struct RefusedIsduRequest {
    uint8_t unit = 0;
    uint8_t port = 0;
    bool write = false;
    uint16_t index = 0;
    uint8_t subindex = 0;

    static std::optional<RefusedIsduRequest> FromReply(const MemValSet* sets, int count);
};

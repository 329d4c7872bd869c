#pragma once

#include <cstdint>

#include "comm/serial/RequestAsker.h"

// The four parameter numbers of a request; which builder reads which is the request builder's
// table.
struct SendCmdParams {
    uint16_t wP1 = 0;  // a count or length
    uint32_t dwP2 = 0;  // a unit index, or a file offset
    uint16_t wP3 = 0;  // a channel, position or small value
    uint32_t dwP4 = 0;  // a mode
    uint32_t dwAsker = RequestAsker::kProgram;  // who asks: the window that may take its reads back
};

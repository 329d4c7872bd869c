#pragma once

#include <cstdint>
#include <optional>

#include "data/RefusedIsduRequest.h"

// What a unit's replies since the connect tell a reader that waits for the answer to its own
// request. Replies come in the order their requests went out, so a settings read stored after
// the answer to a mail was asked after that mail.
struct UnitReplyCounts {
    uint32_t settingsReads = 0;           // its settings replies stored
    uint32_t mailAnswers = 0;             // its mails (E210) answered, refusals included
    uint32_t settingsReadsSinceMail = 0;  // its settings replies stored since the last mail answer
    uint32_t mailRefusals = 0;            // its mails the station refused (RES:NG, an HTTP error)
    // The ISDU request of the last refused mail; none when that mail was no ISDU request.
    std::optional<RefusedIsduRequest> lastRefusedIsdu;
};

#pragma once

#include <cstdint>

// What a unit's replies since the connect tell a reader that waits for the answer to its own
// request. Replies come in the order their requests went out, so a settings read stored after
// the answer to a mail was asked after that mail.
struct UnitReplyCounts {
    uint32_t settingsReads = 0;           // its settings replies stored
    uint32_t mailAnswers = 0;             // its mails (E210) answered, refusals included
    uint32_t settingsReadsSinceMail = 0;  // its settings replies stored since the last mail answer
};

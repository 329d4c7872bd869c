#pragma once

#include <cstdint>

// What a unit's replies since the connect tell a reader that waits for the answer to its own
// request. Replies come in the order their requests went out, so a settings read stored after
// the answer to a mail was asked after that mail.
struct UnitReplyCounts {
    uint32_t settingsReads = 0;              // its settings replies stored
    uint32_t mailAnswers = 0;                // its mails (E210) answered, refusals included
    uint32_t mailAnswersAtSettingsRead = 0;  // mailAnswers as its last settings reply was stored
    uint32_t mailRefusals = 0;               // its mails the station refused (RES:NG, an HTTP error)
};

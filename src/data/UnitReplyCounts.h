#pragma once

#include <cstdint>
#include <vector>

#include "data/RefusedIsduRequest.h"
#include "data/RefusedMail.h"
#include "data/UnitMailKind.h"

// What a unit's replies since the connect tell a reader that waits for the answer to its own
// request. Replies come in the order their requests went out, so a settings read stored after
// the answer to a mail was asked after that mail.
struct UnitReplyCounts {
    // The refusals kept: more than a window's request can be followed by before the window looks.
    static constexpr size_t kKeptRefusals = 32;

    uint32_t settingsReads = 0;              // its settings replies stored
    uint32_t mailAnswers = 0;                // its mails (E210) answered, refusals included
    uint32_t mailAnswersAtSettingsRead = 0;  // mailAnswers as its last settings reply was stored
    uint32_t mailRefusals = 0;               // its mails the station refused (RES:NG, an HTTP error)
    // The last refusals in the order they came, each numbered by its place among mailRefusals, so
    // that a window finds the refusal of its own mail among others that came after it.
    std::vector<RefusedMail> refusedMails;

    // Whether a refusal after the first `since` names the ISDU request of this port, direction,
    // index and subindex.
    bool RefusedIsduSince(uint32_t since, const RefusedIsduRequest& request) const;
    // Whether a refusal after the first `since` names a mail of this kind.
    bool RefusedKindSince(uint32_t since, UnitMailKind kind) const;
};

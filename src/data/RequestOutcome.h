#pragma once

#include <cstdint>
#include <vector>

// What became of one request the hub queued for a window: a unit mail (E210) or a write. A
// request's outcome is its own: a later request of the same kind, port or index never changes it.
struct RequestOutcome {
    enum class State : uint8_t {
        Unknown,    // not a request the hub still keeps
        Waiting,    // queued or on its way; no answer yet
        Answered,   // the station took it; a mail's reply block, if it came with one, in reply
        Refused,    // the station refused it (RES:NG, an HTTP error); see stationError
        LinkEnded,  // the link ended before an answer came
        NotSent,    // the link ended while it still waited in the send queue
        Unreadable, // a reply came that could not be read: the station may or may not have done it
    };

    State state = State::Unknown;
    // Refused with an HTTP 5xx status: the station failed while carrying it out, so it may have
    // been partly made.
    bool stationError = false;
    // An answered mail's reply block, as the unit's mail block holds it (an "IS" reply with its
    // request's index and subindex behind it); empty for a write or a mail answered without one.
    std::vector<uint8_t> reply;
    // The first of the requests one reply answered: requests joined into one send share it, and
    // with it their one refusal. 0 for an outcome no reply gave.
    uint32_t answeredWith = 0;
};

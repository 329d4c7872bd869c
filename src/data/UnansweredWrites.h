#pragma once

#include <cstdint>
#include <vector>

#include "data/RefusedWrite.h"

// The writes the user asked of the station (RefusedWrite names their kinds) that it has not
// answered yet. Every write is answered by its own reply, taken or refused: a reply the link
// matched to its request names the hub's id of that request, so that a write answered twice (a
// late answer and the answer to its resend) takes no other write along. A reply that names no
// request answers the oldest write of its code and unit still open. What is left when the link ends
// was never confirmed, as far as the program can know, unless the link never sent it. Reads confirm
// nothing: a read may be joined to a copy queued before the write, and a periodic one is not sent
// at all while a copy waits.
class UnansweredWrites {
public:
    // A write went into the send queue as the hub's request of that id: a command (3110, 5121,
    // 5122 of the unit; 0100, 4100, 1100 of none) as RefusedWrite::FromWrite names it, or a unit
    // mail (E210) that writes, which only the reply to its request answers.
    void Asked(uint16_t code, const RefusedWrite& write, uint32_t request = 0);
    // The station's reply to a write of the unit, whether it took or refused it.
    void Answered(uint16_t code, uint32_t unit);
    // The reply to the hub's request of that id.
    void AnsweredRequest(uint32_t request);
    bool AnyWaiting() const { return !m_writes.empty(); }
    // The writes still unanswered, each write of a unit named once, in the order asked; none stay.
    std::vector<RefusedWrite> Take();
    // The writes of these requests, which the link never sent, each named once, in the order
    // asked; they leave the set.
    std::vector<RefusedWrite> TakeRequests(const std::vector<uint32_t>& requests);
    void Clear();

private:
    struct Write {
        uint16_t code = 0;
        RefusedWrite named;
        uint32_t request = 0;
    };
    // Each write of a unit named once, in the order of the list.
    static std::vector<RefusedWrite> Named(const std::vector<Write>& writes);

    std::vector<Write> m_writes;
};

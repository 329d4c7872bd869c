#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "data/RefusedWrite.h"

// The settings, forced I/O, clock and error log writes asked of the station that it has not answered yet. Every
// write is answered by its own reply, taken or refused; the links keep the writes to one target in
// the order made and send each one, and the station answers in the order they came, so a reply
// answers the oldest write of its code and unit still open. What is left when the link ends was
// never confirmed, as far as the program can know. Reads confirm nothing: a read may be joined to
// a copy queued before the write, and a periodic one is not sent at all while a copy waits.
class UnansweredWrites {
public:
    // A write (3110, 5121, 5122 of the unit; 0100, 4100 of none) went into the send queue; other
    // codes are not kept.
    void Asked(uint16_t code, uint32_t unit);
    // The station's reply to a write of the unit, whether it took or refused it.
    void Answered(uint16_t code, uint32_t unit);
    bool AnyWaiting() const { return !m_writes.empty(); }
    // The writes still unanswered, each write of a unit named once, in the order asked; none stay.
    std::vector<RefusedWrite> Take();
    void Clear();

private:
    using Write = std::pair<uint16_t, uint32_t>;  // code and unit
    std::vector<Write> m_writes;
};

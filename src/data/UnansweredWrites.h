#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "data/RefusedWrite.h"

// The settings and forced I/O writes asked of the station that it has not answered yet. The
// station answers in the order the requests went out, and every page that writes reads back what
// it wrote: a write is answered by its own refusal, or by the reply to a read of the same thing
// asked after it (a read asked before it may go out after it, and then only tells later). What is
// left when the link ends was never confirmed, as far as the program can know.
class UnansweredWrites {
public:
    // A request for the unit that went into the send queue: a write (3110, 5121, 5122) or a read of
    // what one writes (3010, 5021, 5022); other codes are not kept.
    void Asked(uint16_t code, uint32_t unit);
    // The reply to a read of the unit (3010, 5021, 5022) came: the writes asked before that read go.
    void ReadAnswered(uint16_t code, uint32_t unit);
    // The station refused a write of the unit: the oldest one of that code goes.
    void Refused(uint16_t code, uint32_t unit);
    // The writes still unanswered, each write of a unit named once, in the order asked; none stay.
    std::vector<RefusedWrite> Take();
    void Clear();

private:
    // What a write writes and its read reads: the read's code and the unit.
    using Target = std::pair<uint16_t, uint32_t>;
    struct Reads {
        uint64_t asked = 0;
        uint64_t answered = 0;
    };
    struct Write {
        Target target;
        uint64_t readsBefore;  // the reads of its target asked before it
    };

    std::vector<Write> m_writes;
    std::map<Target, Reads> m_reads;
};

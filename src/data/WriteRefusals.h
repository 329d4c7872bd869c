#pragma once

#include <vector>

#include "comm/serial/ServedRequests.h"
#include "data/RefusedWrite.h"

// The station's refusals of the writes the windows sent, to be told once per write: a write of
// several lines, or a write sent again after a time-out, may be refused more than once. A refusal
// is one of its request: two writes of a unit's forced I/O (its inputs and its outputs) are told
// each, whatever the station said of the other.
class WriteRefusals {
public:
    // A new write of the unit's settings or forced I/O: its refusal is told again, whether the
    // station refused the last one or failed on it.
    void WriteSent(const RefusedWrite& write);
    // Kept to be told, unless the refusal of this write has been told already: the same request's,
    // or, where the reply or the refusal told names none, the same kind of write to the same unit.
    void Refused(const RefusedWrite& refused, const ServedRequests& requests = {});
    // The refusals not told yet, in the order they came; they count as told.
    std::vector<RefusedWrite> Take();

private:
    struct Told {
        RefusedWrite write;
        ServedRequests requests;
    };

    std::vector<RefusedWrite> m_toTell;
    // Writes refused since they were last sent.
    std::vector<Told> m_refused;
};

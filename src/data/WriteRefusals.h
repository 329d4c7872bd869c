#pragma once

#include <vector>

#include "data/RefusedWrite.h"

// The station's refusals of the writes the windows sent, to be told once per write: a write of
// several lines, or a write sent again after a time-out, may be refused more than once.
class WriteRefusals {
public:
    // A new write of the unit's settings or forced I/O: its refusal is told again, whether the
    // station refused the last one or failed on it.
    void WriteSent(const RefusedWrite& write);
    // Kept to be told, unless the refusal of this write has been told already.
    void Refused(const RefusedWrite& refused);
    // The refusals not told yet, in the order they came; they count as told.
    std::vector<RefusedWrite> Take();

private:
    std::vector<RefusedWrite> m_toTell;
    // Writes refused since they were last sent.
    std::vector<RefusedWrite> m_refused;
};

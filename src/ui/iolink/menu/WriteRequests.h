#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/RequestOutcome.h"

// The writes of one page by the hub's id of their request, so that each is told by its own
// outcome: one the link never sent was not written; one whose reply came and could not be read, one
// the station had an error carrying out, or one whose answer did not come, may have been.
class WriteRequests {
public:
    // Variable id and the subindex text the write went out with.
    using Key = std::pair<std::string, std::string>;
    using OutcomeOf = std::function<RequestOutcome(uint32_t request)>;
    using EndsHere = std::function<bool(const RequestOutcome& outcome)>;
    using UnsentOf = std::function<bool(uint32_t request)>;

    // The row's write left as that request; a later write of the row takes its place.
    void Sent(const Key& row, uint32_t request);
    // Whether the state of the row's last write's outcome is that.
    bool OutcomeIs(const Key& row, RequestOutcome::State state, const OutcomeOf& outcomeOf) const;
    // Whether the row's last write still waits in the link's send queue.
    bool StillQueued(const Key& row, const UnsentOf& unsentOf) const;
    // The rows whose last write's outcome endsHere picks, each with that outcome; they are no
    // longer kept.
    std::vector<std::pair<Key, RequestOutcome>> TakeEnded(const EndsHere& endsHere,
                                                          const OutcomeOf& outcomeOf);
    // The row's write is no longer followed.
    void Forget(const Key& row) { m_requests.erase(row); }
    void Clear() { m_requests.clear(); }

private:
    std::map<Key, uint32_t> m_requests;
};

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/RequestOutcome.h"

// The writes of one page by the hub's id of their request, so that each is told by its own
// outcome: one the link never sent was not written; one whose answer did not come may have been,
// and its value is read again once the link is up.
class WriteRequests {
public:
    // Variable id and the subindex text the write went out with.
    using Key = std::pair<std::string, std::string>;
    using OutcomeOf = std::function<RequestOutcome::State(uint32_t request)>;

    // The row's write left as that request; a later write of the row takes its place.
    void Sent(const Key& row, uint32_t request);
    // Whether the row's last write is one the link ended before it went out.
    bool WasNotSent(const Key& row, const OutcomeOf& outcomeOf) const;
    // The rows whose last write the link never sent; they are no longer kept.
    std::vector<Key> TakeNotSent(const OutcomeOf& outcomeOf);
    // The row's write had no answer: its value is to be read again.
    void Unconfirmed(const Key& row);
    // The rows to be read again; none stay.
    std::set<Key> TakeToReadAgain();
    void Clear();

private:
    std::map<Key, uint32_t> m_requests;
    std::set<Key> m_toReadAgain;
};

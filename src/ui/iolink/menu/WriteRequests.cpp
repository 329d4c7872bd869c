/*
 * Remembers the latest request id for each row and asks the caller's functions what became of it.
 * No outcome is stored here, so answers reflect the moment of the call.
 */
#include "ui/iolink/menu/WriteRequests.h"

void WriteRequests::Sent(const Key& row, uint32_t request) {
    // Id 0 drops the row's earlier entry, so an older write's outcome is not taken for this one.
    if (request == 0) {
        m_requests.erase(row);
        return;
    }
    m_requests[row] = request;
}

bool WriteRequests::OutcomeIs(const Key& row, RequestOutcome::State state, const OutcomeOf& outcomeOf) const {
    const auto write = m_requests.find(row);
    return write != m_requests.end() && outcomeOf(write->second).state == state;
}

std::vector<std::pair<WriteRequests::Key, RequestOutcome>> WriteRequests::TakeEnded(
    const EndsHere& endsHere, const OutcomeOf& outcomeOf) {
    std::vector<std::pair<Key, RequestOutcome>> ended;
    for (auto write = m_requests.begin(); write != m_requests.end();) {
        RequestOutcome outcome = outcomeOf(write->second);
        if (!endsHere(outcome)) {
            ++write;
            continue;
        }
        // The key is copied before erase, which then supplies the next valid iterator.
        ended.emplace_back(write->first, std::move(outcome));
        write = m_requests.erase(write);
    }
    return ended;
}

bool WriteRequests::StillQueued(const Key& row, const UnsentOf& unsentOf) const {
    const auto write = m_requests.find(row);
    return write != m_requests.end() && unsentOf(write->second);
}

#include "ui/iolink/menu/WriteRequests.h"

void WriteRequests::Sent(const Key& row, uint32_t request) {
    m_toReadAgain.erase(row);
    if (request == 0) {
        m_requests.erase(row);
        return;
    }
    m_requests[row] = request;
}

bool WriteRequests::WasNotSent(const Key& row, const OutcomeOf& outcomeOf) const {
    const auto write = m_requests.find(row);
    return write != m_requests.end() && outcomeOf(write->second) == RequestOutcome::State::NotSent;
}

std::vector<WriteRequests::Key> WriteRequests::TakeNotSent(const OutcomeOf& outcomeOf) {
    std::vector<Key> notSent;
    for (auto write = m_requests.begin(); write != m_requests.end();) {
        if (outcomeOf(write->second) != RequestOutcome::State::NotSent) {
            ++write;
            continue;
        }
        notSent.push_back(write->first);
        write = m_requests.erase(write);
    }
    return notSent;
}

void WriteRequests::Unconfirmed(const Key& row) {
    m_requests.erase(row);
    m_toReadAgain.insert(row);
}

std::set<WriteRequests::Key> WriteRequests::TakeToReadAgain() {
    std::set<Key> rows;
    rows.swap(m_toReadAgain);
    return rows;
}

void WriteRequests::Clear() {
    m_requests.clear();
    m_toReadAgain.clear();
}

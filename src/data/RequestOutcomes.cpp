/*
 * Hands out request ids and keeps a bounded record of what became of each. A record goes from
 * waiting to ended once, through Answer or EndWaiting, unless Forget or DropOldest removes it
 * first. m_waiting and m_ended must match the map's contents, because DropOldest relies on them to
 * know when to stop.
 */
#include "data/RequestOutcomes.h"

#include <utility>

namespace {

bool IsWaiting(const RequestOutcome& outcome) { return outcome.state == RequestOutcome::State::Waiting; }

}  // namespace

uint32_t RequestOutcomes::Ask() {
    // Skips 0 when the counter wraps.
    if (++m_lastId == 0) ++m_lastId;
    m_outcomes[m_lastId].state = RequestOutcome::State::Waiting;
    ++m_waiting;
    DropOldest(true, m_waiting, kKeptWaiting);
    return m_lastId;
}

void RequestOutcomes::Answer(uint32_t id, RequestOutcome::State state, std::vector<uint8_t> reply,
                             uint32_t answeredWith, bool stationError) {
    const auto found = m_outcomes.find(id);
    if (found == m_outcomes.end() || !IsWaiting(found->second)) return;
    found->second.state = state;
    found->second.reply = std::move(reply);
    found->second.answeredWith = answeredWith;
    found->second.stationError = stationError;
    --m_waiting;
    ++m_ended;
    // The sweep goes by id and may erase this very record, so found must not be used afterwards.
    DropOldest(false, m_ended, kKeptEnded);
}

void RequestOutcomes::Forget(uint32_t id) {
    const auto found = m_outcomes.find(id);
    if (found == m_outcomes.end()) return;
    // The counter is chosen from the record's state, so this must precede the erase.
    --(IsWaiting(found->second) ? m_waiting : m_ended);
    m_outcomes.erase(found);
}

void RequestOutcomes::EndWaiting() {
    for (auto& [id, outcome] : m_outcomes) {
        if (!IsWaiting(outcome)) continue;
        outcome.state = RequestOutcome::State::LinkEnded;
        --m_waiting;
        ++m_ended;
    }
    // Swept after the loop, since erasing inside it could invalidate the loop's iterator.
    DropOldest(false, m_ended, kKeptEnded);
}

RequestOutcome RequestOutcomes::Get(uint32_t id) const {
    const auto found = m_outcomes.find(id);
    return found == m_outcomes.end() ? RequestOutcome{} : found->second;
}

void RequestOutcomes::DropOldest(bool waiting, size_t& count, size_t kept) {
    for (auto it = m_outcomes.begin(); count > kept && it != m_outcomes.end();) {
        if (IsWaiting(it->second) != waiting) {
            ++it;
            continue;
        }
        it = m_outcomes.erase(it);
        --count;
    }
}

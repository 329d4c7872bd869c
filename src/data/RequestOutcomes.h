#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "data/RequestOutcome.h"

// The outcomes of the requests the hub queued with an id of their own, kept until their askers
// have had time to read them: the last kKeptEnded that ended, and the last kKeptWaiting still
// waiting. A request that waits behind that many younger ones is no longer waited for: a read
// joined to a copy that serves too many others gets no answer of its own, and must not be kept for
// as long as the link lasts.
class RequestOutcomes {
public:
    static constexpr size_t kKeptEnded = 256;
    static constexpr size_t kKeptWaiting = 1024;

    // A new request, waiting; its id is never 0.
    uint32_t Ask();
    // The request's first outcome stays: a second answer to it (a late one and the answer to its
    // resend) changes nothing.
    // answeredWith: RequestOutcome::answeredWith; stationError: RequestOutcome::stationError.
    void Answer(uint32_t id, RequestOutcome::State state, std::vector<uint8_t> reply = {}, uint32_t answeredWith = 0,
                bool stationError = false);
    // A request that was not queued after all: it never had an outcome.
    void Forget(uint32_t id);
    // Every request still waiting ends without an answer.
    void EndWaiting();
    RequestOutcome Get(uint32_t id) const;

private:
    // Drops the oldest records of that kind (waiting or not) beyond the number kept.
    void DropOldest(bool waiting, size_t& count, size_t kept);

    uint32_t m_lastId = 0;
    size_t m_waiting = 0;
    size_t m_ended = 0;
    // By id, which is the order asked.
    std::map<uint32_t, RequestOutcome> m_outcomes;
};

#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "comm/serial/SendQueuePosition.h"

// The ISDU requests of one page that have no answer yet, in the order the send queue lets them
// out. Only the request at the head is on the line; those behind it wait their turn, so a
// request counts as timed out only when the head has waited its full time.
class PendingRequests {
public:
    // Variable id and the subindex text the request went out with.
    using Key = std::pair<std::string, std::string>;

    // A new request: it may be asked again once when it is overdue.
    void Queued(const Key& request, SendQueuePosition position);
    // The overdue request asked again, first on the line; it is not asked a third time.
    void QueuedAgain(const Key& request);
    bool WasAskedAgain(const Key& request) const { return m_askedAgain.count(request) != 0; }
    // Drops the requests that are no longer pending; true when one of them was answered.
    bool DropAnswered(const std::function<bool(const Key&)>& isPending);
    // Takes the head: the request that went out first and still has no answer.
    bool TakeHead(Key& request);
    bool IsEmpty() const { return m_requests.empty(); }
    void Clear() {
        m_requests.clear();
        m_askedAgain.clear();
    }

private:
    std::deque<Key> m_requests;
    std::set<Key> m_askedAgain;
};

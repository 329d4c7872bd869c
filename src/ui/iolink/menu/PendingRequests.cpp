/*
 * Keeps a queue of unanswered requests beside a set of marks for those asked twice. Queued places
 * a request and clears its mark, and QueuedAgain sets the mark. DropAnswered and TakeHead shorten
 * the queue but leave the marks.
 */
#include "ui/iolink/menu/PendingRequests.h"

#include <algorithm>

void PendingRequests::Queued(const Key& request, SendQueuePosition position) {
    m_askedAgain.erase(request);
    // A request asked for again waits in its new place only.
    m_requests.erase(std::remove(m_requests.begin(), m_requests.end(), request), m_requests.end());
    // BehindFront on an empty queue falls to push_back, since begin() + 1 would lie past the end.
    if (position == SendQueuePosition::Front)
        m_requests.push_front(request);
    else if (position == SendQueuePosition::BehindFront && !m_requests.empty())
        m_requests.insert(m_requests.begin() + 1, request);
    else
        m_requests.push_back(request);
}

void PendingRequests::QueuedAgain(const Key& request) {
    Queued(request, SendQueuePosition::Front);
    // Must follow Queued, which erases the mark.
    m_askedAgain.insert(request);
}

bool PendingRequests::DropAnswered(const std::function<bool(const Key&)>& isPending) {
    const size_t before = m_requests.size();
    m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(),
                                    [&isPending](const Key& request) { return !isPending(request); }),
                     m_requests.end());
    return m_requests.size() != before;
}

bool PendingRequests::TakeHead(Key& request) {
    if (m_requests.empty()) return false;
    request = m_requests.front();
    m_requests.pop_front();
    return true;
}

/*
 * Keeps request records in order behind one mutex, so that the threads sharing a list see each
 * operation whole. Public methods take the lock themselves; Reserve and InsertLocked take none and
 * rely on their caller holding it. Add places a record as told, while AddUnique and AddResend go
 * through ReservationOrder with this list's own idea of equal requests. Records leave from either
 * end, by time-out at the front, by withdrawal or by Clear.
 */
#include "comm/webapi/HttpRequestList.h"

#include "comm/serial/ReservationOrder.h"

#include <algorithm>
#include <limits>

#include "comm/serial/trace/DebugTrace.h"

bool HttpRequestList::IsSameRequest(const HttpRequestRecord& one, const HttpRequestRecord& other) {
    return one.method == other.method && one.url == other.url && one.text == other.text;
}

uint16_t HttpRequestList::GetCount() const {
    std::lock_guard lock(m_mutex);
    // Capped rather than cut to 16 bits: 65536 records would otherwise count as 0 and look like an
    // empty list.
    return static_cast<uint16_t>(std::min<size_t>(m_records.size(), std::numeric_limits<uint16_t>::max()));
}

HttpRequestRecord HttpRequestList::PopFront() {
    std::lock_guard lock(m_mutex);
    // An empty list gives a default record, not an error, so the caller has to recognise one.
    if (m_records.empty()) return {};
    HttpRequestRecord record = std::move(m_records.front());
    m_records.pop_front();
    return record;
}

HttpRequestRecord HttpRequestList::TakeBack() {
    std::lock_guard lock(m_mutex);
    if (m_records.empty()) return {};
    HttpRequestRecord record = std::move(m_records.back());
    m_records.pop_back();
    return record;
}

void HttpRequestList::Clear() {
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

std::vector<uint32_t> HttpRequestList::UnsentRequests() const {
    std::lock_guard lock(m_mutex);
    std::vector<uint32_t> unsent;
    // One record can serve several of the hub's requests, so all its numbers are reported; a
    // record sent before is left out even though it is queued again.
    for (const HttpRequestRecord& record : m_records)
        if (!record.sentBefore) unsent.insert(unsent.end(), record.requests.begin(), record.requests.end());
    return unsent;
}

bool HttpRequestList::HoldsUnsent(uint32_t request) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_records.begin(), m_records.end(), [request](const HttpRequestRecord& record) {
        return !record.sentBefore && record.requests.Contains(request);
    });
}

void HttpRequestList::Add(const HttpRequestRecord& record, SendQueuePosition position) {
    std::lock_guard lock(m_mutex);
    InsertLocked(record, position);
}

void HttpRequestList::AddUnique(const HttpRequestRecord& record, SendQueuePosition position) {
    std::lock_guard lock(m_mutex);
    // This scan only feeds the trace; Reserve below decides what happens to a duplicate. Both run
    // under one lock, so the list cannot change between them.
    const bool queued = std::any_of(m_records.begin(), m_records.end(), [&record](const HttpRequestRecord& other) {
        return other.url == record.url && other.text == record.text;
    });
    if (queued) DebugTrace("同じコマンドがあった\r\n");
    Reserve(record, position, false);
}

void HttpRequestList::AddResend(const HttpRequestRecord& record) {
    HttpRequestRecord resend = record;
    // WithdrawReads ignores kProgram, so a resend under this asker cannot be withdrawn by the
    // window that first asked for the read.
    resend.asker = RequestAsker::kProgram;
    std::lock_guard lock(m_mutex);
    Reserve(resend, SendQueuePosition::Front, true);
}

bool HttpRequestList::Reserve(const HttpRequestRecord& record, SendQueuePosition position, bool resend) {
    const auto same = [](const HttpRequestRecord& queued, const HttpRequestRecord& asked) {
        return queued.url == asked.url && queued.text == asked.text;
    };
    const auto own = [&same](const HttpRequestRecord& queued, const HttpRequestRecord& resent) {
        // A resent write never matches a queued one here, even with equal URL and text; only reads
        // do.
        return same(queued, resent) && !resent.target.bWrite;
    };
    const auto follows = [](const HttpRequestRecord&) { return false; };
    return ReservationOrder::Reserve(m_records, record, position, resend, same, own, follows).has_value();
}

size_t HttpRequestList::WithdrawReads(uint32_t asker) {
    if (asker == RequestAsker::kProgram) return 0;
    std::lock_guard lock(m_mutex);
    // Writes stay queued even when their asker withdraws; the result counts the reads removed.
    return std::erase_if(m_records, [asker](const HttpRequestRecord& record) {
        return record.asker == asker && !record.target.bWrite;
    });
}

bool HttpRequestList::Holds(const HttpRequestRecord& record) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_records.begin(), m_records.end(),
                       [&record](const HttpRequestRecord& other) { return IsSameRequest(other, record); });
}

void HttpRequestList::PassRequestsOn(const HttpRequestRecord& record) {
    std::lock_guard lock(m_mutex);
    const auto same = std::find_if(m_records.begin(), m_records.end(),
                                   [&record](const HttpRequestRecord& other) { return IsSameRequest(other, record); });
    // Only the first match takes over the numbers; without a match the list stays as it is.
    if (same != m_records.end()) same->requests.Merge(record.requests);
}

HttpRequestList::FrontState HttpRequestList::CheckFrontTimeout(uint32_t now) {
    std::lock_guard lock(m_mutex);
    if (m_records.empty()) return FrontState::Empty;
    const HttpRequestRecord& front = m_records.front();
    // The limit itself is still in time: sent at 1000 with a time-out of 3000, the front is InTime
    // at 4000 and dropped at 4001. One call drops at most one record.
    if (static_cast<uint32_t>(now - front.sendTick) <= front.timeoutMs) return FrontState::InTime;
    m_records.pop_front();
    return FrontState::Expired;
}

void HttpRequestList::InsertLocked(const HttpRequestRecord& record, SendQueuePosition position) {
    switch (position) {
        case SendQueuePosition::Front:
            m_records.push_front(record);
            break;
        case SendQueuePosition::BehindFront:
            // With no front to stand behind, the record becomes the front, since begin() + 1 would
            // pass the end of an empty list.
            m_records.insert(m_records.empty() ? m_records.begin() : m_records.begin() + 1, record);
            break;
        case SendQueuePosition::Back:
            m_records.push_back(record);
            break;
    }
}

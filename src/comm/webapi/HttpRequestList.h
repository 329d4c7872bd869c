#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "comm/serial/SendQueuePosition.h"
#include "comm/webapi/HttpRequestRecord.h"

// A queue of request or reply records shared between the UI thread and the worker. Every
// operation holds the list's own mutex from start to end and never another list's.
class HttpRequestList {
public:
    enum class FrontState { Empty, InTime, Expired };

    uint16_t GetCount() const;
    // The front record, or a fresh one (empty url) when the list is empty.
    HttpRequestRecord PopFront();
    // The back record, or a fresh one when the list is empty.
    HttpRequestRecord TakeBack();
    void Clear();
    // The hub's requests of the queued records that were never sent (none queued again after it went).
    std::vector<uint32_t> UnsentRequests() const;
    bool HoldsUnsent(uint32_t request) const;
    // Inserts at the position; any other position value loses the record.
    void Add(const HttpRequestRecord& record, SendQueuePosition position);
    // A new request, queued in the order ReservationOrder keeps: behind the writes of its target,
    // and a write of several lines behind those queued before it; a read with the same url and
    // text already queued between there and the asked place serves for it, a copy further back
    // leaves.
    void AddUnique(const HttpRequestRecord& record, SendQueuePosition position);
    // A request sent again: first in the list; a waiting copy of a read leaves (a write made again
    // by the user is a write of its own). A resend is the program's own: no asker takes it back.
    void AddResend(const HttpRequestRecord& record);
    // Takes out the reads of that asker, not one another asker waits for too; the number taken out.
    size_t WithdrawReads(uint32_t asker);
    // Whether a record is the same request: the same method, url and text.
    bool Holds(const HttpRequestRecord& record) const;
    // The hub's requests that record served join those of the same request held here.
    void PassRequestsOn(const HttpRequestRecord& record);
    // Whether the front record's time-out has run out at tick now (wrap-safe); an expired front
    // is removed in the same step.
    FrontState CheckFrontTimeout(uint32_t now);

private:
    static bool IsSameRequest(const HttpRequestRecord& one, const HttpRequestRecord& other);
    bool Reserve(const HttpRequestRecord& record, SendQueuePosition position, bool resend);
    void InsertLocked(const HttpRequestRecord& record, SendQueuePosition position);

    mutable std::mutex m_mutex;
    std::deque<HttpRequestRecord> m_records;
};

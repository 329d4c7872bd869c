#pragma once

#include <cstdint>
#include <deque>

#include "comm/webapi/HttpRequestList.h"
#include "comm/webapi/HttpRequestMaker.h"
#include "comm/webapi/HttpRequestRecord.h"

// Drops the oldest sent request once its reply time-out has run out, sends a read the hub waits
// for again once its time-out has run out after a reply that could not be read (as the serial
// link resends a command whose reply was unreadable), and tells whether the transport still waits
// or has seen a reply fail.
class HttpReplyTimeoutWatch {
public:
    static constexpr int32_t kBusy = 4;
    // A read the hub waits for is sent at most three times: once, then twice more.
    static constexpr uint8_t kResendLimit = 2;
    // The USB transport's give-up value, so that the owner ends the link and offers to reconnect
    // as it does for a silent station.
    static constexpr int32_t kGivenUp = kResendLimit + 1;

    void Wire(HttpRequestList& sent, HttpRequestList& failed, HttpRequestMaker& maker);
    // Keeps a request whose reply could not be read at tick now, to be sent again (UI thread).
    void KeepForResend(HttpRequestRecord request, uint32_t now);
    // The number of the resend when a kept request went back to the send queue, kGivenUp when its
    // third reply could not be read either; else kBusy while the front sent request is in time,
    // a kept request waits or any other reply failed since the last Close, and 0 (UI thread).
    int32_t Check(uint32_t now);
    // Forgets the kept requests: they belong to the link that ends (UI thread).
    void DropResends() { m_resends.clear(); }

private:
    int32_t Resend(HttpRequestRecord request);

    HttpRequestList* m_sent = nullptr;
    HttpRequestList* m_failed = nullptr;
    HttpRequestMaker* m_maker = nullptr;
    std::deque<HttpRequestRecord> m_resends;
};

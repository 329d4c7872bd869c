#pragma once

#include <cstdint>

#include "comm/webapi/HttpRequestList.h"
#include "comm/webapi/HttpRequestMaker.h"

// Drops the oldest sent request once its reply time-out has run out, sends a request whose reply
// could not be read again once its time-out has run out after that reply, as the serial link
// resends a command whose reply was unreadable, and tells whether the transport still waits.
class HttpReplyTimeoutWatch {
public:
    static constexpr int32_t kBusy = 4;
    // A request is sent at most three times: once, then twice more after unreadable replies.
    static constexpr uint8_t kResendLimit = 2;
    // The USB transport's give-up value, so that the owner ends the link and offers to reconnect
    // as it does for a silent station.
    static constexpr int32_t kGivenUp = kResendLimit + 1;

    void Wire(HttpRequestList& sent, HttpRequestList& failed, HttpRequestMaker& maker);
    // The number of the resend when a request whose reply could not be read was queued again,
    // kGivenUp when its third reply could not be read either; else kBusy while the front sent
    // request is in time or a request waits to be sent again, and 0 when nothing is awaited.
    int32_t Check(uint32_t now);

private:
    int32_t Resend(HttpRequestRecord request);

    HttpRequestList* m_sent = nullptr;
    HttpRequestList* m_failed = nullptr;
    HttpRequestMaker* m_maker = nullptr;
};

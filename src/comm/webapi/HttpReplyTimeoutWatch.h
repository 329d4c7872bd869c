#pragma once

#include <cstdint>

#include "comm/webapi/HttpRequestList.h"

// Drops the oldest sent request once its reply time-out has run out, and tells whether the
// transport is still waiting for a reply or has seen a reply fail.
class HttpReplyTimeoutWatch {
public:
    static constexpr int32_t kBusy = 4;

    void Wire(HttpRequestList& sent, HttpRequestList& failed);
    // kBusy while the front request is in time or any reply failed since the last Close; else 0.
    int32_t Check(uint32_t now);

private:
    HttpRequestList* m_sent = nullptr;
    HttpRequestList* m_failed = nullptr;
};

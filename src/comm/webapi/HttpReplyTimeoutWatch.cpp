#include "comm/webapi/HttpReplyTimeoutWatch.h"

void HttpReplyTimeoutWatch::Wire(HttpRequestList& sent, HttpRequestList& failed) {
    m_sent = &sent;
    m_failed = &failed;
}

int32_t HttpReplyTimeoutWatch::Check(uint32_t now) {
    const bool busy = m_sent->CheckFrontTimeout(now) == HttpRequestList::FrontState::InTime;
    return busy || m_failed->GetCount() > 0 ? kBusy : 0;
}

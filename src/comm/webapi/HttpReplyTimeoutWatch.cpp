#include "comm/webapi/HttpReplyTimeoutWatch.h"

#include "comm/serial/trace/DebugTrace.h"

void HttpReplyTimeoutWatch::Wire(HttpRequestList& sent, HttpRequestList& failed, HttpRequestMaker& maker) {
    m_sent = &sent;
    m_failed = &failed;
    m_maker = &maker;
}

int32_t HttpReplyTimeoutWatch::Check(uint32_t now) {
    const bool busy = m_sent->CheckFrontTimeout(now) == HttpRequestList::FrontState::InTime;
    HttpRequestRecord due;
    switch (m_failed->CheckFrontTimeout(now, &due)) {
        case HttpRequestList::FrontState::Expired:
            // A reply read after its request had expired has no request to send again.
            if (!due.url.empty()) return Resend(due);
            break;
        case HttpRequestList::FrontState::InTime:
            return kBusy;
        case HttpRequestList::FrontState::Empty:
            break;
    }
    return busy ? kBusy : 0;
}

int32_t HttpReplyTimeoutWatch::Resend(HttpRequestRecord request) {
    ++request.resends;
    if (request.resends > kResendLimit) {
        DebugTrace("応答が読めないまま再送の回数を超えた %s\r\n", request.url.c_str());
        return kGivenUp;
    }
    DebugTrace("-----------読めなかった要求の再送の予約した--------%d 回目　\r\n", request.resends);
    m_maker->Requeue(request);
    return request.resends;
}

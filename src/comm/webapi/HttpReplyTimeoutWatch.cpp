/*
 * Each Check looks first at the sent list, where an expired front is dropped, then at the oldest
 * kept request, which either goes back through the maker or ends in kGivenUp. Wire has to come
 * before the first Check, which dereferences its pointers.
 */
#include "comm/webapi/HttpReplyTimeoutWatch.h"

#include <utility>

#include "comm/serial/trace/DebugTrace.h"

void HttpReplyTimeoutWatch::Wire(HttpRequestList& sent, HttpRequestList& failed, HttpRequestMaker& maker) {
    m_sent = &sent;
    m_failed = &failed;
    m_maker = &maker;
}

void HttpReplyTimeoutWatch::KeepForResend(HttpRequestRecord request, uint32_t now) {
    // The request's time-out starts again with the reply, as for a reply line that was not taken.
    request.sendTick = now;
    m_resends.push_back(std::move(request));
}

int32_t HttpReplyTimeoutWatch::Check(uint32_t now) {
    const bool busy = m_sent->CheckFrontTimeout(now) == HttpRequestList::FrontState::InTime;
    if (!m_resends.empty()) {
        const HttpRequestRecord& front = m_resends.front();
        // Unsigned subtraction survives a tick wrap: kept at 0xFFFFFFF0 and checked at 0x10, the
        // age is 32.
        if (static_cast<uint32_t>(now - front.sendTick) <= front.timeoutMs) return kBusy;
        HttpRequestRecord due = std::move(m_resends.front());
        m_resends.pop_front();
        return Resend(std::move(due));
    }
    return busy || m_failed->GetCount() > 0 ? kBusy : 0;
}

int32_t HttpReplyTimeoutWatch::Resend(HttpRequestRecord request) {
    // Counts 1 and 2 are requeued; 3 exceeds kResendLimit and gives up.
    ++request.resends;
    if (request.resends > kResendLimit) {
        DebugTrace("応答が読めないまま再送の回数を超えた %s\r\n", request.url.c_str());
        return kGivenUp;
    }
    DebugTrace("-----------読めなかった要求の再送の予約した--------%d 回目　\r\n", request.resends);
    m_maker->Requeue(request);
    return request.resends;
}

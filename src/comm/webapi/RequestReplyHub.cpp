/*
 * Forwards one reply's results to the hub, adding the stored requests to a reply table; the
 * multi-reply, failed-read and awaited-read calls pass through unchanged.
 */
#include "comm/webapi/RequestReplyHub.h"

bool RequestReplyHub::ReceiveReply(const MemValSet* sets, int count) {
    return m_hub.ReceiveRequestReply(m_requests, sets, count);
}

bool RequestReplyHub::ReceiveMultiReply(const std::vector<MemValSet>& sets) { return m_hub.ReceiveMultiReply(sets); }

void RequestReplyHub::ReceiveFailedRead(uint16_t code, ReadFailure why) { m_hub.ReceiveFailedRead(code, why); }

bool RequestReplyHub::IsAwaitedRead(uint16_t code) { return m_hub.IsAwaitedRead(code); }

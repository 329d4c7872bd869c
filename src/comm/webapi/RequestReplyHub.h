#pragma once

#include <vector>

#include "comm/serial/CComToDataIF.h"
#include "comm/serial/ServedRequests.h"

// The hub as one reply's hand-over sees it: every reply table the request's answer makes reaches
// the hub as an answer to the hub's requests that request served.
class RequestReplyHub : public CComToDataIF {
public:
    RequestReplyHub(CComToDataIF& hub, const ServedRequests& requests) : m_hub(hub), m_requests(requests) {}

    bool ReceiveReply(const MemValSet* sets, int count) override;
    bool ReceiveMultiReply(const std::vector<MemValSet>& sets) override;
    void ReceiveFailedRead(uint16_t code, ReadFailure why) override;
    bool IsAwaitedRead(uint16_t code) override;

private:
    CComToDataIF& m_hub;
    ServedRequests m_requests;
};

#pragma once

#include <cstdint>
#include <vector>

#include "comm/serial/MemValSet.h"
#include "comm/serial/ReadFailure.h"
#include "comm/serial/ServedRequests.h"

// The data hub as the transports see it: every accepted reply is handed over here as a table
// whose first set is CMD.
class CComToDataIF {
public:
    // A write the web station answered with an HTTP error comes as CMD, UNIT, RES:NG and this
    // member with the status, since a 5xx is the station's own error rather than a refusal.
    static constexpr const char* kHttpStatusMember = "HTTP";
    // The RES value of a write whose reply came but could not be read: the write is answered, and
    // the station may or may not have made it.
    static constexpr const char* kUnreadableResult = "UNREADABLE";

    // One single-line reply: the first count sets of the table.
    virtual bool ReceiveReply(const MemValSet* sets, int count) = 0;
    // The same reply, answering these requests of the hub (ReserveSend's request ids); a reply
    // the transport matched to no request comes through ReceiveReply.
    virtual bool ReceiveRequestReply(const ServedRequests& /*requests*/, const MemValSet* sets, int count) {
        return ReceiveReply(sets, count);
    }
    // All sets of all parts of a multi-part reply, in arrival order.
    virtual bool ReceiveMultiReply(const std::vector<MemValSet>& sets) = 0;
    // A read of that command code the station answered without its data.
    virtual void ReceiveFailedRead(uint16_t code, ReadFailure why) = 0;
    // Whether the hub waits for a read of that command code that nothing will ask for again (the
    // unit list of the connect): one whose reply could not be read is sent again.
    virtual bool IsAwaitedRead(uint16_t code) = 0;

protected:
    ~CComToDataIF() = default;
};

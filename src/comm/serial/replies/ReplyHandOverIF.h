#pragma once

#include <vector>

#include "comm/serial/MemValSet.h"
#include "comm/serial/ServedRequests.h"

// Where the reply analysis and the multi-part store hand accepted replies on to the data hub:
// the USB transport, which holds the hub's interface.
class ReplyHandOverIF {
public:
    // One single-line reply: the first count sets of the table.
    virtual bool HandOverReply(const MemValSet* sets, int count) = 0;
    // The same, answering these requests of the hub.
    virtual bool HandOverRequestReply(const ServedRequests& /*requests*/, const MemValSet* sets, int count) {
        return HandOverReply(sets, count);
    }
    // All sets of all parts of a multi-part reply, in arrival order.
    virtual bool HandOverMultiReply(const std::vector<MemValSet>& sets) = 0;

protected:
    ~ReplyHandOverIF() = default;
};

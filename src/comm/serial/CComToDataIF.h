#pragma once

#include <vector>

#include "comm/serial/MemValSet.h"

// The data hub as the transports see it: every accepted reply is handed over here as a table
// whose first set is CMD.
class CComToDataIF {
public:
    // One single-line reply: the first count sets of the table.
    virtual bool ReceiveReply(const MemValSet* sets, int count) = 0;
    // All sets of all parts of a multi-part reply, in arrival order.
    virtual bool ReceiveMultiReply(const std::vector<MemValSet>& sets) = 0;

protected:
    ~CComToDataIF() = default;
};

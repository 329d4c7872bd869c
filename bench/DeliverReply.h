#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "comm/serial/MemValSet.h"
#include "data/CDataMgr.h"

// One reply, written as the test kit's station fixtures write it ("MEMBER=value" pairs separated
// by commas, CMD first), delivered to the hub's model.
inline void DeliverReply(CDataMgr& hub, const std::string& line) {
    std::vector<MemValSet> sets;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t comma = std::min(line.find(',', start), line.size());
        const std::string pair = line.substr(start, comma - start);
        const size_t equals = pair.find('=');
        sets.emplace_back();
        sets.back().SetMemVal(pair.substr(0, equals), pair.substr(equals + 1));
        start = comma + 1;
    }
    hub.ReceiveReply(sets.data(), static_cast<int>(sets.size()));
}

#pragma once

#include <string>

#include "comm/serial/CmdLineFixtures.h"
#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/MemValSet.h"

// A received line as the port queues it: the body, its checksum set, no CR LF.
inline std::string ReplyLine(const std::string& body) {
    const std::string line = WithSum(body);
    return line.substr(0, line.size() - 2);
}

// A checked table of a reply line; count 0 when the line check refused it.
struct ReplyTable {
    MemValSet sets[CCmdCheck::kMaxSets];
    int count = 0;

    explicit ReplyTable(const std::string& body) { CCmdCheck::CheckCommon(ReplyLine(body).c_str(), sets, count); }
};

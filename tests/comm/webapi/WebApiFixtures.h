#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/MemValSet.h"
#include "comm/webapi/CommandInfo.h"

namespace webapi_test {

using CommandTable = std::map<uint16_t, std::unique_ptr<CommandInfo>>;

// All 24 descriptors, each built with the code it serves.
CommandTable MakeCommandTable();

struct WebRequest {
    std::string method;
    std::string path;  // below "/api/v1/"
    std::string body;
};

// What the request of a descriptor looks like after its MakeParam: each parameter fills its
// placeholder of the template, the others form the body {"cmd":{...}} in key order, and a
// request with a body is a POST.
WebRequest RequestOf(const CommandInfo& info);

// The ascending codes whose URL pattern accepts the path.
std::vector<uint16_t> MatchingCodes(const CommandTable& table, std::string_view path);

struct Record {
    std::string member;
    std::string value;
    bool operator==(const Record&) const = default;
};

// The first count records of a table, for comparison.
std::vector<Record> RecordsOf(const MemValSet* table, int count);

// A table filled from records, for feeding ConvertReply and HasDataForDataMgr.
struct Table {
    MemValSet sets[CCmdCheck::kMaxSets];
    int count = 0;
    explicit Table(const std::vector<Record>& records = {});
};

}  // namespace webapi_test

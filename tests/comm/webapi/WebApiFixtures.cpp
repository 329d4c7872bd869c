/*
 * Builds the command descriptors, requests and reply tables that the web API tests work with.
 * MakeCommandTable creates the descriptors under their codes, RequestOf turns one of them into the
 * request it stands for, and MatchingCodes asks a whole table which of them accept a path.
 * RecordsOf and the Table constructor convert between the fixed array of MemValSet and a list of
 * records, in opposite directions.
 */
#include "WebApiFixtures.h"

#include "comm/webapi/CmdInfo_CleaLogData.h"
#include "comm/webapi/CmdInfo_GetCHDiag.h"
#include "comm/webapi/CmdInfo_GetCurrentUnitData.h"
#include "comm/webapi/CmdInfo_GetForceEnableInputUnit.h"
#include "comm/webapi/CmdInfo_GetForceEnableOutputUnit.h"
#include "comm/webapi/CmdInfo_GetLogData.h"
#include "comm/webapi/CmdInfo_GetManifoldDiag.h"
#include "comm/webapi/CmdInfo_GetPrcData.h"
#include "comm/webapi/CmdInfo_GetReadOnlyData.h"
#include "comm/webapi/CmdInfo_GetSlaveSwich.h"
#include "comm/webapi/CmdInfo_GetUnitCheckSum.h"
#include "comm/webapi/CmdInfo_GetUnitConf.h"
#include "comm/webapi/CmdInfo_GetUnitDiag.h"
#include "comm/webapi/CmdInfo_GetUnitForceInput.h"
#include "comm/webapi/CmdInfo_GetUnitForceOutput.h"
#include "comm/webapi/CmdInfo_GetUnitOrder.h"
#include "comm/webapi/CmdInfo_GetVarsion.h"
#include "comm/webapi/CmdInfo_KeepAlive.h"
#include "comm/webapi/CmdInfo_ResetLatch.h"
#include "comm/webapi/CmdInfo_SendAnyMail.h"
#include "comm/webapi/CmdInfo_SetDateTime.h"
#include "comm/webapi/CmdInfo_SetUnitConf.h"
#include "comm/webapi/CmdInfo_SetUnitForceInput.h"
#include "comm/webapi/CmdInfo_SetUnitForceOutput.h"

namespace webapi_test {

namespace {

// One argument serves as key and as constructor value, so the two cannot differ. emplace keeps the
// first entry of a key: a code added twice would silently drop the second descriptor.
template <typename T>
void Add(CommandTable& table, uint16_t code) {
    table.emplace(code, std::make_unique<T>(code));
}

}  // namespace

// The table owns its descriptors through unique_ptr, so it can be moved but not copied.
CommandTable MakeCommandTable() {
    CommandTable table;
    Add<CmdInfo_KeepAlive>(table, 0x0000);
    Add<CmdInfo_GetSlaveSwich>(table, 0x0004);
    Add<CmdInfo_GetVarsion>(table, 0x0010);
    Add<CmdInfo_SetDateTime>(table, 0x0100);
    Add<CmdInfo_GetManifoldDiag>(table, 0x1000);
    Add<CmdInfo_GetUnitDiag>(table, 0x1010);
    Add<CmdInfo_GetCHDiag>(table, 0x1020);
    Add<CmdInfo_ResetLatch>(table, 0x1100);
    Add<CmdInfo_GetUnitOrder>(table, 0x2000);
    Add<CmdInfo_GetUnitCheckSum>(table, 0x3000);
    Add<CmdInfo_GetUnitConf>(table, 0x3010);
    Add<CmdInfo_SetUnitConf>(table, 0x3110);
    Add<CmdInfo_GetLogData>(table, 0x4000);
    Add<CmdInfo_CleaLogData>(table, 0x4100);
    Add<CmdInfo_GetUnitForceInput>(table, 0x5021);
    Add<CmdInfo_GetUnitForceOutput>(table, 0x5022);
    Add<CmdInfo_SetUnitForceInput>(table, 0x5121);
    Add<CmdInfo_SetUnitForceOutput>(table, 0x5122);
    Add<CmdInfo_GetForceEnableInputUnit>(table, 0x5201);
    Add<CmdInfo_GetForceEnableOutputUnit>(table, 0x5202);
    Add<CmdInfo_GetPrcData>(table, 0x6000);
    Add<CmdInfo_GetCurrentUnitData>(table, 0x6010);
    Add<CmdInfo_GetReadOnlyData>(table, 0x7010);
    Add<CmdInfo_SendAnyMail>(table, 0xE210);
    return table;
}

// With the parameters Unit = 01 and res = ON and a template that holds only [Unit], the path gets
// 01 in its place and the body becomes {"cmd":{"res":"ON"}}. Without leftover parameters the
// request stays a GET with an empty body.
WebRequest RequestOf(const CommandInfo& info) {
    CommandInfo::ParamMap params;
    const std::string resource = info.GetTemplateAndParams(params);
    WebRequest request{"GET", resource, ""};
    std::string members;
    for (const auto& [key, value] : params) {
        const std::string placeholder = "[" + key + "]";
        // The search runs over the untouched template, not over the path being filled, so a value
        // inserted earlier cannot pass for a placeholder.
        if (resource.find(placeholder) == std::string::npos) {
            members.append(members.empty() ? "" : ",").append("\"").append(key).append("\":\"").append(value).append("\"");
            continue;
        }
        // Replaces one occurrence, so a template is expected to name each placeholder once.
        request.path.replace(request.path.find(placeholder), placeholder.size(), value);
    }
    if (!members.empty()) {
        request.method = "POST";
        request.body = "{\"cmd\":{" + members + "}}";
    }
    return request;
}

// The map iterates by key, which makes the codes ascend without sorting. The list is empty if no
// pattern accepts the path.
std::vector<uint16_t> MatchingCodes(const CommandTable& table, std::string_view path) {
    std::vector<uint16_t> codes;
    for (const auto& [code, info] : table) {
        if (info->IsMatchUrl(path)) codes.push_back(code);
    }
    return codes;
}

// A count of zero or below gives an empty list; a larger one must not exceed the records that the
// table holds.
std::vector<Record> RecordsOf(const MemValSet* table, int count) {
    std::vector<Record> records;
    for (int i = 0; i < count; ++i) records.push_back({table[i].szMember, table[i].szValue});
    return records;
}

Table::Table(const std::vector<Record>& records) {
    // count is the next free place and the final total at once. The list may hold at most kMaxSets
    // records, the size of the array.
    for (const Record& record : records) sets[count++].SetMemVal(record.member, record.value);
}

}  // namespace webapi_test

#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/CmdParamMap.h"
#include "comm/serial/MemValSet.h"
#include "comm/serial/replies/SetTypeInfo.h"

// The web-API face of one line-command code: its resource below "/api/v1/", how the request
// parameters come from the command parameter map, which reply members are expected and how the
// flattened reply becomes the table the data hub reads.
class CommandInfo {
public:
    static constexpr size_t kResourceSize = 30;
    static constexpr size_t kMaxResourceLength = kResourceSize - 1;
    static constexpr size_t kMaxParamLength = 4095;
    // Longer request paths are never matched: no reply of ours has one, and the regular
    // expression engine would recurse once per character.
    static constexpr size_t kMaxPathLength = 4095;
    static constexpr int32_t kDefaultTimeoutMs = 1000;

    using ParamMap = std::map<std::string, std::string>;

    virtual ~CommandInfo() = default;
    CommandInfo(const CommandInfo&) = delete;
    CommandInfo& operator=(const CommandInfo&) = delete;

    // Writes params from the command parameter map. False when a member the command needs is
    // missing or too long; params then stays as it was.
    virtual bool MakeParam(const CmdParamMap& cmdParams) = 0;
    // Whether the reply goes on to the data hub; body is the flattened request body.
    virtual bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const;
    // Copies the flattened reply with upper-case names and CMD = the code first. False only
    // when the records do not fit the table.
    virtual bool ConvertReply(MemValSet (&out)[CCmdCheck::kMaxSets], int& outCount,
                              std::string_view requestPath, const MemValSet* body, int bodyCount,
                              const MemValSet* reply, int replyCount);
    virtual int32_t GetTimeout() const;
    // Whether a status reply in place of the command's members is an answer the hub reads;
    // otherwise it is the station's error and nothing is handed over.
    virtual bool TakesStatusReply() const { return false; }

    uint16_t GetCode() const { return code; }
    // The resource template, and a copy of params in paramsOut.
    std::string GetTemplateAndParams(ParamMap& paramsOut) const;
    const std::vector<SetTypeInfo>& GetReplyCheckList() const { return replyChecks; }
    // The three entries every status reply ("/status" with "code" and "title") must pass.
    static std::vector<SetTypeInfo> MakeStatusCheckList();
    // The whole path must match "/api/v1/" followed by the URL pattern.
    bool IsMatchUrl(std::string_view path) const;
    // Every record named exactly "CMD" or "STATUS" becomes CMD = the code as four hex digits.
    void ReplaceCmdRecord(MemValSet* table, int count) const;

protected:
    // Stores the code and the resource; the subclass then declares its reply checks.
    CommandInfo(uint16_t commandCode, const char* templateText, const char* pattern);

    virtual void MakeReplyCheckList() = 0;

    void Init(uint16_t commandCode);
    // Each text of at most 29 characters replaces its field; nullptr leaves the field as it is.
    bool SetResource(const char* templateText, const char* pattern);
    // A formatted text over 4095 characters is refused and params is left as it was.
    bool SetParam(const std::string& key, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Entries given one pattern other than eREQUIRED may be left out of a reply, all of them together.
    void AddReplyCheck(std::string_view pointer, int32_t kind, int32_t param, SETCMBIPTN_ENUM pattern = eREQUIRED);
    void AddStatusReplyChecks();
    // Needs "Unit"; writes "unit" as its low byte in two hex digits.
    bool MakeUnitParam(const CmdParamMap& cmdParams);

    // The member's text, or nullptr when it is missing or longer than a parameter may be.
    static const std::string* FindMember(const CmdParamMap& cmdParams, const char* member);
    // The text read as a hexadecimal number the way strtoul reads it (leading blanks, a sign,
    // 0x, stopping at the first non-digit; no digits give 0), in the C locale.
    static uint64_t ReadHexNumber(std::string_view text);

private:
    uint16_t code = 0;
    char resourceTemplate[kResourceSize] = {};
    char urlPattern[kResourceSize] = {};
    ParamMap params;
    std::vector<SetTypeInfo> replyChecks;
};

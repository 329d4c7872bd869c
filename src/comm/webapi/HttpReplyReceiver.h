#pragma once

#include <cstdint>
#include <string>

#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/CComToDataIF.h"
#include "comm/serial/MemValSet.h"
#include "comm/webapi/CommandTable.h"
#include "comm/webapi/HttpRequestRecord.h"
#include "comm/webapi/JsonReplyChecker.h"

// Checks one web-API reply against the command of its request, converts it into the table the
// data hub reads and hands it over.
class HttpReplyReceiver {
public:
    static constexpr uint16_t kNoCode = 0xFFFF;

    enum class CheckResult {
        Failed,
        Passed,
        StatusInstead,  // passed only because a well-formed status stood in for missing members
    };

    explicit HttpReplyReceiver(const CommandTable& commands) : m_commands(commands) {}

    // The command whose URL pattern takes the path; where two do (one resource read with GET
    // and written with POST), the method decides. kNoCode when none does.
    uint16_t FindCode(const std::string& path, const std::string& method) const;
    // Whether the request carries a mail to a unit (E210), which the unit acts on each time.
    bool IsUnitMail(const HttpRequestRecord& request) const;
    // The body is parsed once by the caller; every check entry reads the same document.
    CheckResult CheckReply(uint16_t code, const JsonReplyChecker::ParsedReply& body) const;
    // The table for the hub, count 0 when the reply carries nothing for it; false on failure.
    bool Convert(uint16_t code, const HttpRequestRecord& request, const JsonReplyChecker::ParsedReply& body,
                 MemValSet (&out)[CCmdCheck::kMaxSets], int& count) const;
    // Check, conversion and hand-over of one reply to its request; false when any step failed.
    bool HandOver(const HttpRequestRecord& reply, const HttpRequestRecord& request, CComToDataIF* hub) const;

private:
    bool PassesStatusChecks(const JsonReplyChecker::ParsedReply& body) const;
    // True when the entry belongs to a pattern every member of which the reply leaves out.
    static bool LeftOutWithItsPattern(const std::vector<SetTypeInfo>& checks, const SetTypeInfo& entry,
                                      const JsonReplyChecker::ParsedReply& body);
    // A write that the station answered with an HTTP error status goes to the hub as the refusal a
    // RES:NG reply line gives, with that status; false when the reply is not one.
    static bool HandOverRefusedWrite(uint16_t code, const HttpRequestRecord& reply,
                                     const HttpRequestRecord& request, CComToDataIF* hub);
    // A write the station answered goes to the hub as the RES:OK reply line gives (RES:NG with the
    // HTTP status of a refusal, CComToDataIF::kUnreadableResult for a reply that could not be
    // read), so that the write counts as answered.
    static bool HandOverWriteAnswer(uint16_t code, const HttpRequestRecord& request, const char* result,
                                    CComToDataIF* hub, int status = 0);
    // Whether the reply table of a write carries a UNIT member: a settings or forced I/O write,
    // which writes to one unit.
    static bool CarriesUnit(uint16_t code);
    // A write the hub holds unconfirmed until its answer: a settings or forced I/O write, or the
    // clock's, the error log's or the latch's.
    static bool IsAnsweredWrite(uint16_t code);
    // The check, conversion and hand-over of a reply that is no refused write.
    bool HandOverData(uint16_t code, const HttpRequestRecord& reply, const HttpRequestRecord& request,
                      CComToDataIF* hub) const;
    // A mail's answer that brings no reply mail goes to the hub as the RES:OK or RES:NG reply line
    // would, a refusal with its HTTP status, the refused mail's kind (MAIL) and, for an ISDU request
    // mail, the port, index and subindex it carried; false when the hub did not take it.
    // statusInstead: the station answered a mail that awaits a reply mail with a bare status, which
    // is its error whatever the status.
    static bool HandOverMailAnswer(const HttpRequestRecord& request, int status, CComToDataIF* hub,
                                   bool statusInstead = false);
    // A mail whose reply could not be read goes to the hub with RES CComToDataIF::kUnreadableResult:
    // the station may have carried it out.
    static bool HandOverUnreadableMailAnswer(const HttpRequestRecord& request, CComToDataIF* hub);

    const CommandTable& m_commands;
    JsonReplyChecker m_checker;
};

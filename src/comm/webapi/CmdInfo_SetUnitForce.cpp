/*
 * Builds the force request for both directions; the derived classes supply just the code and the
 * path.
 */
#include "comm/webapi/CmdInfo_SetUnitForce.h"

CmdInfo_SetUnitForce::CmdInfo_SetUnitForce(uint16_t commandCode, const char* templateText,
                                           const char* pattern)
    : CommandInfo(commandCode, templateText, pattern) {
    // Called here because the base constructor cannot reach this override; derived classes need
    // not call it again.
    MakeReplyCheckList();
}

bool CmdInfo_SetUnitForce::MakeParam(const CmdParamMap& cmdParams) {
    const std::string* unit = FindMember(cmdParams, "Unit");
    const std::string* res = unit ? FindMember(cmdParams, "RES") : nullptr;
    const std::string* data = res ? FindMember(cmdParams, "DATA") : nullptr;
    const std::string* data2 = data ? FindMember(cmdParams, "DATA2") : nullptr;
    if (data2 == nullptr) return false;
    // Values found by FindMember are within SetParam's limit, so the chain does not stop halfway
    // for length.
    return SetParam("unit", "%02X", static_cast<unsigned>(ReadHexNumber(*unit) & 0xFF)) &&
           SetParam("res", "%s", res->c_str()) && SetParam("data", "%s", data->c_str()) &&
           SetParam("data2", "%s", data2->c_str());
}

void CmdInfo_SetUnitForce::MakeReplyCheckList() {
    AddStatusReplyChecks();
}

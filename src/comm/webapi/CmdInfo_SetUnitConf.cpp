/*
 * Writes a block of settings to one unit and expects a status. It matches the same paths as the
 * command that reads the settings, so the URL alone does not tell the two apart.
 */
#include "comm/webapi/CmdInfo_SetUnitConf.h"

CmdInfo_SetUnitConf::CmdInfo_SetUnitConf(uint16_t commandCode)
    : CommandInfo(commandCode, "config/[unit]", "config/.*") {
    MakeReplyCheckList();
}

bool CmdInfo_SetUnitConf::MakeParam(const CmdParamMap& cmdParams) {
    const std::string* unit = FindMember(cmdParams, "Unit");
    const std::string* pos = unit ? FindMember(cmdParams, "Pos") : nullptr;
    const std::string* all = pos ? FindMember(cmdParams, "All") : nullptr;
    const std::string* data = all ? FindMember(cmdParams, "DATA") : nullptr;
    // The lookups above are chained, so this one test covers all four members.
    if (data == nullptr) return false;
    // The station counts positions from 0, the hub from 1; a "Pos" of 0 is sent as -1 (FFFFFFFF).
    const int startIndex = static_cast<int>(ReadHexNumber(*pos) & 0xFFFF) - 1;
    // "All" supplies the length; a "Pos" of "0010" is 16, less 1 is 15, sent as "000F".
    return SetParam("len", "%04X", static_cast<unsigned>(ReadHexNumber(*all) & 0xFFFF)) &&
           SetParam("pos", "%04X", static_cast<unsigned>(startIndex)) &&
           SetParam("unit", "%02X", static_cast<unsigned>(ReadHexNumber(*unit) & 0xFF)) &&
           SetParam("data", "%s", data->c_str());
}

void CmdInfo_SetUnitConf::MakeReplyCheckList() {
    AddStatusReplyChecks();
}

#pragma once

#include <cstdint>
#include <string>

#include "comm/serial/CmdParamMap.h"
#include "data/SendCmdCode.h"
#include "data/SendCmdParams.h"

class CDataMgr;

// Turns a window's request (four code digits, four parameters) into the 16-bit command code and
// the command parameter map that both transports take. Values that live in the model are read
// through the hub while building.
class CMakeDataforCom {
public:
    explicit CMakeDataforCom(CDataMgr& hub) : m_hub(hub) {}

    // False only when a settings write finds no bytes to send.
    bool Make(SendCmdCode code, SendCmdParams params);
    static uint16_t MakeCmdCode(SendCmdCode code);

    uint16_t GetCmdCode() const { return m_wCmdCode; }
    const CmdParamMap& GetParamMap() const { return m_params; }

private:
    bool RegistMAP(SendCmdCode code, const SendCmdParams& params);
    void RegistMAP_Unit(const SendCmdParams& params);
    void RegistMAP_CH(const SendCmdParams& params);
    void RegistMAP_Data(const SendCmdParams& params);
    void RegistMAP_SendAnyMail(const SendCmdParams& params);
    void RegistMAP_DateTime();
    bool RegistMAP_SetUnitConf(const SendCmdParams& params);
    void RegistMAP_SetUnitForce(const SendCmdParams& params, bool inputSide);
    void RegistMAP_WriteFile(const SendCmdParams& params);
    void RegistMAP_Pos(const SendCmdParams& params);
    void RegistMAP_GetLogData(const SendCmdParams& params);

    CDataMgr& m_hub;
    CmdParamMap m_params;
    uint16_t m_wCmdCode = 0;
};

#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 3110: writes "All" bytes of a unit's settings memory from position "Pos". More bytes than fit
// into one part are sent as several lines, each carrying the same CNT.
class SetUnitConf : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x3110;

    SetUnitConf();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;

private:
    uint32_t nPartSize = 255;  // data bytes per line
};

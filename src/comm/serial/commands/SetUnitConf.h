#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 3110: writes "All" bytes of a unit's settings memory from position "Pos". More bytes than fit
// into one part are sent as several lines, each carrying the same CNT.
class SetUnitConf : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x3110;

    static constexpr uint32_t nPartSize = 255;  // data bytes per line

    SetUnitConf();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
    // The lines a write of those parameters takes: one per part of "All" bytes, none for no byte.
    static uint32_t LineCount(const CmdParamMap& params);
};

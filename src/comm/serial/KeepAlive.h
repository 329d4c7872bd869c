#pragma once

#include "comm/serial/CMakeCmd.h"

// 0000: keeps the link alive and hands the terminal unit the PC's local date and time.
class KeepAlive : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x0000;

    KeepAlive();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};

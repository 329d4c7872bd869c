#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// E1E0: Writes a block directly into the terminal unit's flash.
class QspiWriteDirect : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0xE1E0;

    QspiWriteDirect();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};

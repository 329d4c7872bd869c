#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 9130: Writes a block of a file in the terminal unit's flash.
class QspiWriteFile : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x9130;

    QspiWriteFile();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};

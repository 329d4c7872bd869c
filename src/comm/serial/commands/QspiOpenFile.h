#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 9330: Opens a file in the terminal unit's flash.
class QspiOpenFile : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x9330;

    QspiOpenFile();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};

#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 9430: Closes a file in the terminal unit's flash.
class QspiCloseFile : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x9430;

    QspiCloseFile();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};

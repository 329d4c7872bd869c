#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 9530: Removes a file from the terminal unit's flash.
class QspiRemoveFile : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x9530;

    QspiRemoveFile();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};

#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// E210: carries a unit mail to one unit. DATA2 holds, in decimal seconds, how long the unit may
// work on the mail; the reply may take two seconds longer.
class SendAnyMail : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0xE210;

    SendAnyMail();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};

#pragma once

#include <string>

#include "comm/serial/commands/CMakeCmd.h"
#include "platform/Clock.h"

// 0000: keeps the link alive and hands the terminal unit the PC's local date and time.
class KeepAlive : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x0000;

    KeepAlive();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;

    // The DATA text of both transports: calendar days since 2000-01-01, hour, minute and
    // second, in hexadecimal ("223E0C2238" for 2024-01-01 12:34:56).
    static std::string DataText(const platform::LocalTime& time);
};

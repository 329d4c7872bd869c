#include "comm/webapi/CmdInfo_KeepAlive.h"

#include <chrono>

#include "platform/Clock.h"

namespace {

// Calendar days, so that a daylight-saving day of 23 or 25 hours still counts as one.
int32_t DaysSince2000(const platform::LocalTime& time) {
    using namespace std::chrono;
    const sys_days date = year_month_day{year{time.year}, month{static_cast<unsigned>(time.month)},
                                         day{static_cast<unsigned>(time.day)}};
    const sys_days epoch = year_month_day{year{2000}, January, day{1}};
    return static_cast<int32_t>((date - epoch).count());
}

}  // namespace

CmdInfo_KeepAlive::CmdInfo_KeepAlive(uint16_t commandCode)
    : CommandInfo(commandCode, "keepalive", "keepalive") {
    MakeReplyCheckList();
}

bool CmdInfo_KeepAlive::MakeParam(const CmdParamMap& /*cmdParams*/) {
    const platform::LocalTime now = platform::Clock::Now();
    return SetParam("data", "%04X%02X%02X%02X",
                    static_cast<unsigned>(static_cast<uint16_t>(DaysSince2000(now))),
                    static_cast<unsigned>(now.hour), static_cast<unsigned>(now.minute),
                    static_cast<unsigned>(now.second));
}

void CmdInfo_KeepAlive::MakeReplyCheckList() {
    AddStatusReplyChecks();
}

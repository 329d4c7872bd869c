#pragma once

#include <ostream>

#include "comm/serial/ComMode.h"

// A road to the station and the fault switch that makes the station refuse unit mails on it, with
// the HTTP status of the refusal over the web (a 5xx is the station's own error).
struct RefusingRoad {
    const char* name;
    ComMode road;
    const char* fault;
    int httpStatus = 0;
};

inline void PrintTo(const RefusingRoad& road, std::ostream* out) { *out << road.name; }

// The station refuses every unit mail: RES:NG over USB, HTTP 400 or 500 over the web.
inline constexpr RefusingRoad kUsbRefusing{"UsbResNg", ComMode::Usb, "fault resng:E210:-1"};
inline constexpr RefusingRoad kWebRefusing{"WebHttp500", ComMode::Http, "fail E210 http500", 500};
inline constexpr RefusingRoad kWebRefusing400{"WebHttp400", ComMode::Http, "fail E210 http400", 400};

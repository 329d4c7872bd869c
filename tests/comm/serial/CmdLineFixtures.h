#pragma once

#include <cstdio>
#include <string>

#include "comm/serial/SendCmdInfo.h"

// The line body closed the way the terminal unit expects: "SUM:" with the byte sum of the body,
// then CR LF. Computed here independently of the line writer.
inline std::string WithSum(const std::string& body) {
    unsigned sum = 0;
    for (const unsigned char c : body) sum += c;
    char tail[16];
    std::snprintf(tail, sizeof tail, "SUM:%02X\r\n", sum % 256);
    return body + tail;
}

inline SendCmdInfo RecordOf(const std::string& line, uint8_t cnt, uint16_t code) {
    SendCmdInfo record;
    line.copy(record.szLine, SendCmdInfo::kLineSize - 1);
    record.byCnt = cnt;
    record.wCmdCode = code;
    return record;
}

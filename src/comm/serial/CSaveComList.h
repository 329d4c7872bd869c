#pragma once

#include <cstddef>
#include <cstdint>

// The receive side of the serial port: cuts the received byte stream into lines.
class CSaveComList {
public:
    static constexpr size_t kLineBufferSize = 2049;
    // Longest received line, from "CMD:" up to but not including CR LF.
    static constexpr size_t kMaxReceivedLineLength = 2046;

    // Looks for one "CMD:...\r\n" line in the first heldCount bytes of receiveBuffer (read as
    // text up to its first zero byte). True when a line, without its CR LF, was copied into
    // lineBuffer. consumedCount always says how many bytes to drop from the front of the
    // receive buffer; 0 means wait for more bytes.
    static bool CutCmdCrlf(char (&lineBuffer)[kLineBufferSize], const char* receiveBuffer, uint16_t heldCount,
                           uint16_t& consumedCount);
};

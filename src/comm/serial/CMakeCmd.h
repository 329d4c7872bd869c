#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/serial/MemValSet.h"

// Base of the line commands. The line writer turns an ordered list of sets into
// "MEMBER:VALUE," pieces closed by "SUM:%02X\r\n".
class CMakeCmd {
public:
    // Longest written line, checksum set and CR LF included.
    static constexpr size_t kMaxLineLength = 2048;

    // Sum of all bytes of the text, modulo 256.
    static uint8_t CalcSum(std::string_view text);
    // One line from all sets; nothing when the line would be longer than kMaxLineLength.
    static std::optional<std::string> BuildLine(const std::vector<MemValSet>& sets);
    // One line per group of sets closed by the pseudo member "END", which is never written;
    // sets after the last "END" are dropped. Nothing when any line would be too long.
    static std::optional<std::vector<std::string>> BuildLines(const std::vector<MemValSet>& sets);
};

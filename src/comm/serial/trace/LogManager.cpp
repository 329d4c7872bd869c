/*
 * Writes levelled log lines to the debugger output and records communication errors under a
 * numeric command code. Both go through one process-wide instance, built on first use.
 */
#include "comm/serial/trace/LogManager.h"

#include <cctype>

#include "platform/DebugOutput.h"

namespace {

const char* LevelWord(int32_t level) {
    static const char* const kWords[] = {"  FATAL : ", "  ERROR : ", "  WARN : ",
                                         "  INFO : ",  "  DEBUG : ", "  TRACE : "};
    // The level indexes the table directly, so a value outside it, such as 6, gets an empty word
    // instead.
    return level >= FATAL && level <= TRACE ? kWords[level] : "";
}

// Reads up to the first character that is no hexadecimal digit: "3010," gives 0x3010. Null or a
// text without leading digits gives 0, and of a longer number the low 16 bits remain, so "12345"
// gives 0x2345.
uint16_t LeadingHexNumber(const char* text) {
    uint32_t value = 0;
    for (const char* c = text; c != nullptr && std::isxdigit(static_cast<unsigned char>(*c)); ++c) {
        const int digit = std::isdigit(static_cast<unsigned char>(*c))
                              ? *c - '0'
                              : std::toupper(static_cast<unsigned char>(*c)) - 'A' + 10;
        value = ((value << 4) | static_cast<uint32_t>(digit)) & 0xFFFF'FFFFu;
    }
    return static_cast<uint16_t>(value);
}

}  // namespace

LogManager& LogManager::GetInstance() {
    static LogManager instance;
    return instance;
}

void LogManager::WriteLog(int32_t level, const std::string& text) const {
    if (level < m_threshold || !platform::IsDebugOutputOn()) return;
    platform::WriteDebugOutput(std::string(LevelWord(level)) + text);
}

void LogManager::SetComError(const char* codeText, uint8_t unit, uint8_t kind) {
    m_comErr.Set(LeadingHexNumber(codeText), unit, kind, 1);
}

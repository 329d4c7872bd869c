/*
 * Decodes hexadecimal text in pairs and answers either the full byte count or 0. The pointers, the
 * even length and the capacity are checked before the first write, so just a bad digit can leave
 * bytes behind. Empty text also answers 0, without a log line.
 */
#include "data/converters/HexTextToBytes.h"

#include <cctype>
#include <cstring>

#include "comm/serial/trace/LogManager.h"

namespace {

// Works on plain ranges, so the result does not depend on the locale; -1 marks a character that is
// no digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

int32_t HexTextToBytes(const char* text, uint8_t* out, uint32_t capacity) {
    if (text == nullptr || out == nullptr) {
        LogManager::GetInstance().WriteLog(ERROR, " GetPtr == NnullPtr ");
        return 0;
    }
    const size_t characters = std::strlen(text);
    if (characters % 2 != 0) {
        LogManager::GetInstance().WriteLog(ERROR, "_tcslen(szBuff) /  2  = 割り切れない のでNG");
        return 0;
    }
    const size_t bytes = characters / 2;
    // The text is taken whole or not at all: 6 digits for a capacity of 2 write nothing.
    if (capacity < bytes) return 0;
    for (size_t i = 0; i < bytes; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        // A pair read as far as its digits go: "0G" gives 0, then the text is refused.
        out[i] = static_cast<uint8_t>(high < 0 ? 0 : (low < 0 ? high : high * 16 + low));
        if (high < 0 || low < 0) return 0;
    }
    return static_cast<int32_t>(bytes);
}

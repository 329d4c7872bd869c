/*
 * Compares plain character ranges, so the locale has no influence on the result.
 */
#include "comm/serial/replies/IsHexText.h"

bool IsHexText(std::string_view text) {
    for (const char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!hex) return false;
    }
    return true;
}

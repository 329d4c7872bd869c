/*
 * Returns at the first decimal digit, so later characters have no influence.
 */
#include "comm/serial/replies/IsDecimalText.h"

bool IsDecimalText(std::string_view text) {
    for (const char c : text) {
        if (c >= '0' && c <= '9') return true;
    }
    return false;
}

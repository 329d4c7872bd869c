/*
 * Writes text to standard error when an environment variable enables it.
 */
#include "platform/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

bool IsDebugOutputOn() {
    // Evaluated at the first call and then kept, so later changes to the variable have no effect.
    static const bool on = [] {
        const char* value = std::getenv("KSV_DEBUG_OUTPUT");
        return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
    }();
    return on;
}

void WriteDebugOutput(std::string_view text) {
    if (!IsDebugOutputOn()) return;
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace platform

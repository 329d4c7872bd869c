#pragma once

#include <string_view>

namespace platform {

// The debugger output of the program: standard error, written unbuffered.
void WriteDebugOutput(std::string_view text);

}  // namespace platform

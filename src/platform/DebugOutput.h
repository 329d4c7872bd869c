#pragma once

#include <string_view>

namespace platform {

// The debugger output of the program: standard error, written unbuffered. It is off unless the
// environment variable KSV_DEBUG_OUTPUT holds a value other than "0" when the program starts;
// while it is off nothing is written to it.
bool IsDebugOutputOn();
void WriteDebugOutput(std::string_view text);

}  // namespace platform

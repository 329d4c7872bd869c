#pragma once

#include <string>

// The code with which the terminal unit's write lock is released. It is kept here, in one place,
// instead of in the command that sends it, and it must never reach a trace: every text that may
// hold a written line goes through MaskIn before it is traced.
class WriteLockSetting {
public:
    static const std::string& ReleaseCode();

    // The text with every occurrence of the release code replaced by as many '*', and the login
    // bytes of a settings line masked (SettingsTraceMask).
    static std::string MaskIn(std::string text);
};

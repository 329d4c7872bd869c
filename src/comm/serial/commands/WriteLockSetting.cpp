/*
 * Keeps the release code and hides it in text. MaskIn overwrites each match with stars of equal
 * length, so positions stay valid, then applies the settings mask.
 */
#include "comm/serial/commands/WriteLockSetting.h"

#include "comm/serial/trace/SettingsTraceMask.h"

const std::string& WriteLockSetting::ReleaseCode() {
    static const std::string code = "WLRELEASE000001";
    return code;
}

std::string WriteLockSetting::MaskIn(std::string text) {
    const std::string& code = ReleaseCode();
    for (size_t pos = text.find(code); pos != std::string::npos; pos = text.find(code, pos + code.size())) {
        text.replace(pos, code.size(), code.size(), '*');
    }
    return SettingsTraceMask::MaskLine(std::move(text));
}

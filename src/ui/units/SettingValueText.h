#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "ui/units/SettingChoiceItem.h"

// The name of a choice setting's value on a channel (point, port or connector): the text of the
// first choice of that setting for every channel or for this one whose value equals the value, or
// which stands for every value from its own up and is not above it; "0x%08X" of the value when no
// choice names it. Values are compared unsigned.
QString GetSettingValueText(const std::vector<SettingChoiceItem>& choices, int32_t settingNo, int32_t channel,
                            uint32_t value);

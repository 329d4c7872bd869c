/*
 * Finds the display text of a setting value by scanning the choices in list order, so an earlier
 * match hides a later one.
 */
#include "ui/units/SettingValueText.h"

namespace {

bool NamesValue(const SettingChoiceItem& choice, uint32_t value) {
    // The cast turns a negative choice value into a large one: -1 becomes 0xFFFFFFFF and names
    // just that value.
    const uint32_t choiceValue = static_cast<uint32_t>(choice.value);
    if (choiceValue == value) return true;
    return (choice.flag & SettingChoiceItem::kFlagAndAbove) != 0 && choiceValue <= value;
}

}  // namespace

QString GetSettingValueText(const std::vector<SettingChoiceItem>& choices, int32_t settingNo, int32_t channel,
                            uint32_t value) {
    for (const SettingChoiceItem& choice : choices) {
        if (choice.settingNo != settingNo) continue;
        if (choice.channel != SettingChoiceItem::kEveryChannel && choice.channel != channel) continue;
        if (NamesValue(choice, value)) return choice.text;
    }
    return QString::asprintf("0x%08X", value);
}

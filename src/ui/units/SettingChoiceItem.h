#pragma once

#include <QString>
#include <cstdint>

// One selectable value of a choice setting.
struct SettingChoiceItem {
    // flag bit 0: the choice also stands for every value above its own.
    static constexpr uint8_t kFlagAndAbove = 0x01;
    static constexpr uint8_t kEveryChannel = 255;

    int32_t settingNo;
    QString text;
    int32_t value;
    uint8_t flag;
    uint8_t channel;

    SettingChoiceItem(int32_t settingNo, const QString& text, int32_t value, uint8_t flag, uint8_t channel)
        : settingNo(settingNo), text(text), value(value), flag(flag), channel(channel) {}
};

#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "ui/units/SettingItem.h"
#include "ui/units/StatusLedRule.h"
#include "ui/units/UnitTextRef.h"

// Rows of the display classes' fixed tables; their texts are loaded when a list is built.

struct SettingItemDef {
    int32_t settingNo;
    UnitTextRef label;
    int32_t entryKind;
    int32_t page;
    int32_t itemClass = SettingItem::kAnyConnection;
};

struct ChoiceValueDef {
    int32_t value;
    UnitTextRef text;
    uint8_t flag = 0;
};

// The choices of one setting, for every channel unless a channel is given.
struct ChoiceSetDef {
    int32_t settingNo;
    std::span<const ChoiceValueDef> values;
    uint8_t channel = 255;
};

struct StatusItemDef {
    uint16_t mask;
    UnitTextRef text;
    UnitTextRef category;
    int32_t level;
    int32_t errorNumber;
};

// A remedy of one status bit: the string-table lines (0 ends the list) joined with CR LF.
struct RemedyDef {
    uint16_t mask;
    std::array<unsigned, 4> lineIds;
    int32_t errorNumber;
    bool endsWithLineBreak = false;
};

// Choice values several unit kinds share.
inline constexpr ChoiceValueDef kDisableEnableChoices[] = {{0, 382u}, {1, 381u}};
inline constexpr ChoiceValueDef kOffOnChoices[] = {{0, "OFF"}, {1, "ON"}};
inline constexpr ChoiceValueDef kAutoManualChoices[] = {{0, "Auto"}, {1, "Manual"}};
inline constexpr ChoiceValueDef kOffOnHoldChoices[] = {{0, "OFF"}, {1, "ON"}, {2, "HOLD"}};
inline constexpr ChoiceValueDef kInputFilterTimeChoices[] = {
    {0, "0.1ms"}, {1, "1ms"}, {2, "5ms"}, {3, "10ms"}, {4, "20ms"}};
inline constexpr ChoiceValueDef kInputHoldTimeChoices[] = {{0, "1ms"}, {1, "15ms"}, {2, "100ms"}, {3, "200ms"}};

// The signal-line settings of the output points of digital output and valve-interface units.
inline constexpr ChoiceSetDef kSignalLineChoiceSets[] = {
    {8, kDisableEnableChoices}, {9, kAutoManualChoices}, {12, kOffOnHoldChoices}};

// The point-LED rules of the digital input and output units, 8 to 32 points.
inline constexpr StatusLedRule kDigitalPointLedRules[] = {
    {kLedRedFastFlash, 0x2000}, {kLedRedSlowFlash, 0x8000}, {kLedAmberFastFlash, 0x4000}};

#pragma once

#include <QString>
#include <cstdint>

// One row of a settings page.
struct SettingItem {
    // Entry kinds: how the value is shown and entered.
    static constexpr int32_t kEntryChoice = 1;
    static constexpr int32_t kEntryNumber = 2;
    static constexpr int32_t kEntryTextOrEmpty = 3;
    static constexpr int32_t kEntryIpv4 = 4;
    static constexpr int32_t kEntryText = 5;
    static constexpr int32_t kEntryPlainNumber = 6;
    static constexpr int32_t kEntryHexBytes = 7;

    // Settings pages.
    static constexpr int32_t kUnitPage = 0;
    static constexpr int32_t kConnectorPage = 1;
    static constexpr int32_t kChannelPage = 2;

    // Connection rules: 1 editable over USB only, 2 over the network only, any other value always.
    static constexpr int32_t kUsbOnly = 1;
    static constexpr int32_t kAnyConnection = 4;

    int32_t settingNo;
    QString label;
    int32_t entryKind;
    int32_t reserved;
    int32_t page;
    int32_t itemClass;

    SettingItem(int32_t settingNo, const QString& label, int32_t entryKind, int32_t reserved, int32_t page,
                int32_t itemClass = kAnyConnection)
        : settingNo(settingNo),
          label(label),
          entryKind(entryKind),
          reserved(reserved),
          page(page),
          itemClass(itemClass) {}
};

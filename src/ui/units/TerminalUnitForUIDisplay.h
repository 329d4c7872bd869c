#pragma once

#include <initializer_list>

#include "ui/units/CUnitBaseClassForUIDisplay.h"
#include "ui/units/NoWriteInfoItem.h"

// The terminal unit (fieldbus coupler) without a class of its own; through registry key 0 also the
// power and end units. The fieldbus classes derive from it and change some answers.
class TerminalUnitForUIDisplay : public CUnitBaseClassForUIDisplay {
public:
    int GetIconBitmapId(uint32_t code) const override;
    int GetPictureBitmapId(uint32_t code) const override;
    void GetSettingItems(std::vector<SettingItem>& items, int page) const override;
    void GetSettingChoices(std::vector<SettingChoiceItem>& choices) const override;
    void GetSettingRanges(std::vector<SettingRange>& ranges) const override;
    void GetLedLayout(uint32_t code, std::vector<LedSpot>& spots) const override;
    LedState GetLedState(int ledId, uint8_t index, uint16_t statusWord, const uint16_t* channelWords,
                         uint8_t channelWordCount) const override;
    double GetExpectedPow(uint32_t code) const override;
    ExpectedPowFactory GetExpectedPowFactory(uint32_t code) const override;
    void GetSubPageIds(std::vector<int>& pages) const override;
    void GetStatusRemedyText(QString& text, uint16_t mask) const override;
    void GetStatusItems(std::vector<StatusItem>& items) const override;

    // The read-only information rows of the current-status page: serial number and MAC address.
    virtual void GetNoWriteInfo(std::vector<NoWriteInfoItem>& rows, uint32_t code) const;
    virtual LedState GetModuleLedState(uint16_t statusWord) const;

protected:
    // The generic unit-settings rows (with the PDO-mapping detection of EtherCAT after setting 33
    // when asked), followed by the extra tables; nothing on pages 1 and 2.
    static void ListTerminalItems(std::vector<SettingItem>& items, int page, bool withPdoDetection,
                                  std::initializer_list<std::span<const SettingItemDef>> extraTables);
    // The generic choices, with those of setting 70 after setting 33 and those of the web-access
    // authentication (setting 76) at the end when asked.
    static void ListTerminalChoices(std::vector<SettingChoiceItem>& choices, bool withPdoDetection,
                                    bool withAuthentication);
    static void ListFieldbusStatusItems(std::vector<StatusItem>& items);
    // The note of the network settings 71 to 73 (rotary switch, restart) and, when asked, of the
    // NTP server (restart only), appended to note.
    static bool GetRestartNote(int settingNo, QString& note, bool withNtpServer);
    static void AppendSerialNumberRow(std::vector<NoWriteInfoItem>& rows);

    // The rows the fieldbus classes add, each table in list order: output power ON time, the IP
    // settings, the web-access login.
    static std::span<const SettingItemDef> PowerOnTimeItems();
    static std::span<const SettingItemDef> IpAddressItems();
    static std::span<const SettingItemDef> WebAccessItems();
    static std::span<const StatusItemDef> FieldbusStatusRows();
    // The row without text of status bit 0x0200 in the generic and EtherCAT lists.
    static StatusItem PlaceholderStatusItem();
};

#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ui/units/CUnitBaseClassForUIDisplay.h"
#include "ui/units/NoWriteInfoItem.h"
#include "ui/units/SwitchCounts.h"

class AnalogUnitBaseForUIDisplay;

// The registry of the display objects, one per unit kind, under the key code & GetUnitKindMask(code),
// and the only way a page reaches them. Every front takes a unit code, finds the object and asks
// it; a code without an object gets a fixed answer (0, an empty or unchanged list, LED state 11),
// some with a log line. Every dialog owns its own registry.
class CUIDataCnv {
public:
    CUIDataCnv();
    ~CUIDataCnv();
    CUIDataCnv(const CUIDataCnv&) = delete;
    CUIDataCnv& operator=(const CUIDataCnv&) = delete;

    // The object that answers for code; nullptr when none does.
    const CUnitBaseClassForUIDisplay* FindDisplay(uint32_t code) const;

    int GetIconBitmapId(uint32_t code) const;
    int GetPictureBitmapId(uint32_t code) const;
    void GetSettingItems(uint32_t code, std::vector<SettingItem>& items, int page) const;
    void GetSettingChoices(uint32_t code, std::vector<SettingChoiceItem>& choices,
                           std::vector<SettingRange>& ranges) const;
    void GetLedLayout(uint32_t code, std::vector<LedSpot>& spots) const;
    LedState GetLedState(uint32_t code, int ledId, uint8_t index, uint16_t statusWord, const uint16_t* channelWords,
                         uint8_t channelWordCount) const;
    double GetUnitExpectedPow(uint32_t code) const;
    ExpectedPowFactory GetUnitExpectedPowFactory(uint32_t code) const;
    void GetSubPageIds(uint32_t code, std::vector<int>& pages) const;
    bool GetSettingNote(uint32_t code, int settingNo, QString& note) const;
    QString& GetStatusRemedyText(QString& text, uint32_t code, uint16_t mask) const;
    void GetActiveStatusItems(uint32_t code, uint16_t statusWord, std::vector<StatusItem>& items) const;
    // Only the items the kind's table names, as an error log record's code is read.
    void GetNamedStatusItems(uint32_t code, uint16_t statusWord, std::vector<StatusItem>& items) const;
    // For terminal units; any other code leaves the rows as they were.
    void GetNoWriteInfo(std::vector<NoWriteInfoItem>& rows, uint32_t code) const;
    // {2, 1} for the EtherCAT, EtherNet/IP, PROFINET, web-API and OPC UA terminals, else {0, 0}.
    SwitchCounts GetSwitchCounts(uint32_t code) const;

    // The analog conversions, always those of the analog input object. rangeCode is a conversion
    // range code (GetConversionRangeCode).
    double AnalogRawToValue(uint8_t dataFormat, uint8_t rangeCode, uint16_t raw) const;
    int AnalogValueToRaw(uint8_t dataFormat, uint8_t rangeCode, double value) const;
    int AnalogPercentToRaw(uint8_t dataFormat, uint8_t rangeCode, double percent) const;
    bool IsAnalogRawValid(uint8_t dataFormat, uint16_t raw) const;

private:
    const AnalogUnitBaseForUIDisplay* FindAnalogConverter(int line) const;

    std::map<uint32_t, std::unique_ptr<CUnitBaseClassForUIDisplay>> m_displays;
};

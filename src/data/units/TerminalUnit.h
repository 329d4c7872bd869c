#pragma once

#include <cstdint>
#include <span>

#include "data/units/CUnitInfo.h"

// The generic terminal unit (fieldbus coupler), also the model of every unit whose kind key is 0.
// Besides its settings it answers look-ups into the station's read-only data block and keeps the
// date and time that the date/time command sends.
class TerminalUnit : public CUnitInfo {
public:
    struct TimeRecord {
        uint16_t wYear = 0;
        uint16_t wMonth = 0;
        uint16_t wDayOfWeek = 0;
        uint16_t wDay = 0;
        uint16_t wHour = 0;
        uint16_t wMinute = 0;
        uint16_t wSecond = 0;
        uint16_t wMilliseconds = 0;
    };

    TerminalUnit();
    std::unique_ptr<CUnitInfo> Clone() const override;
    bool ResetSettingsGroup(uint8_t group) override;
    void InitMemMap() override;

    // The item of the read-only data block with that id, or the not-found item; also into out.
    virtual MemMapItem FindTerminalItem(MemMapItem* out, int32_t settingNo);

    void SetDateTime(int64_t dayCount, const TimeRecord& time);
    void GetDateTime(int64_t* dayCount, TimeRecord* time) const;

protected:
    enum ReadOnlySet { kBaseReadOnlySet, kEtherCATReadOnlySet, kProfinetReadOnlySet };
    static constexpr uint8_t kNetworkGroup = 0xFE;

    static MemMapItem FindReadOnlyItem(ReadOnlySet set, MemMapItem* out, int32_t settingNo);

    // Fills the memory map with the common items and the optional blocks, in table order.
    void SetTerminalMemMap(bool pdoMapping, bool ipAddress, bool webLogin, bool opcUa);

    static SettingsResetTable BaseResetTable();
    // The base table with the web-access login bytes in the network group.
    static SettingsResetTable WebLoginResetTable();
    // The web-login table with the IP address, subnet mask and gateway in the network group.
    static SettingsResetTable NetworkResetTable();

private:
    TimeRecord m_time;
    int64_t m_llDayCount = 0;
};

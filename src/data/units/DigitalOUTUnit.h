/*
 * Also serves as the base of the 32-point output class, which takes its element rule and mirror
 * flag from here.
 */
#pragma once

#include "data/units/CUnitInfo.h"

// The 8- and 16-point digital output units.
class DigitalOUTUnit : public CUnitInfo {
public:
    DigitalOUTUnit();
    std::unique_ptr<CUnitInfo> Clone() const override;
    bool ResetSettingsGroup(uint8_t group) override;
    bool GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out) override;
    void InitMemMap() override;
};

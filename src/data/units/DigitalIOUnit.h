/*
 * Supplies the layout, defaults and element rule for units that carry input and output settings
 * side by side.
 */
#pragma once

#include "data/units/CUnitInfo.h"

// The digital input/output units.
class DigitalIOUnit : public CUnitInfo {
public:
    DigitalIOUnit();
    std::unique_ptr<CUnitInfo> Clone() const override;
    bool ResetSettingsGroup(uint8_t group) override;
    bool GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out) override;
    void InitMemMap() override;
};

/*
 * Gives these units their own settings map, reset values and element lookup, and inherits data,
 * force and mail handling.
 */
#pragma once

#include "data/units/CUnitInfo.h"

// The analog input/output units.
class AnalogIOUnit : public CUnitInfo {
public:
    AnalogIOUnit();
    std::unique_ptr<CUnitInfo> Clone() const override;
    bool ResetSettingsGroup(uint8_t group) override;
    void InitMemMap() override;
    bool GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out) override;
};

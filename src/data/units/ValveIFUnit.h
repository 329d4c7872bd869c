/*
 * Adapts CUnitInfo to valve interfaces through overrides alone; the class adds no fields and
 * relies on inherited state.
 */
#pragma once

#include "data/units/CUnitInfo.h"

// The valve-interface units.
class ValveIFUnit : public CUnitInfo {
public:
    ValveIFUnit();
    std::unique_ptr<CUnitInfo> Clone() const override;
    bool ResetSettingsGroup(uint8_t group) override;
    bool GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out) override;
    void InitMemMap() override;
};

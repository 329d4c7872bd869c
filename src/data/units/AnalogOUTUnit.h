/*
 * Overrides cloning, settings reset and map setup, but keeps CUnitInfo's own element lookup.
 */
#pragma once

#include "data/units/CUnitInfo.h"

// The analog output units.
class AnalogOUTUnit : public CUnitInfo {
public:
    AnalogOUTUnit();
    std::unique_ptr<CUnitInfo> Clone() const override;
    bool ResetSettingsGroup(uint8_t group) override;
    void InitMemMap() override;
};

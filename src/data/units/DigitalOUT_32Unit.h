/*
 * Relies on the inherited element rule, so its 24-bit items must keep the base class's ids.
 */
#pragma once

#include "data/units/DigitalOUTUnit.h"

// The 32-point digital output units.
class DigitalOUT_32Unit : public DigitalOUTUnit {
public:
    DigitalOUT_32Unit();
    std::unique_ptr<CUnitInfo> Clone() const override;
    bool ResetSettingsGroup(uint8_t group) override;
    void InitMemMap() override;
};

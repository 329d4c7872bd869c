/*
 * Replaces the layout, defaults and byte-swap flag of DigitalINUnit but inherits its element rule.
 */
#pragma once

#include "data/units/DigitalINUnit.h"

// The 32-point digital input units.
class DigitalIN_32Unit : public DigitalINUnit {
public:
    DigitalIN_32Unit();
    std::unique_ptr<CUnitInfo> Clone() const override;
    bool ResetSettingsGroup(uint8_t group) override;
    void InitMemMap() override;
};

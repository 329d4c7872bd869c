/*
 * Replaces only cloning, resets and the memory map; read-only look-ups stay with TerminalUnit.
 */
#pragma once

#include "data/units/TerminalUnit.h"

// The web-API terminal units.
class TerminalUnit_WebAPI : public TerminalUnit {
public:
    std::unique_ptr<CUnitInfo> Clone() const override;
    bool ResetSettingsGroup(uint8_t group) override;
    void InitMemMap() override;
};

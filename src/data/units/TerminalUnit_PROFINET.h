/*
 * Declares the overrides that set PROFINET units apart: cloning, resets, memory map and the
 * read-only look-up.
 */
#pragma once

#include "data/units/TerminalUnit.h"

// The PROFINET terminal units.
class TerminalUnit_PROFINET : public TerminalUnit {
public:
    std::unique_ptr<CUnitInfo> Clone() const override;
    bool ResetSettingsGroup(uint8_t group) override;
    void InitMemMap() override;
    MemMapItem FindTerminalItem(MemMapItem* out, int32_t settingNo) override;
};

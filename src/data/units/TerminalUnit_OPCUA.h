#pragma once

#include "data/units/TerminalUnit.h"

// The OPC UA terminal units.
class TerminalUnit_OPCUA : public TerminalUnit {
public:
    std::unique_ptr<CUnitInfo> Clone() const override;
    bool ResetSettingsGroup(uint8_t group) override;
    void InitMemMap() override;
};

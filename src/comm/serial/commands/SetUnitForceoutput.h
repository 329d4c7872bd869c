#pragma once

#include "comm/serial/commands/SetUnitForce.h"

// 5122: forces the outputs of one unit.
class SetUnitForceoutput : public SetUnitForce {
public:
    static constexpr uint16_t kCode = 0x5122;

    SetUnitForceoutput();
};

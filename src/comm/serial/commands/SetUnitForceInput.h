#pragma once

#include "comm/serial/commands/SetUnitForce.h"

// 5121: forces the inputs of one unit.
class SetUnitForceInput : public SetUnitForce {
public:
    static constexpr uint16_t kCode = 0x5121;

    SetUnitForceInput();
};

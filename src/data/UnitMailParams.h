#pragma once

#include <cstdint>

// The arguments of one unit mail. Only the ISDU request reads the payload.
struct UnitMailParams {
    uint32_t dwFlag = 0;
    uint32_t dwValue = 0;
    const uint8_t* pPayload = nullptr;
    uint16_t wPayloadLength = 0;
};

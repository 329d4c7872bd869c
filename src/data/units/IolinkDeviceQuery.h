#pragma once

#include <cstdint>

// In/out record of a parameter query: on entry a state of 2 asks to mark the parameter pending;
// on return the parameter's request state, value and the codes of its last ISDU request.
struct IolinkDeviceQuery {
    static constexpr int32_t kStateNew = 4;

    int32_t nState = kStateNew;
    // Points into the parameter store; not owned.
    uint8_t* pValue = nullptr;
    uint8_t byLength = 0;
    uint8_t byErrorCode = 0;
    uint8_t byAdditionalCode = 0;
    // The device value came from the device: a read reply has arrived since registration.
    bool bFromDevice = false;
};

#pragma once

#include <cstdint>
#include <vector>

#include "sim/Hex.h"

namespace ksvsim {

// One ISDU index and subindex of a port's device, with its bytes.
struct IsduEntry {
    std::uint16_t index = 0;
    std::uint8_t subindex = 0;
    Bytes bytes;
    bool readOnly = false;
};

// One entry of a port's error log: a device event (qualifier and code) or a failed ISDU service
// (I-Service, error code and additional code).
struct PortLogEntry {
    bool isEvent = true;
    std::uint8_t qualifierOrService = 0;
    std::uint16_t code = 0;           // event code
    std::uint8_t errorCode = 0;       // ISDU error
    std::uint8_t additionalCode = 0;  // ISDU error
};

// One port of an IO-Link master and the device on it.
struct IolinkPort {
    static constexpr std::uint8_t kIolinkMode = 1;

    std::uint8_t mode = 0;
    std::uint16_t vendorId = 0;
    std::uint32_t deviceId = 0;
    std::uint16_t inputSize = 0;
    std::uint16_t outputSize = 0;
    // The master cannot talk IO-Link with the device although the port is in IO-Link mode.
    bool invalid = false;
    // The master's configuration holds the device's ids from the start, as after an earlier
    // scan; otherwise they come with the first scan.
    bool configured = false;
    std::vector<IsduEntry> isdu;
    std::vector<PortLogEntry> log;

    bool TalksIolink() const { return mode == kIolinkMode && !invalid; }
};

}  // namespace ksvsim

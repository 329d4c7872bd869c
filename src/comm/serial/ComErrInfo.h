#pragma once

#include <atomic>
#include <cstdint>

// The last communication error: which command failed, for which unit, and how.
struct ComErrInfo {
    // Error kinds recorded by the link.
    enum Kind : uint8_t {
        kNone = 0,
        kResent = 1,
        kNoAnalyser = 2,
        kUnreadable = 3,
        kWrongMembers = 4,
        kRefusedByHub = 5,
        kMultiPart = 6,
        kChecksum = 7,
        kResultNg = 16,
    };
    static constexpr uint8_t kNoUnit = 255;

    // Written by the worker (framing, a successful write) and by the UI thread (reply analysis),
    // read by both.
    std::atomic<uint16_t> code{0};
    std::atomic<uint8_t> unit{0};
    std::atomic<uint8_t> kind{0};
    std::atomic<uint8_t> flag{0};

    void Set(uint16_t newCode, uint8_t newUnit, uint8_t newKind, uint8_t newFlag) {
        code = newCode;
        unit = newUnit;
        kind = newKind;
        flag = newFlag;
    }
    void Reset() { Set(0, 0, 0, 1); }
};

#pragma once

#include <cstdint>

// One entry of the station's error log as the station sends it: 16 bytes, multi-byte fields
// big-endian. The image keeps the records in this byte order; readers convert the fields.
struct ErrorLogRecord {
    static constexpr uint32_t kSize = 16;

    uint8_t date[2] = {};  // days since 2000-01-01
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t hundredths = 0;
    uint8_t errorCode[2] = {};
    uint8_t unitIdWord[4] = {};
    uint8_t unitNumber = 0;
    uint8_t channelNumber = 0;
    uint8_t reserved[2] = {};
};

static_assert(sizeof(ErrorLogRecord) == ErrorLogRecord::kSize, "a record is copied as its 16 bytes");

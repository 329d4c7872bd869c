#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CFakeHub;

// Error logs and current errors for the error page, delivered to a hub that holds the
// ExportStation units.
namespace ErrorLogFixture {

using Record = std::array<uint8_t, 16>;

struct RecordFields {
    uint16_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t hundredths = 0;
    uint16_t errorCode = 0;
    uint32_t unitIdWord = 0;
    uint8_t number = 0;
    uint8_t channel = 0;
};

// The record's 16 bytes, big-endian as the station sends them.
Record MakeRecord(const RecordFields& fields);
// Two records of the 16-point digital input: 2024/01/01 12:34:56.78 code 0x1001 and
// 2024/01/02 08:00:05.00 code 0x2003.
std::vector<Record> TwoRecords();
// count records, record i on day i with codes and numbers that vary with i.
std::vector<Record> ManyRecords(int count);
// The station's log becomes the records, in pages as the station sends a long log.
bool DeliverLog(CFakeHub& hub, const std::vector<Record>& records);

// The digital input (unit 1) with bits 0x8000 of the whole unit, and the analog input (unit 3
// of the four-unit station) with bits 0x4000, 0x0200 and 0x0100 on channel 2: four rows, the
// first of level 3 for the whole unit, then levels 2, 3 and 1 on channel 2.
bool DeliverCurrentErrors(CFakeHub& hub);
// The current errors of both units gone.
bool ClearCurrentErrors(CFakeHub& hub);

}  // namespace ErrorLogFixture

/*
 * Builds 16-byte log records and feeds them to a fake hub as the text messages a station would
 * send. MakeRecord packs the fields, the record lists supply samples, and DeliverLog turns them
 * into hex pages. Current errors go separately, as fixed messages for units 1 and 3.
 */
#include "ui/kit/ErrorLogFixture.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ui/framework/BytesToHexString.h"
#include "ui/kit/CFakeHub.h"

namespace ErrorLogFixture {
namespace {

// Records per reply, as the station splits a long log.
constexpr size_t kRecordsPerPage = 60;

std::string Hex(const Record& record) {
    return BytesToHexString(record.data(), static_cast<int>(record.size())).toStdString();
}

std::string HexByte(size_t value) {
    char text[20];  // room for any size_t
    // At least two digits, more when needed: 10 gives 0A, 300 gives 12C.
    std::snprintf(text, sizeof(text), "%02zX", value);
    return text;
}

}  // namespace

// High bytes go first, so day 8766 (0x223E) becomes 22 3E; the last two bytes stay zero.
Record MakeRecord(const RecordFields& f) {
    return {static_cast<uint8_t>(f.day >> 8),
            static_cast<uint8_t>(f.day),
            f.hour,
            f.minute,
            f.second,
            f.hundredths,
            static_cast<uint8_t>(f.errorCode >> 8),
            static_cast<uint8_t>(f.errorCode),
            static_cast<uint8_t>(f.unitIdWord >> 24),
            static_cast<uint8_t>(f.unitIdWord >> 16),
            static_cast<uint8_t>(f.unitIdWord >> 8),
            static_cast<uint8_t>(f.unitIdWord),
            f.number,
            f.channel,
            0,
            0};
}

std::vector<Record> TwoRecords() {
    // Days count from 2000/01/01: 24 years of 365 days plus 6 leap days make 8766.
    return {MakeRecord({8766, 12, 34, 56, 78, 0x1001, 0x2B080100, 1, 0}),
            MakeRecord({8767, 8, 0, 5, 0, 0x2003, 0x2B080100, 1, 2})};
}

std::vector<Record> ManyRecords(int count) {
    std::vector<Record> records;
    for (int i = 0; i < count; ++i) {
        // Record 61 gets 13:01:58.61, code 0x4000, number 1 and channel 61; the channel wraps at
        // 256.
        records.push_back(MakeRecord({static_cast<uint16_t>(i), static_cast<uint8_t>(i % 24),
                                      static_cast<uint8_t>(i % 60), static_cast<uint8_t>(59 - i % 60),
                                      static_cast<uint8_t>(i % 100), static_cast<uint16_t>(0x8000 >> (i % 4)),
                                      0x2B080100, static_cast<uint8_t>(i % 4), static_cast<uint8_t>(i)}));
    }
    return records;
}

bool DeliverLog(CFakeHub& hub, const std::vector<Record>& records) {
    // The loop below would send nothing for an empty log, so one page of zero records goes out.
    if (records.empty()) return hub.Deliver("CMD=4000,NUM=00,POS=00,DATA=");
    // 130 records go out as pages of 60, 60 and 10, with POS 00, 3C and 78.
    for (size_t first = 0; first < records.size(); first += kRecordsPerPage) {
        const size_t count = std::min(kRecordsPerPage, records.size() - first);
        std::string data;
        for (size_t i = first; i < first + count; ++i) {
            if (i != first) data += ';';
            data += Hex(records[i]);
        }
        // A refused page ends the delivery; the pages before it have already gone to the hub.
        if (!hub.Deliver("CMD=4000,NUM=" + HexByte(count) + ",POS=" + HexByte(first) + ",DATA=" + data))
            return false;
    }
    return true;
}

bool DeliverCurrentErrors(CFakeHub& hub) {
    // 4300 combines bits 0x4000, 0x0200 and 0x0100; the third word of the channel message is
    // channel 2, counting from 0.
    return hub.Deliver("CMD=1010,UNIT=01,DATA=8000") && hub.Deliver("CMD=1010,UNIT=03,DATA=4300") &&
           hub.Deliver("CMD=1020,UNIT=03,CH=00,DATA=0000;0000;4300;0000");
}

bool ClearCurrentErrors(CFakeHub& hub) {
    // Zeros go to the same units and channels that DeliverCurrentErrors sets.
    return hub.Deliver("CMD=1010,UNIT=01,DATA=0000") && hub.Deliver("CMD=1010,UNIT=03,DATA=0000") &&
           hub.Deliver("CMD=1020,UNIT=03,CH=00,DATA=0000;0000;0000;0000");
}

}  // namespace ErrorLogFixture

#pragma once

#include "sim/Hex.h"
#include "sim/StationModel.h"

namespace ksvsim {

// What an IO-Link master does with the mails it gets through E210: an ISDU request ("IS") is
// answered from its ports' ISDU entries, a port error-log request ("PE") from their logs, and a
// port scan ("SW") writes each scanned port's ids, sizes and mode into its settings memory.
class IolinkMail {
public:
    static constexpr size_t kPortBlock = 31;

    // The reply mail of an "IS" request: port byte, status (2 done, 3 failed), error code,
    // additional code, data length, 0, data.
    static Bytes AnswerIsdu(StationUnit& unit, const Bytes& mail);
    // The reply mail of a "PE" request: port byte (bit 7 when the port is not in IO-Link mode),
    // entry count and the 4-byte entries that fit the 256-byte mail.
    static Bytes AnswerErrorLog(const StationUnit& unit, const Bytes& mail);
    static void Scan(StationUnit& unit, const Bytes& mail);
    // The ports' modes and sizes as the master's settings hold them from the start; the device
    // ids of a configured port too, of the others only with a scan.
    static void WriteConfiguredPorts(StationUnit& unit);
    // The status byte the master sends first in its input data: bit n set when port n does not
    // talk IO-Link.
    static std::uint8_t InvalidPortBits(const StationUnit& unit);

private:
    static Bytes IsduReply(std::uint8_t portByte, std::uint8_t status, std::uint8_t errorCode,
                           std::uint8_t additionalCode, const Bytes& data);
    static void WritePort(StationUnit& unit, size_t port, bool withIds);
};

}  // namespace ksvsim

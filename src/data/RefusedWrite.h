#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "comm/serial/MemValSet.h"

// A write the user made that the station refused or left unanswered, or that never left: a unit's
// settings, its forced I/O, the IO-Link parameters of a device on its ports (an "IS" mail that
// writes), a clear of its ON/OFF counts or of its ports' data storage (an "OC" or "DC" mail), or
// a scan of its ports' devices (an "SW" mail), and the unit it was for; or the station's clock, its
// error log or its latched LEDs (unit 0).
struct RefusedWrite {
    enum class What : uint8_t {
        Settings,
        ForcedIo,
        Clock,
        ErrorLog,
        IolinkParams,
        LatchReset,
        OnCountClear,
        PortStorageClear,
        DeviceScan,
    };
    // Refused: the station would not take the write (RES:NG, an HTTP 4xx status); StationError:
    // the station failed while taking it (an HTTP 5xx status); Unreadable: its reply came but
    // could not be read, so the write may or may not have been made. The hub never sent it:
    // NoLink, there was no link to hand it to; NotQueued, the link's send queue did not take it;
    // LinkEnded, the link ended while it still waited in the send queue.
    enum class Why : uint8_t { Refused, StationError, Unreadable, NoLink, NotQueued, LinkEnded };

    What what = What::Settings;
    uint8_t unit = 0;  // the UNIT member of the write
    Why why = Why::Refused;

    bool operator==(const RefusedWrite&) const = default;

    // The refusal a reply table holds: a write of the kinds FromWrite names whose RES member is
    // NG, with a UNIT member that is a hexadecimal number where the write names a unit; an HTTP
    // member with a 5xx status makes it the station's error. A RES of
    // CComToDataIF::kUnreadableResult makes it a write whose reply could not be read. The mails'
    // refusals are their asker's to tell: none for them.
    static std::optional<RefusedWrite> FromReply(const MemValSet* sets, int count);
    // The write a command sends (3110, 5121, 5122) to the unit of that index, or the clock, error
    // log or latch write (0100, 4100, 1100); none for others.
    static std::optional<RefusedWrite> FromWrite(uint16_t code, uint32_t unit);
    // The write a unit mail makes, from its text in hexadecimal: an ISDU request that writes, an
    // ON/OFF count clear, a data-storage clear or a device scan; none for a mail that only reads.
    static std::optional<RefusedWrite> FromMail(std::string_view mailHex, uint32_t unit);
    // Whether its texts name the unit: the station's own writes have none, and a scan is told on
    // its master's window.
    bool NamesUnit() const {
        return what != What::Clock && what != What::ErrorLog && what != What::LatchReset && what != What::DeviceScan;
    }
    // Whether the window that made it tells it as not sent, naming what it wrote: an IO-Link
    // parameter write and a device scan.
    bool ToldUnsentByItsWindow() const { return what == What::IolinkParams || what == What::DeviceScan; }
    // Whether a refusal with this HTTP status is the station's own error rather than its refusal:
    // any status but a 4xx (a 5xx, or a bare status in place of the answer).
    static bool IsStationErrorStatus(std::string_view status) { return !status.empty() && status[0] != '4'; }
};

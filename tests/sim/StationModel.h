#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/Hex.h"
#include "sim/IolinkPort.h"

namespace ksvsim {

// Forced values and masks of one side of a unit; a mask bit set means the point is forced.
struct ForceBlock {
    Bytes values;
    Bytes masks;
    bool IsForced() const;
};

struct StationUnit {
    std::uint32_t word = 0;                  // the unit's identity word
    Bytes version = Bytes(6, 0);             // 0010 reply, 6 bytes
    Bytes settings = Bytes(256, 0);          // settings memory, always 256 bytes
    Bytes input;                             // the unit's slice of the input image
    Bytes output;                            // the unit's slice of the output image
    std::uint16_t diagnosis = 0;             // 1010 reply
    std::vector<std::uint16_t> channelDiagnosis;  // 1020 reply, one word per channel
    Bytes current = Bytes(16, 0);            // 6010 reply, 16 bytes
    Bytes mailReply;                         // E210 answer to a mail that asks for one
    Bytes lastMail;                          // the last mail the unit received
    ForceBlock inputForce;
    ForceBlock outputForce;
    std::vector<IolinkPort> ports;           // an IO-Link master's ports, at most 8

    std::uint16_t InputSize() const;
    std::uint16_t OutputSize() const;
    int ChannelCount() const;
    // Two 16-bit check values over the settings memory, so that they change with the settings.
    std::uint32_t CheckValue() const;
};

// One 16-byte error-log record as the station reports it (multi-byte fields big-endian).
struct ErrorLogEntry {
    std::uint16_t days = 0;  // since 2000-01-01
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t hundredths = 0;
    std::uint16_t code = 0;
    std::uint32_t unitWord = 0;
    std::uint8_t unit = 0;
    std::uint8_t channel = 0;
    Bytes Encode() const;
};

// One write the station applied, in the order applied: what it wrote (a unit's settings or one
// side of its forced I/O, named with the unit's place and word), the bytes it wrote ("values;masks"
// for forced I/O), the request's CNT (the same for every web request, which carries none) and when.
struct AppliedWrite {
    std::string target;
    std::string bytes;
    std::string cnt;
    std::chrono::steady_clock::time_point at;
};

// What the simulated station holds: its units, station-wide data and error log. Loaded from a
// description file and changed by the write commands; it knows nothing of any transport.
//
// The description is a JSON object; every member may be left out. Byte data is hexadecimal text
// and is padded with zeros to its full size:
//   "switches": "00000102"        switch word (8 digits)          "diagnosis": "00"
//   "dateTime": "223E0C223800"    days, hour, minute, second, hundredths, as hex fields
//   "readOnly": "..."             up to 256 bytes                "partChars": 1024
//   "emptyImagesLeftOut": false   true: the process data leave out an image that holds no byte,
//                                 as a station whose units have no process bytes answers
//   "units": [ { "word": "2B180101"          identity word (required)
//                "version": "010100000000"   6 bytes
//                "settings": "..."           up to 256 bytes of settings memory
//                "input": "0F", "output": "F0"   at most the word's input and output sizes
//                "diagnosis": "0000", "channelDiagnosis": ["0000", "0004"]
//                "current": "..."            up to 16 bytes
//                "mailReply": "..."          the unit's answer to a mail that asks for one
//                "ports": [ { "mode": 1, "vendorId": 65535, "deviceId": 9, "inputSize": 4,
//                             "outputSize": 2, "invalid": false, "configured": false,
//                             "isdu": [ { "index": 16, "subindex": 0, "text": "ASCII" or
//                                         "bytes": "hex", "readOnly": true } ],
//                             "log": [ { "qualifier": "51", "code": "1800" },
//                                      { "service": "0D", "error": "80", "additional": "11" } ] } ]
//                  an IO-Link master's ports: its input byte 3 gets a bit (1 << port) for each port
//                  that does not talk IO-Link; ISDU, error-log and scan mails are answered from them;
//                  a configured port's ids are in the master's settings from the start, the
//                  others' only after a scan
//              } ]
//   "errorLog": [ { "days": 8766, "hour": 12, "minute": 34, "second": 56, "hundredths": 78,
//                   "code": "1001", "unit": 1, "channel": 0, "unitWord": "..." } ]
//                 (unitWord defaults to the word of the unit named)
//   "faults": [ ... ]             read by FaultPlan::AddFromDescription, not here
class StationModel {
public:
    static constexpr size_t kSettingsSize = 256;
    static constexpr size_t kReadOnlySize = 256;
    static constexpr size_t kMaxLogEntries = 255;
    static constexpr size_t kRegisterSpace = 0x10000;

    static std::optional<StationModel> LoadFile(const std::filesystem::path& path, std::string& error);
    static std::optional<StationModel> LoadText(const std::string& json, std::string& error);

    std::vector<StationUnit>& Units() { return m_units; }
    const std::vector<StationUnit>& Units() const { return m_units; }
    StationUnit* Unit(size_t index);

    std::uint32_t SwitchWord() const { return m_switchWord; }
    std::uint8_t Diagnosis() const { return m_diagnosis; }
    const std::string& DateTime() const { return m_dateTime; }
    const Bytes& ReadOnlyData() const { return m_readOnly; }
    const std::vector<ErrorLogEntry>& ErrorLog() const { return m_errorLog; }
    // Data characters one reply line may carry before a reply is split into parts.
    size_t PartChars() const { return m_partChars; }
    bool EmptyImagesLeftOut() const { return m_emptyImagesLeftOut; }

    void SetPartChars(size_t chars) { m_partChars = chars; }
    void SetDateTime(const std::string& text) { m_dateTime = text; }
    void SetDiagnosis(std::uint8_t diagnosis) { m_diagnosis = diagnosis; }
    void ClearErrorLog() { m_errorLog.clear(); }
    void AddErrorLogEntry(const ErrorLogEntry& entry);

    // The station's output image (every unit's output bytes in unit order) and input image.
    Bytes OutputImage() const;
    Bytes InputImage() const;

    // Writes bytes into a unit's settings memory; false when the unit or the range is outside.
    bool WriteSettings(size_t unit, size_t offset, const Bytes& bytes);
    // Sets a unit's force block of one side (input when isInput); false when the unit is
    // outside or the sizes differ from the unit's size on that side.
    bool SetForce(size_t unit, bool isInput, const Bytes& values, const Bytes& masks);

    // The writes applied so far; a write the station takes back (a refusal fault) leaves none.
    const std::vector<AppliedWrite>& AppliedWrites() const { return m_applied; }
    void RecordWrite(std::string target, std::string bytes, std::string cnt);
    // "unit 01 (2C100002) settings", "unit 01 (2C100002) forced output", "... forced input".
    std::string WriteTarget(size_t unit, const std::string& what) const;

    // The terminal unit's registers; false when the range runs past the register space.
    bool ReadRegisters(size_t position, size_t length, Bytes& bytes) const;
    bool WriteRegisters(size_t position, const Bytes& bytes);

private:
    std::vector<StationUnit> m_units;
    std::uint32_t m_switchWord = 0;
    std::uint8_t m_diagnosis = 0;
    std::string m_dateTime = "000000000000";
    Bytes m_readOnly = Bytes(kReadOnlySize, 0);
    std::vector<ErrorLogEntry> m_errorLog;
    std::map<size_t, std::uint8_t> m_registers;
    std::vector<AppliedWrite> m_applied;
    size_t m_partChars = 1024;
    bool m_emptyImagesLeftOut = false;
};

}  // namespace ksvsim

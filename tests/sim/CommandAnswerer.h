#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/Member.h"
#include "sim/StationModel.h"

namespace ksvsim {

// One ISDU read an IO-Link master was asked for ("IS" mail without the write bit): the master's
// identity word, the port, index and subindex, and when the request came.
struct ReceivedIsduRead {
    std::uint32_t unitWord = 0;
    std::uint8_t port = 0;
    std::uint16_t index = 0;
    std::uint8_t subindex = 0;
    std::chrono::steady_clock::time_point at;
    // The value the station holds for that index and subindex (hex), empty when it has none;
    // whether a fault turned the answer into a refusal.
    std::string bytes;
    bool refused = false;
};

// One ISDU write an IO-Link master was asked for ("IS" mail with the write bit): the unit's place and
// identity word, the port, index and subindex, the bytes to write (hex), when the request came,
// whether the device took them (it answered "done") and whether a fault turned the answer into a
// refusal, which sets them back.
struct ReceivedIsduWrite {
    std::uint8_t unit = 0;
    std::uint32_t unitWord = 0;
    std::uint8_t port = 0;
    std::uint16_t index = 0;
    std::uint8_t subindex = 0;
    std::string bytes;
    std::chrono::steady_clock::time_point at;
    bool taken = false;
    bool refused = false;
};

// One clear a unit was asked for by a unit mail: "OC" (its points' ON counts) or "DC" (an IO-Link
// master's port data storage), the unit's place and identity word, when the mail came, and whether a
// fault turned the answer into a refusal. A resend of the mail over the serial line carries the same
// CNT as the mail it repeats; the web's requests carry no CNT of their own.
struct ReceivedClear {
    std::uint8_t unit = 0;
    std::uint32_t unitWord = 0;
    std::string kind;
    std::chrono::steady_clock::time_point at;
    bool refused = false;
    std::string cnt;
};

// One of the station's own writes a command asked for: "clock" (0100 with a date and time), "log
// clear" (4100), "latch reset" (1100), or an IO-Link master's "device scan" (an "SW" mail); when
// the request came, whether a fault turned the answer into a refusal, and the line's CNT (a resend
// repeats it; the web's requests carry none of their own).
struct ReceivedStationWrite {
    std::string kind;
    std::chrono::steady_clock::time_point at;
    bool refused = false;
    std::string cnt;
};

// The station's answer to each line command: the reply lines (CMD and CNT echoed, then the
// members the command's reply carries), or none where the station sends no reply. Write
// commands change the model. Transport-free: the caller writes the lines.
class CommandAnswerer {
public:
    explicit CommandAnswerer(StationModel& model) : m_model(model) {}

    // The request's members without SUM, CMD first. An empty result means no reply.
    std::vector<MemberList> Answer(const MemberList& request);
    // Every ISDU read received, in arrival order. Kept apart from the model, which a refusal
    // fault sets back: a read the station refused or left unanswered was received all the same.
    const std::vector<ReceivedIsduRead>& IsduReads() const { return m_isduReads; }
    // A fault turned the answer to the last request into a refusal and the caller sets the model
    // back to `before`: the writes it applied are kept as refused (a refused line of a write of
    // several lines as its target with no bytes), the ISDU reads received since `readsBefore` and
    // the clears, ISDU writes and station writes the request asked for as refused.
    void NoteRefused(const StationModel& before, size_t readsBefore, const MemberList& request);
    // Every write the station received and refused, in arrival order; kept apart from the model.
    const std::vector<AppliedWrite>& RefusedWrites() const { return m_refusedWrites; }
    // Every clear received, in arrival order; kept apart from the model, as the ISDU reads are.
    const std::vector<ReceivedClear>& Clears() const { return m_clears; }
    // Every ISDU write received, in arrival order; kept apart from the model, as the ISDU reads are.
    const std::vector<ReceivedIsduWrite>& IsduWrites() const { return m_isduWrites; }
    // Every clock write, log clear, latch reset and device scan received, in arrival order; kept
    // apart from the model, as the ISDU reads are.
    const std::vector<ReceivedStationWrite>& StationWrites() const { return m_stationWrites; }

private:
    struct Collection {  // the lines of a multi-line request gathered so far
        std::string code;
        std::string cnt;
        std::uint32_t lines = 0;
        std::uint32_t nextPart = 0;
        bool broken = false;
        MemberList first;  // the first line's members
        std::string data;
        std::string data2;
    };

    using Reply = std::vector<MemberList>;

    Reply AnswerLine(std::uint16_t code, const MemberList& request);
    // Gathers one line of a multi-line write; true with the whole request in `whole` once the
    // last line is in (broken marks a request whose lines did not fit together).
    bool Gather(const MemberList& request, MemberList& whole, bool& broken);

    Reply UnitVersion(const MemberList& request, MemberList reply);
    Reply UnitDiagnosis(const MemberList& request, MemberList reply);
    Reply ChannelDiagnosis(const MemberList& request, MemberList reply);
    Reply UnitOrder(MemberList reply);
    Reply CheckValues(MemberList reply);
    Reply UnitSettings(const MemberList& request, MemberList reply);
    Reply WriteSettings(const MemberList& request, MemberList reply);
    Reply ErrorLog(const MemberList& request, MemberList reply);
    Reply StationForce(bool isInput, MemberList reply);
    Reply UnitForce(bool isInput, const MemberList& request, MemberList reply);
    Reply WriteForce(bool isInput, const MemberList& request, MemberList reply);
    Reply ProcessData(MemberList reply);
    Reply UnitCurrent(const MemberList& request, MemberList reply);
    Reply Mail(const MemberList& request, MemberList reply);
    void NoteIsduRead(const StationUnit& unit, const Bytes& mail);
    void NoteClear(const MemberList& request, const StationUnit& unit, const Bytes& mail);
    void NoteStationWrite(const char* kind, const MemberList& request);
    void NoteIsduWrite(const MemberList& request, const StationUnit& unit, const Bytes& mail, const Bytes& answer);
    Reply ReadRegisters(const MemberList& request, MemberList reply);
    Reply WriteRegisters(const MemberList& request, MemberList reply);

    // The unit a request names with UNIT, or null.
    StationUnit* RequestedUnit(const MemberList& request);
    // Splits a reply into parts: `common` goes on every part, then PART, PALL and the members
    // each part carries.
    Reply Parts(const MemberList& common, const std::vector<MemberList>& pieces) const;

    StationModel& m_model;
    std::optional<Collection> m_collection;
    std::vector<ReceivedIsduRead> m_isduReads;
    std::vector<AppliedWrite> m_refusedWrites;
    std::vector<ReceivedClear> m_clears;
    std::vector<ReceivedIsduWrite> m_isduWrites;
    std::vector<ReceivedStationWrite> m_stationWrites;
    // The clears, ISDU writes and station writes before the last request's.
    size_t m_nClearsBefore = 0;
    size_t m_nIsduWritesBefore = 0;
    size_t m_nStationWritesBefore = 0;
};

}  // namespace ksvsim

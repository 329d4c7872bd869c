/*
 * Plays a station's side of a text protocol: it takes one request line as name and value members
 * and returns the reply lines, where an empty list means no reply. Answer checks the command code,
 * has Gather join writes spread over several lines, and passes the request to AnswerLine, which
 * picks the method that reads or changes the shared m_model. Parts splits long replies. Along the
 * way the Note methods keep timed records of clears, ISDU accesses and station writes, which
 * NoteRefused can mark afterwards, as long as no other Answer has come in between.
 */
#include "sim/CommandAnswerer.h"

#include <algorithm>

#include "sim/IolinkMail.h"

namespace ksvsim {

namespace {

const Member kResOk{"RES", "OK"};
const Member kResNg{"RES", "NG"};

// The last piece may be shorter, and an empty text gives no piece at all. The size must be above
// 0, or the loop would never end.
std::vector<std::string> Chunks(const std::string& text, size_t size) {
    std::vector<std::string> chunks;
    for (size_t start = 0; start < text.size(); start += size) chunks.push_back(text.substr(start, size));
    return chunks;
}

// A missing member and one that is not a hex number both give nullopt, so callers treat them
// alike.
std::optional<std::uint32_t> HexMember(const MemberList& members, const std::string& name) {
    const auto value = FindValue(members, name);
    return value ? ParseHexNumber(*value) : std::nullopt;
}

std::string ValueOr(const MemberList& members, const std::string& name) {
    return FindValue(members, name).value_or("");
}

MemberList With(MemberList reply, std::initializer_list<Member> members) {
    reply.insert(reply.end(), members);
    return reply;
}

// Requests with these codes may come in several lines, which Gather joins before they are carried
// out.
bool IsMultiLineWrite(std::uint16_t code) {
    return code == 0x3110 || code == 0x5121 || code == 0x5122;
}

}  // namespace

// The list sizes are taken before anything else, even for a request that gets no reply, so that
// NoteRefused marks only the records this request added.
std::vector<MemberList> CommandAnswerer::Answer(const MemberList& request) {
    m_nClearsBefore = m_clears.size();
    m_nIsduWritesBefore = m_isduWrites.size();
    m_nStationWritesBefore = m_stationWrites.size();
    if (request.empty() || request.front().name != "CMD") return {};
    const auto code = ParseHexNumber(request.front().value);
    // The range is checked before the casts below; otherwise 10004 would be cut to 0004 and
    // answered as that command.
    if (!code || *code > 0xFFFF) return {};
    const auto part = HexMember(request, "PART");
    const auto lines = HexMember(request, "PALL");
    // A write without PART, or with a PALL below 2, is complete in itself and goes straight to
    // AnswerLine.
    if (IsMultiLineWrite(static_cast<std::uint16_t>(*code)) && part && lines && *lines >= 2) {
        MemberList whole;
        bool broken = false;
        if (!Gather(request, whole, broken)) return {};
        // A sequence with a lost or misplaced line gets one NG at its end, and none of its data
        // reaches the model.
        if (broken) return {With({request[0]}, {{"CNT", ValueOr(request, "CNT")}, {"UNIT", ValueOr(request, "UNIT")}, kResNg})};
        return AnswerLine(static_cast<std::uint16_t>(*code), whole);
    }
    return AnswerLine(static_cast<std::uint16_t>(*code), request);
}

// Joins the lines of one write. PART counts down to 0: with PALL 03 the lines carry 02, 01 and 00.
// Returns true only at PART 0, when whole holds the first line's members with the joined DATA and
// DATA2, and broken tells whether the order was kept. The caller must have checked that PART and
// PALL can be read, since both are dereferenced here.
bool CommandAnswerer::Gather(const MemberList& request, MemberList& whole, bool& broken) {
    const std::uint32_t part = *HexMember(request, "PART");
    const std::uint32_t lines = *HexMember(request, "PALL");
    const std::string code = request.front().value;
    const std::string cnt = ValueOr(request, "CNT");
    // The highest PART starts a new collection and drops one that was left unfinished.
    if (part + 1 == lines) {
        m_collection = Collection{code, cnt, lines, part, false, request, "", ""};
    } else if (!m_collection || m_collection->code != code || m_collection->cnt != cnt ||
               m_collection->lines != lines || m_collection->nextPart != part) {
        // A line from the middle of a sequence whose start never came opens a collection that is
        // already broken, so that its last line still finds one to close and gets an NG.
        if (!m_collection) m_collection = Collection{code, cnt, lines, part, true, request, "", ""};
        m_collection->broken = true;
    }
    m_collection->data += ValueOr(request, "DATA");
    m_collection->data2 += ValueOr(request, "DATA2");
    // nextPart was set to this line's own number when the collection began, so this step makes it
    // the number expected next. It stops at 0 instead of going below.
    if (m_collection->nextPart > 0) --m_collection->nextPart;
    if (part != 0) return false;
    whole = m_collection->first;
    ReplaceValue(whole, "DATA", m_collection->data);
    ReplaceValue(whole, "DATA2", m_collection->data2);
    broken = m_collection->broken;
    m_collection.reset();
    return true;
}

// Answers one complete request. Every reply begins with the request's CMD member, then its CNT if
// it had one, and the methods called here append their own members to that start.
CommandAnswerer::Reply CommandAnswerer::AnswerLine(std::uint16_t code, const MemberList& request) {
    MemberList reply{request.front()};
    if (const auto cnt = FindValue(request, "CNT")) reply.push_back({"CNT", *cnt});
    switch (code) {
        case 0x0000:
            return {reply};
        case 0x4100:
            NoteStationWrite("log clear", request);
            m_model.ClearErrorLog();
            return {reply};
        case 0x0004:
            return {With(reply, {{"DATA", ToHex(m_model.SwitchWord(), 8)}})};
        case 0x0010:
            return UnitVersion(request, reply);
        case 0x0100: {
            const std::string date = ValueOr(request, "DATA");
            // DATA sets the clock only when it is 12 characters of hex; with other content the
            // request just reads it. The reply carries the model's time after a change.
            if (date.size() == 12 && FromHex(date)) {
                NoteStationWrite("clock", request);
                m_model.SetDateTime(date);
            }
            return {With(reply, {{"DATA", m_model.DateTime()}})};
        }
        case 0x1000:
            return {With(reply, {{"DATA", ToHex(m_model.Diagnosis(), 2)}})};
        case 0x1010:
            return UnitDiagnosis(request, reply);
        case 0x1020:
            return ChannelDiagnosis(request, reply);
        case 0x1100:
            NoteStationWrite("latch reset", request);
            return {With(reply, {kResOk})};
        case 0x9130:
        case 0x9330:
        case 0x9430:
        case 0x9530:
        case 0xE1E0:
            // These commands are acknowledged without a change to the model or a record of them.
            return {With(reply, {kResOk})};
        case 0x2000:
            return UnitOrder(reply);
        case 0x3000:
            return CheckValues(reply);
        case 0x3010:
            return UnitSettings(request, reply);
        case 0x3110:
            return WriteSettings(request, reply);
        case 0x4000:
            return ErrorLog(request, reply);
        case 0x5001:
        case 0x5002:
            return StationForce(code == 0x5001, reply);
        case 0x5021:
        case 0x5022:
            return UnitForce(code == 0x5021, request, reply);
        case 0x5121:
        case 0x5122:
            return WriteForce(code == 0x5121, request, reply);
        case 0x6000:
            return ProcessData(reply);
        case 0x6010:
            return UnitCurrent(request, reply);
        case 0x7010:
            return {With(reply, {kResOk, {"DATA", ToHex(m_model.ReadOnlyData())}})};
        case 0xE210:
            return Mail(request, reply);
        case 0xF010:
            return ReadRegisters(request, reply);
        case 0xF110:
            return WriteRegisters(request, reply);
        case 0xF113:
            // DATA is sent back but not stored; the result depends only on whether the unit
            // exists.
            return {With(reply, {{"UNIT", ValueOr(request, "UNIT")}, {"DATA", ValueOr(request, "DATA")},
                                 RequestedUnit(request) ? kResOk : kResNg})};
        default:  // 0200, E100, E110 and unknown codes get no reply
            return {};
    }
}

// Null when UNIT is missing or unreadable, or when the model has no unit to give. Callers must
// check it, and answer with NG in that case.
StationUnit* CommandAnswerer::RequestedUnit(const MemberList& request) {
    const auto index = HexMember(request, "UNIT");
    return index ? m_model.Unit(*index) : nullptr;
}

// Puts the common members in front of each piece. Up to one piece makes a single line without PART
// and PALL, and no piece at all leaves just the common members. Three pieces give PART 02, 01 and
// 00, each with PALL 03, the same countdown that Gather expects of requests.
CommandAnswerer::Reply CommandAnswerer::Parts(const MemberList& common, const std::vector<MemberList>& pieces) const {
    if (pieces.size() <= 1) {
        MemberList line = common;
        if (!pieces.empty()) line.insert(line.end(), pieces.front().begin(), pieces.front().end());
        return {line};
    }
    Reply reply;
    const size_t count = pieces.size();
    for (size_t index = 0; index < count; ++index) {
        MemberList line = common;
        line.push_back({"PART", ToHex(static_cast<std::uint32_t>(count - 1 - index), 2)});
        line.push_back({"PALL", ToHex(static_cast<std::uint32_t>(count), 2)});
        line.insert(line.end(), pieces[index].begin(), pieces[index].end());
        reply.push_back(std::move(line));
    }
    return reply;
}

CommandAnswerer::Reply CommandAnswerer::UnitVersion(const MemberList& request, MemberList reply) {
    const StationUnit* unit = RequestedUnit(request);
    reply.push_back(unit ? kResOk : kResNg);
    reply.push_back({"UNIT", ValueOr(request, "UNIT")});
    if (unit) reply.push_back({"DATA", ToHex(unit->version)});
    return {reply};
}

CommandAnswerer::Reply CommandAnswerer::UnitDiagnosis(const MemberList& request, MemberList reply) {
    const StationUnit* unit = RequestedUnit(request);
    // An unknown unit still gets a DATA member, 0000, next to the NG.
    return {With(reply, {{"UNIT", ValueOr(request, "UNIT")}, {"DATA", ToHex(unit ? unit->diagnosis : 0, 4)},
                         unit ? kResOk : kResNg})};
}

CommandAnswerer::Reply CommandAnswerer::ChannelDiagnosis(const MemberList& request, MemberList reply) {
    const StationUnit* unit = RequestedUnit(request);
    // A unit without channels (a terminal, power or end unit) has no channel diagnosis to give.
    const bool hasChannels = unit && unit->ChannelCount() > 0;
    std::string list;
    // The conditional yields a vector of its own, which lives as long as the loop. Without
    // channels the list is "0000;", while the words 0001 and 0020 would give "0001;0020;".
    for (std::uint16_t word : hasChannels ? unit->channelDiagnosis : std::vector<std::uint16_t>{0}) {
        list += ToHex(word, 4) + ";";
    }
    return {With(reply, {{"UNIT", ValueOr(request, "UNIT")}, hasChannels ? kResOk : kResNg, {"DATA", list}})};
}

CommandAnswerer::Reply CommandAnswerer::UnitOrder(MemberList reply) {
    std::string list;
    const auto& units = m_model.Units();
    for (size_t index = 0; index < units.size(); ++index) {
        // Each entry is the unit's place in two digits followed by its word in eight: place 1 with
        // word 12 hex gives "0100000012;".
        list += ToHex(static_cast<std::uint32_t>(index), 2) + ToHex(units[index].word, 8) + ";";
    }
    return {With(reply, {{"DATA", list}})};
}

CommandAnswerer::Reply CommandAnswerer::CheckValues(MemberList reply) {
    std::string list;
    for (const StationUnit& unit : m_model.Units()) list += ToHex(unit.CheckValue(), 8) + ";";
    return {With(reply, {kResOk, {"DATA", list}})};
}

// LEN, POS, UNIT and RES go into every part of the reply. An unknown unit gets them too, with NG
// and without DATA.
CommandAnswerer::Reply CommandAnswerer::UnitSettings(const MemberList& request, MemberList reply) {
    const StationUnit* unit = RequestedUnit(request);
    // The whole memory from its start: POS 0 with LEN one less than the byte count.
    reply.push_back({"LEN", ToHex(static_cast<std::uint32_t>(StationModel::kSettingsSize - 1), 4)});
    reply.push_back({"POS", "0000"});
    reply.push_back({"UNIT", ValueOr(request, "UNIT")});
    reply.push_back(unit ? kResOk : kResNg);
    if (!unit) return {reply};
    std::vector<MemberList> pieces;
    // Clearing the lowest bit makes the piece length even, so the two hex digits of a byte never
    // land in different lines: 101 characters become 100. PartChars must be at least 2 here, as
    // Chunks needs a size above 0.
    const size_t chunk = m_model.PartChars() & ~size_t{1};
    for (const std::string& piece : Chunks(ToHex(unit->settings), chunk)) pieces.push_back({{"DATA", piece}});
    return Parts(reply, pieces);
}

// Writes only if each member can be read, ALL equals the number of bytes in DATA, and the model
// accepts the range. For a write in several lines, ALL is compared with the joined data. The
// addition to POS wraps in 32 bits, so FFFFFFFF becomes start 0 and 0000000F becomes start 16.
CommandAnswerer::Reply CommandAnswerer::WriteSettings(const MemberList& request, MemberList reply) {
    const auto unit = HexMember(request, "UNIT");
    const auto position = HexMember(request, "POS");
    const auto all = HexMember(request, "ALL");
    const auto data = FromHex(ValueOr(request, "DATA"));
    // POS is the start position minus one, written as a signed number (start 0 gives FFFFFFFF).
    const bool written = unit && position && all && data && *all == data->size() &&
                         m_model.WriteSettings(*unit, static_cast<std::uint32_t>(*position + 1), *data);
    // Only a write the model took is recorded, with the request's CNT so that it can be matched to
    // its request.
    if (written) m_model.RecordWrite(m_model.WriteTarget(*unit, "settings"), ValueOr(request, "DATA"), ValueOr(request, "CNT"));
    return {With(reply, {{"UNIT", ValueOr(request, "UNIT")}, written ? kResOk : kResNg})};
}

// Returns log records from POS on, at most REQ of them. With 10 records, POS 4 and REQ 0 give 6,
// and REQ 3 gives 3. A POS past the end is no error: the reply says NUM 00 with OK and has no
// DATA.
CommandAnswerer::Reply CommandAnswerer::ErrorLog(const MemberList& request, MemberList reply) {
    const auto wanted = HexMember(request, "REQ");
    const auto position = HexMember(request, "POS");
    const auto& log = m_model.ErrorLog();
    size_t count = 0;
    // The comparison also keeps the subtraction below from wrapping around when POS lies past the
    // end of the log.
    if (wanted && position && *position < log.size()) {
        count = log.size() - *position;
        if (*wanted != 0) count = std::min<size_t>(count, *wanted);  // REQ 0 asks for every record
    }
    reply.push_back({"REQ", ValueOr(request, "REQ")});
    reply.push_back({"POS", ValueOr(request, "POS")});
    reply.push_back({"NUM", ToHex(static_cast<std::uint32_t>(count), 2)});
    reply.push_back(wanted && position ? kResOk : kResNg);
    // At least one record goes into a part; a step of 0 would keep the loop below from advancing.
    // With PartChars 100 a part takes 3 records, so 7 records make parts of 3, 3 and 1.
    const size_t perPart = std::max<size_t>(m_model.PartChars() / 33, 1);
    std::vector<MemberList> pieces;
    for (size_t first = 0; first < count; first += perPart) {
        std::string list;
        for (size_t index = first; index < std::min(count, first + perPart); ++index) {
            list += ToHex(log[*position + index].Encode()) + ";";
        }
        pieces.push_back({{"DATA", list}});
    }
    return Parts(reply, pieces);
}

// Lists the units with a forced input, or a forced output, in station order. Two forced units give
// three lines: a head with NUM 02 and PART 02, then the units with PART 01 and 00, all with PALL
// 03. With no forced unit a single line with NUM 00 is sent, without PART and PALL.
CommandAnswerer::Reply CommandAnswerer::StationForce(bool isInput, MemberList reply) {
    std::vector<size_t> forced;
    const auto& units = m_model.Units();
    for (size_t index = 0; index < units.size(); ++index) {
        if ((isInput ? units[index].inputForce : units[index].outputForce).IsForced()) forced.push_back(index);
    }
    reply.push_back(kResOk);
    if (forced.empty()) return {With(reply, {{"NUM", "00"}})};
    // A head part with the count, then one part per forced unit.
    const std::string lines = ToHex(static_cast<std::uint32_t>(forced.size() + 1), 2);
    Reply parts{With(reply, {{"NUM", ToHex(static_cast<std::uint32_t>(forced.size()), 2)},
                             {"PART", ToHex(static_cast<std::uint32_t>(forced.size()), 2)},
                             {"PALL", lines}})};
    for (size_t position = 0; position < forced.size(); ++position) {
        const ForceBlock& block = isInput ? units[forced[position]].inputForce : units[forced[position]].outputForce;
        parts.push_back(With(reply, {{"UNIT", ToHex(static_cast<std::uint32_t>(forced[position]), 2)},
                                     {"PART", ToHex(static_cast<std::uint32_t>(forced.size() - 1 - position), 2)},
                                     {"PALL", lines},
                                     {"DATA", ToHex(block.values)},
                                     {"DATA2", ToHex(block.masks)}}));
    }
    return parts;
}

CommandAnswerer::Reply CommandAnswerer::UnitForce(bool isInput, const MemberList& request, MemberList reply) {
    const StationUnit* unit = RequestedUnit(request);
    reply.push_back({"UNIT", ValueOr(request, "UNIT")});
    reply.push_back(unit ? kResOk : kResNg);
    if (unit) {
        // The block is sent whether or not anything in it is forced, unlike in StationForce, which
        // skips such units.
        const ForceBlock& block = isInput ? unit->inputForce : unit->outputForce;
        reply.push_back({"DATA", ToHex(block.values)});
        reply.push_back({"DATA2", ToHex(block.masks)});
    }
    return {reply};
}

CommandAnswerer::Reply CommandAnswerer::WriteForce(bool isInput, const MemberList& request, MemberList reply) {
    const auto unit = HexMember(request, "UNIT");
    const auto values = FromHex(ValueOr(request, "DATA"));
    const auto masks = FromHex(ValueOr(request, "DATA2"));
    // The model is asked only after all three members could be read, since the values are
    // dereferenced in the call.
    const bool written = unit && values && masks && m_model.SetForce(*unit, isInput, *values, *masks);
    if (written)
        m_model.RecordWrite(m_model.WriteTarget(*unit, isInput ? "forced input" : "forced output"),
                            ToHex(*values) + ";" + ToHex(*masks), ValueOr(request, "CNT"));
    return {With(reply, {{"UNIT", ValueOr(request, "UNIT")}, written ? kResOk : kResNg})};
}

CommandAnswerer::Reply CommandAnswerer::ProcessData(MemberList reply) {
    // Sizes are compared in hex characters, two for each byte, because PartChars limits the text
    // and not the bytes.
    const std::string outputs = ToHex(m_model.OutputImage());
    const std::string inputs = ToHex(m_model.InputImage());
    if (outputs.size() + inputs.size() <= m_model.PartChars()) {
        // The model decides whether an empty image is sent as an empty member or left out. This
        // applies to the one-line reply only; the parts further down carry both members.
        if (!m_model.EmptyImagesLeftOut()) return {With(reply, {{"DATA", outputs}, {"DATA2", inputs}})};
        if (!outputs.empty()) reply.push_back({"DATA", outputs});
        if (!inputs.empty()) reply.push_back({"DATA2", inputs});
        return {reply};
    }
    // Each part shares its room equally between outputs and inputs, in an even number of
    // characters so that no byte is split. With PartChars 100, half is 50; 120 output and 40 input
    // characters then need 3 parts, the last with 20 output characters. Half must not be 0, as the
    // next line divides by it.
    const size_t half = (m_model.PartChars() / 2) & ~size_t{1};
    const size_t count = (std::max(outputs.size(), inputs.size()) + half - 1) / half;
    std::vector<MemberList> pieces;
    for (size_t index = 0; index < count; ++index) {
        const size_t start = index * half;
        // The shorter image runs out first and then gives empty members. The check is needed
        // because substr throws when the start lies past the end.
        pieces.push_back({{"DATA", start < outputs.size() ? outputs.substr(start, half) : ""},
                          {"DATA2", start < inputs.size() ? inputs.substr(start, half) : ""}});
    }
    return Parts(reply, pieces);
}

CommandAnswerer::Reply CommandAnswerer::UnitCurrent(const MemberList& request, MemberList reply) {
    const StationUnit* unit = RequestedUnit(request);
    return {With(reply, {{"UNIT", ValueOr(request, "UNIT")}, unit ? kResOk : kResNg,
                         {"DATA", unit ? ToHex(unit->current) : ""}})};
}

// Takes a mail for a unit and answers it when the request carries RES:ON; otherwise it only
// acknowledges it. NG is sent when the unit is unknown or DATA is not hex.
CommandAnswerer::Reply CommandAnswerer::Mail(const MemberList& request, MemberList reply) {
    StationUnit* unit = RequestedUnit(request);
    const auto mail = FromHex(ValueOr(request, "DATA"));
    if (unit && mail) unit->lastMail = *mail;
    reply.push_back({"UNIT", ValueOr(request, "UNIT")});
    if (!unit || !mail) return {With(reply, {kResNg})};
    // Called before the kind is worked out, so clears are recorded for units without ports as
    // well.
    NoteClear(request, *unit, *mail);
    const bool iolinkMaster = !unit->ports.empty() && mail->size() >= 2;
    // The kind is the mail's first two bytes, read only for a unit with ports. It stays empty for
    // other units, which are then answered with their stored mailReply.
    const std::string kind = iolinkMaster ? std::string(mail->begin(), mail->begin() + 2) : std::string();
    // The scan runs before RES is looked at, so it takes place even when no answer is wanted.
    if (kind == "SW") {
        NoteStationWrite("device scan", request);
        IolinkMail::Scan(*unit, *mail);
    }
    // Noted before the mail is answered, so the record holds the value as it stood when the
    // request came.
    if (kind == "IS") NoteIsduRead(*unit, *mail);
    if (ValueOr(request, "RES") != "ON") {
        if (kind == "IS") NoteIsduWrite(request, *unit, *mail, {});
        return {With(reply, {kResOk})};
    }
    const Bytes answer = kind == "IS"   ? IolinkMail::AnswerIsdu(*unit, *mail)
                         : kind == "PE" ? IolinkMail::AnswerErrorLog(*unit, *mail)
                                        : unit->mailReply;
    // This has to follow the answer, because the answer's status decides whether the write is
    // noted as done.
    if (kind == "IS") NoteIsduWrite(request, *unit, *mail, answer);
    // LEN counts bytes, not characters: an answer of 4 bytes has LEN 0004 and 8 hex digits in
    // DATA. There is no RES member in this reply.
    return {With(reply, {{"LEN", ToHex(static_cast<std::uint32_t>(answer.size()), 4)}, {"DATA", ToHex(answer)}})};
}

// Records a read together with the value the unit holds for it. The mail bytes 49 53 01 00 12 00
// mean port 1, index 0012 and subindex 0. A port or entry the unit does not have is recorded too,
// with an empty value.
void CommandAnswerer::NoteIsduRead(const StationUnit& unit, const Bytes& mail) {
    // "IS", the port byte (bit 7: a write), the index big-endian, the subindex.
    constexpr size_t kSubindexAt = 5;
    constexpr std::uint8_t kWriteBit = 0x80;
    // The length is tested first, so that bytes 2 to 5 exist before they are read. Writes are left
    // to NoteIsduWrite.
    if (mail.size() <= kSubindexAt || (mail[2] & kWriteBit) != 0) return;
    const auto port = static_cast<size_t>(mail[2]);
    const auto index = static_cast<std::uint16_t>(mail[3] << 8 | mail[4]);
    std::string bytes;
    if (port < unit.ports.size())
        for (const IsduEntry& entry : unit.ports[port].isdu)
            if (entry.index == index && entry.subindex == mail[kSubindexAt]) bytes = ToHex(entry.bytes);
    m_isduReads.push_back({unit.word, static_cast<std::uint8_t>(port), index, mail[kSubindexAt],
                           std::chrono::steady_clock::now(), std::move(bytes)});
}

void CommandAnswerer::NoteIsduWrite(const MemberList& request, const StationUnit& unit, const Bytes& mail,
                                    const Bytes& answer) {
    // "IS", the port byte (bit 7: a write), the index big-endian, the subindex, the length, 0, the
    // bytes; the answer's fourth byte is the device's status, 2 when done. A mail the station only
    // stores (no RES:ON) is never carried out: no answer, nothing taken.
    constexpr size_t kBytesAt = 8;
    constexpr std::uint8_t kWriteBit = 0x80;
    constexpr std::uint8_t kDone = 2;
    // The whole header must be there. A mail of exactly 8 bytes passes and counts as a write of no
    // bytes.
    if (mail.size() < kBytesAt || (mail[2] & kWriteBit) == 0) return;
    // The stated length is cut to what the mail really holds: length 4 in a mail of 10 bytes gives
    // 2.
    const size_t length = std::min<size_t>(mail[6], mail.size() - kBytesAt);
    // Clearing the write bit leaves the port, so 81 hex becomes port 1. An answer shorter than
    // four bytes counts as not done.
    m_isduWrites.push_back({static_cast<std::uint8_t>(HexMember(request, "UNIT").value_or(0)), unit.word,
                            static_cast<std::uint8_t>(mail[2] & ~kWriteBit), static_cast<std::uint16_t>(mail[3] << 8 | mail[4]),
                            mail[5], ToHex(Bytes(mail.begin() + kBytesAt, mail.begin() + static_cast<std::ptrdiff_t>(kBytesAt + length))),
                            std::chrono::steady_clock::now(), answer.size() > 3 && answer[3] == kDone});
}

void CommandAnswerer::NoteClear(const MemberList& request, const StationUnit& unit, const Bytes& mail) {
    if (mail.size() < 2) return;
    const std::string kind(mail.begin(), mail.begin() + 2);
    // Other kinds of mail pass through here without a record.
    if (kind != "OC" && kind != "DC") return;
    m_clears.push_back({static_cast<std::uint8_t>(HexMember(request, "UNIT").value_or(0)), unit.word, kind,
                        std::chrono::steady_clock::now(), false, ValueOr(request, "CNT")});
}

void CommandAnswerer::NoteStationWrite(const char* kind, const MemberList& request) {
    m_stationWrites.push_back({kind, std::chrono::steady_clock::now(), false, ValueOr(request, "CNT")});
}

// Marks what the last Answer recorded as refused. It must be given the model and the number of
// ISDU reads from before that request, and m_model must still hold the request's writes, because
// they are copied from the end of its list. The other lists use the sizes that Answer saved.
void CommandAnswerer::NoteRefused(const StationModel& before, size_t readsBefore, const MemberList& request) {
    const std::vector<AppliedWrite>& applied = m_model.AppliedWrites();
    for (size_t index = before.AppliedWrites().size(); index < applied.size(); ++index)
        m_refusedWrites.push_back(applied[index]);
    for (size_t index = readsBefore; index < m_isduReads.size(); ++index) m_isduReads[index].refused = true;
    for (size_t index = m_nClearsBefore; index < m_clears.size(); ++index) m_clears[index].refused = true;
    for (size_t index = m_nIsduWritesBefore; index < m_isduWrites.size(); ++index) m_isduWrites[index].refused = true;
    for (size_t index = m_nStationWritesBefore; index < m_stationWrites.size(); ++index)
        m_stationWrites[index].refused = true;
    const auto code = ParseHexNumber(request.empty() ? std::string() : request.front().value);
    const auto unit = HexMember(request, "UNIT");
    // The rest is for one line of a multi-line write that has changed nothing, such as PART 01 of
    // PALL 02, which Gather only stored. It gets an entry without data, so that its refusal is on
    // record as well.
    if (applied.size() > before.AppliedWrites().size() || !code || !IsMultiLineWrite(static_cast<std::uint16_t>(*code)) ||
        !unit || !HexMember(request, "PART"))
        return;
    // Only the three multi-line codes get this far, so the last choice can only be 5122.
    const char* what = *code == 0x3110 ? "settings" : *code == 0x5121 ? "forced input" : "forced output";
    m_refusedWrites.push_back({m_model.WriteTarget(*unit, what), std::string(), ValueOr(request, "CNT"),
                               std::chrono::steady_clock::now()});
}

CommandAnswerer::Reply CommandAnswerer::ReadRegisters(const MemberList& request, MemberList reply) {
    const auto position = HexMember(request, "POS");
    const auto length = HexMember(request, "LEN");
    Bytes bytes;
    // Without a readable POS or LEN the model is not asked, so DATA goes out empty beside the NG.
    const bool read = position && length && m_model.ReadRegisters(*position, *length, bytes);
    return {With(reply, {{"POS", ValueOr(request, "POS")}, {"LEN", ValueOr(request, "LEN")},
                         {"DATA", ToHex(bytes)}, read ? kResOk : kResNg})};
}

// The number of bytes written comes from DATA alone. LEN is sent back as received and not compared
// with it.
CommandAnswerer::Reply CommandAnswerer::WriteRegisters(const MemberList& request, MemberList reply) {
    const auto position = HexMember(request, "POS");
    const auto data = FromHex(ValueOr(request, "DATA"));
    const bool written = position && data && m_model.WriteRegisters(*position, *data);
    return {With(reply, {{"POS", ValueOr(request, "POS")}, written ? kResOk : kResNg,
                         {"LEN", ValueOr(request, "LEN")}, {"DATA", ValueOr(request, "DATA")}})};
}

}  // namespace ksvsim

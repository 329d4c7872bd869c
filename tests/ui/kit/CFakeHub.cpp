/*
 * Stands in for a hub by noting calls as text and handing most data calls to the model in m_model,
 * while the connection and transfer calls only report success. Replies enter as text lines through
 * Deliver, which splits them into member and value sets for the model. ComSendMail leaves a
 * pending entry that a later matching reply takes away, tying the reply to its request. The
 * recorded calls are guarded by m_callsMutex.
 */
#include "ui/kit/CFakeHub.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "comm/serial/MemValSet.h"

namespace {

// Values 1 and 2 give "1,2"; an empty list gives an empty string.
std::string Args(std::initializer_list<long long> values) {
    std::string text;
    for (long long value : values) {
        if (!text.empty()) text += ",";
        text += std::to_string(value);
    }
    return text;
}

// Index 3, kind 5 and selector 1 give "(3,k5,s1)".
std::string BlockText(int32_t index, const DataBlock& block) {
    return std::string("(") + std::to_string(index) + ",k" + std::to_string(block.nKind) + ",s" +
           std::to_string(block.nSelector) + ")";
}

// Also drops the carriage return that getline leaves at the end of a line with Windows endings.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// Takes a line such as "CMD=E210,UNIT=03,RES=OK". The whole line is split before the model sees
// any of it, so a malformed one changes nothing and returns false.
bool CFakeHub::Deliver(const std::string& line) {
    std::vector<MemValSet> sets;
    size_t start = 0;
    // The test includes the line's end, so an empty line or a trailing comma yields an empty pair
    // and is refused. For "A=1,B=2", 7 characters long, start goes 0, 4, 8 and the loop ends.
    while (start <= line.size()) {
        const size_t comma = std::min(line.find(',', start), line.size());
        const std::string pair = Trim(line.substr(start, comma - start));
        const size_t equals = pair.find('=');
        if (equals == std::string::npos) return false;
        sets.emplace_back();
        // Split at the first equals sign; further ones stay in the value.
        sets.back().SetMemVal(pair.substr(0, equals), pair.substr(equals + 1));
        start = comma + 1;
    }
    // A reply that answers a pending mail reaches the model together with its request; any other,
    // marked by 0, goes in as a plain reply.
    if (const uint32_t request = TakeAnsweredMail(sets))
        return m_model.ReceiveRequestReply(ServedRequests(request), sets.data(), static_cast<int>(sets.size()));
    return m_model.ReceiveReply(sets.data(), static_cast<int>(sets.size()));
}

// Finds the pending mail an E210 reply answers, removes it and returns its request number, or 0
// when the reply is of another command or nothing matches. Unit and ISDU address must both agree.
uint32_t CFakeHub::TakeAnsweredMail(const std::vector<MemValSet>& sets) {
    // A missing member reads as empty, and the first of several equal members counts.
    const auto value = [&sets](const std::string& member) {
        const auto set = std::find_if(sets.begin(), sets.end(), [&](const MemValSet& s) { return member == s.szMember; });
        return set == sets.end() ? std::string() : std::string(set->szValue);
    };
    if (value("CMD") != "E210") return 0;
    const int32_t unit = static_cast<int32_t>(std::strtol(value("UNIT").c_str(), nullptr, 16));
    // An ISDU reply's port byte is its third byte; a refusal names the port.
    const std::string port = value("PORT").empty() ? value("DATA").substr(std::min<size_t>(4, value("DATA").size()), 2)
                                                    : value("PORT");
    // Builds the same key that ComSendMail cuts from the mail: port 01, index 0010 and subindex 00
    // give "01001000". Without an INDEX the key is empty and matches only a mail that was no ISDU
    // request.
    const std::string isdu = value("INDEX").empty() ? std::string() : port + value("INDEX") + value("SUBINDEX");
    // Searched from the newest, so of two equal mails the later one is answered first and the
    // earlier stays pending.
    const auto pending = std::find_if(m_pendingMails.rbegin(), m_pendingMails.rend(), [&](const PendingMail& mail) {
        return mail.unit == unit && mail.isdu == isdu;
    });
    if (pending == m_pendingMails.rend()) return 0;
    // Copied before the erase, which invalidates the iterator.
    const uint32_t request = pending->request;
    // A reverse iterator's base() points one element further on, so stepping once more first makes
    // it point at the found mail itself.
    m_pendingMails.erase(std::next(pending).base());
    return request;
}

// Reads the unit's mail from the model directly, so the reading leaves no entry among the recorded
// calls. Bytes 49 and 53 hex become "4953"; a block without data gives an empty string.
std::string CFakeHub::StoredMailHex(int32_t unit) {
    DataBlock mail(nullptr, 0xFFFF, kUnitMail, DataBlock::kModePlain, 0, DataBlock::kSelectorDevice);
    m_model.GetUnitData(unit, &mail);
    std::string hex;
    char pair[3];
    for (uint16_t i = 0; mail.pData != nullptr && i < mail.wLength; ++i) {
        std::snprintf(pair, sizeof(pair), "%02X", mail.pData[i]);
        hex += pair;
    }
    return hex;
}

// Answers first the unit's mail, then its settings, by sending the model's own settings bytes back
// to it as a 3010 reply. The result is that of the settings reply.
bool CFakeHub::AnswerScan(int32_t index) {
    char mailAnswer[32];
    std::snprintf(mailAnswer, sizeof(mailAnswer), "CMD=E210,UNIT=%02X,RES=OK", static_cast<unsigned>(index));
    // The model converts no reply mail from a mail sent without one; the answer counts all the same.
    Deliver(mailAnswer);
    DataBlock block(nullptr, 256, kUnitSettings, DataBlock::kModePlain, 0, DataBlock::kSelectorDevice);
    m_model.GetUnitData(index, &block);
    // Zero bytes must not go on, as the length minus one would wrap around. The mail answer has
    // been delivered by then.
    if (block.pData == nullptr || block.wLength == 0) return false;
    char head[64];
    // LEN carries the length minus one, so the full 256 bytes are written as FF and still fit two
    // digits.
    std::snprintf(head, sizeof(head), "CMD=3010,UNIT=%02X,LEN=%02X,POS=00,RES=OK,DATA=", static_cast<unsigned>(index),
                  static_cast<unsigned>(block.wLength - 1));
    std::string line = head;
    for (uint16_t i = 0; i < block.wLength; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02X", block.pData[i]);
        line += digits;
    }
    return Deliver(line);
}

// Delivers a fixture's replies in file order and stops at the first refused one; the replies
// before it stay in the model.
bool CFakeHub::LoadStation(const std::string& name) {
    const std::string path = std::string(KSV_KIT_STATIONS_DIR) + "/" + name + ".txt";
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "station fixture %s: cannot open\n", path.c_str());
        return false;
    }
    std::string line;
    // The counter also advances over blank and comment lines, so the message names the real line
    // of the file.
    for (int number = 1; std::getline(file, line); ++number) {
        // Everything from the first '#' is cut, even inside a value; without one, find returns
        // npos and the line stays whole.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        if (!Deliver(line)) {
            std::fprintf(stderr, "station fixture %s:%d: reply refused\n", path.c_str(), number);
            return false;
        }
    }
    return true;
}

void CFakeHub::Record(std::string call) {
    const std::lock_guard<std::mutex> lock(m_callsMutex);
    m_calls.push_back(std::move(call));
}

// Returns a copy made under the lock, so the caller can go through it while other calls are being
// recorded.
std::vector<std::string> CFakeHub::Calls() const {
    const std::lock_guard<std::mutex> lock(m_callsMutex);
    return m_calls;
}

void CFakeHub::ClearCalls() {
    const std::lock_guard<std::mutex> lock(m_callsMutex);
    m_calls.clear();
}

std::vector<std::string> CFakeHub::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    // Only the start of a call is compared: "Connect" also finds ConnectOnly calls, while
    // "Connect(" does not.
    for (const std::string& call : Calls())
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
}

void CFakeHub::SelfTest() { Record("SelfTest()"); }

bool CFakeHub::SetUnitData(int32_t index, DataBlock block) {
    Record("SetUnitData" + BlockText(index, block));
    return m_model.SetUnitData(index, block);
}

int32_t CFakeHub::GetUnitData(int32_t index, DataBlock* block) {
    // The block is read for the record before the model gets it, so it must not be null.
    Record("GetUnitData" + BlockText(index, *block));
    return m_model.GetUnitData(index, block);
}

void CFakeHub::GetStationData(DataBlock* block) {
    Record("GetStationData(k" + std::to_string(block->nKind) + ")");
    m_model.GetStationData(block);
}

bool CFakeHub::ComSendData(SendCmdCode code, SendCmdParams params, SendQueuePosition position) {
    char digits[8];
    // Digits 14, 2, 1, 0 are recorded as "E210". The mask holds each to one hex digit, so the text
    // fits the buffer.
    std::snprintf(digits, sizeof(digits), "%X%X%X%X", code.nDigit1 & 0xF, code.nDigit2 & 0xF, code.nDigit3 & 0xF,
                  code.nDigit4 & 0xF);
    Record(std::string("ComSendData(") + digits + "," +
           Args({params.wP1, params.dwP2, params.wP3, params.dwP4, static_cast<int>(position)}) + ")");
    return true;
}

// The mail must already be stored in the model for the unit in dwP2, because its address is read
// back from there. The send itself is recorded as a ComSendData call, and the returned number is
// the one TakeAnsweredMail finds again.
uint32_t CFakeHub::ComSendMail(SendCmdParams params, SendQueuePosition position) {
    ComSendData(SendCmdCode{14, 2, 1, 0}, params, position);
    const auto unit = static_cast<int32_t>(params.dwP2);
    const std::string mail = StoredMailHex(unit);
    // An ISDU mail starts with bytes 49 53 and needs six bytes in all. The eight digits after the
    // first four are its port, index and subindex: "495301001000" gives "01001000".
    const bool isdu = mail.starts_with("4953") && mail.size() >= 12;
    const uint32_t request = m_model.Outcomes().Ask();
    m_pendingMails.push_back({request, unit, isdu ? mail.substr(4, 8) : std::string()});
    return request;
}

bool CFakeHub::ResetUnitSettings(int32_t index, uint8_t group) {
    Record("ResetUnitSettings(" + Args({index, group}) + ")");
    return m_model.ResetUnitSettings(index, group);
}

void CFakeHub::GetChangedItems(int32_t index, std::vector<MemMapItem>& out) {
    Record("GetChangedItems(" + Args({index}) + ")");
    m_model.GetChangedItems(index, out);
}

bool CFakeHub::Connect(const std::string& target, ComMode mode) {
    Record("Connect(" + target + "," + Args({static_cast<int>(mode)}) + ")");
    return true;
}

bool CFakeHub::ConnectOnly(const std::string& target, ComMode mode) {
    Record("ConnectOnly(" + target + "," + Args({static_cast<int>(mode)}) + ")");
    return true;
}

void CFakeHub::Disconnect() { Record("Disconnect()"); }

// Fetches nothing: a test brings replies in through Deliver.
bool CFakeHub::Receive() {
    Record("Receive()");
    return true;
}

bool CFakeHub::SendNext() {
    Record("SendNext()");
    return true;
}

bool CFakeHub::AnalyzeReceived() {
    Record("AnalyzeReceived()");
    return true;
}

int32_t CFakeHub::CheckTimeout() {
    Record("CheckTimeout()");
    return 0;
}

// The password is left unnamed and out of the record.
void CFakeHub::SetUserAndPassword(const std::string& user, const std::string&) {
    Record("SetUserAndPassword(" + user + ")");
}

void CFakeHub::RequestSequence(int32_t group) { Record("RequestSequence(" + Args({group}) + ")"); }

int32_t CFakeHub::GetUnitCount() {
    Record("GetUnitCount()");
    return m_model.GetUnitCount();
}

std::vector<UnitErrorEntry> CFakeHub::GetErrorList() {
    Record("GetErrorList()");
    return m_model.GetErrorList();
}

// Element 1 and item 40 of index 3 are recorded as "RetrieveMemMap(3,e1,#40)"; the overload
// without an element leaves out the e part.
bool CFakeHub::RetrieveMemMap(int32_t index, uint8_t element, MemMapItem* item) {
    Record("RetrieveMemMap(" + Args({index}) + ",e" + Args({element}) + ",#" + Args({item->nId}) + ")");
    return m_model.RetrieveMemMap(index, element, item);
}

bool CFakeHub::RetrieveMemMap(int32_t index, MemMapItem* item) {
    Record("RetrieveMemMap(" + Args({index}) + ",#" + Args({item->nId}) + ")");
    return m_model.RetrieveMemMap(index, item);
}

uint16_t CFakeHub::SetUnitMail(int32_t index, UnitMailKind kind, UnitMailParams params) {
    Record("SetUnitMail(" + Args({index, static_cast<int>(kind), params.dwFlag, params.dwValue}) + ")");
    return m_model.SetUnitMail(index, kind, params);
}

void CFakeHub::GetTerminalItem(MemMapItem* item) {
    Record("GetTerminalItem(#" + Args({item->nId}) + ")");
    m_model.GetTerminalItem(item);
}

bool CFakeHub::SetUnitForceData(int32_t index, DataBlock values, DataBlock masks) {
    // Only the values block is described in the record; the masks go to the model unrecorded.
    Record("SetUnitForceData" + BlockText(index, values));
    return m_model.SetUnitForceData(index, values, masks);
}

void CFakeHub::SetDateTime(int64_t dayCount, const TerminalUnit::TimeRecord& time) {
    // The record holds the day count but not the time of day.
    Record("SetDateTime(" + Args({dayCount}) + ")");
    m_model.SetDateTime(dayCount, time);
}

uint8_t CFakeHub::GetUnitPosition(uint8_t index) {
    Record("GetUnitPosition(" + Args({index}) + ")");
    return m_model.GetUnitPosition(index);
}

bool CFakeHub::HasUnknownUnit() {
    Record("HasUnknownUnit()");
    return m_model.HasUnknownUnit();
}

bool CFakeHub::SetIolinkdevice(uint8_t unit, uint8_t port, const std::string& name, DatatypeSizeInfo* info,
                               int32_t kind) {
    Record("SetIolinkdevice(" + Args({unit, port}) + "," + name + "," + Args({kind}) + ")");
    return m_model.SetIolinkdevice(unit, port, name, info, kind);
}

bool CFakeHub::GetIolinkdevice(uint8_t unit, uint8_t port, const std::string& name, DatatypeSizeInfo* info,
                               IolinkDeviceQuery* query, int32_t kind) {
    Record("GetIolinkdevice(" + Args({unit, port}) + "," + name + "," + Args({kind}) + ")");
    return m_model.GetIolinkdevice(unit, port, name, info, query, kind);
}

bool CFakeHub::SetIolinkPortDevice(uint8_t unit, uint8_t port, const std::string& device) {
    Record("SetIolinkPortDevice(" + Args({unit, port}) + "," + device + ")");
    return m_model.SetIolinkPortDevice(unit, port, device);
}

bool CFakeHub::SendIsduRequest(uint8_t unit, uint8_t port, const std::string& name, const std::string& subindex,
                               bool read, uint16_t* mailLength) {
    Record("SendIsduRequest(" + Args({unit, port}) + "," + name + "," + subindex + "," + Args({read}) + ")");
    // A refused request is still recorded, but the model is not asked and the mail length is set
    // to 0.
    if (m_refuseIsduRequests) {
        if (mailLength != nullptr) *mailLength = 0;
        return false;
    }
    const bool stored = m_model.SendIsduRequest(unit, port, name, subindex, read, mailLength);
    if (stored) {
        // Read back right after storing, so m_mails keeps each stored mail as its request left it,
        // in the order of the requests.
        const std::string hex = StoredMailHex(unit);
        m_mails.push_back(hex);
    }
    return stored;
}

bool CFakeHub::SetIoinkDeviceIsduStatus(uint8_t unit, uint8_t port, const std::string& name, uint8_t subindex,
                                        int32_t state, uint8_t errorCode, uint8_t additionalCode) {
    // Codes are recorded in decimal, so an error code of 80 hex appears as 128.
    Record("SetIoinkDeviceIsduStatus(" + Args({unit, port}) + "," + name + "," +
           Args({subindex, state, errorCode, additionalCode}) + ")");
    return m_model.SetIoinkDeviceIsduStatus(unit, port, name, subindex, state, errorCode, additionalCode);
}

void CFakeHub::SetFilePath(const std::string& path) {
    Record("SetFilePath(" + path + ")");
    m_model.SetFilePath(path);
}

std::string CFakeHub::GetFilePath() {
    Record("GetFilePath()");
    return m_model.GetFilePath();
}

std::optional<platform::LocalTime> CFakeHub::GetStaleSince(FreshDataKind kind) {
    // The kind appears as its enum number.
    Record("GetStaleSince(" + std::to_string(static_cast<int>(kind)) + ")");
    return m_model.GetStaleSince(kind);
}

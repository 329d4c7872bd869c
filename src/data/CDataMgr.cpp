/*
 * Holds the model of the connected station and stands between the windows and the communication
 * manager. Replies enter through ReceiveRequestReply or ReceiveReply, are noted against the writes
 * and mails that wait for them, and are then either filed as refusals or converted by the
 * registry. UpdateAfterReply builds the unit list once the image knows the unit words, and
 * afterwards keeps the error list current. Commands leave through Queue, which registers each
 * write so that it can be told as refused, unanswered or unsent. Without a manager from
 * SetComManager the link operations do nothing or report failure.
 */
#include "data/CDataMgr.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "comm/serial/CCmdTimeout.h"
#include "comm/serial/ComErrInfo.h"
#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"
#include "data/units/AnalogINUnit.h"
#include "data/units/AnalogIOUnit.h"
#include "data/units/AnalogOUTUnit.h"
#include "data/CMakeDataforCom.h"
#include "data/converters/ConvertData_Base.h"
#include "data/units/DigitalINUnit.h"
#include "data/units/DigitalIN_32Unit.h"
#include "data/units/DigitalIOUnit.h"
#include "data/units/DigitalOUTUnit.h"
#include "data/units/DigitalOUT_32Unit.h"
#include "data/units/IOLinkMasterUnit.h"
#include "data/IsduRequest.h"
#include "data/units/TerminalUnit_EtherCAT.h"
#include "data/units/TerminalUnit_EthernetIP.h"
#include "data/units/TerminalUnit_OPCUA.h"
#include "data/units/TerminalUnit_PROFINET.h"
#include "data/units/TerminalUnit_WebAPI.h"
#include "data/UnitMail.h"
#include "data/units/ValveIFUnit.h"

namespace {

constexpr uint32_t kImageBufferSize = StationImage::kImageSize;
constexpr uint16_t kForceBufferSize = 1024;
constexpr SendCmdCode kUnitOrderCode{2, 0, 0, 0};
constexpr uint16_t kUnitOrderReplyCode = 0x2000;
constexpr SendCmdCode kSendMailCode{0xE, 2, 1, 0};
constexpr uint16_t kSendMailCommand = 0xE210;

void LogNoUnit(const char* operation, int line) {
    char text[160];
    std::snprintf(text, sizeof(text), "ユニットがない  %s%d \r\n", operation, line);
    LogManager::GetInstance().WriteLog(FATAL, text);
}

}  // namespace

// The key is a unit id word under the mask that GetUnitKindMask picks for it; BuildUnitList looks
// prototypes up by the same masked value. A second prototype under one key would replace the
// first.
template <typename T>
bool CDataMgr::AddPrototype(uint32_t key) {
    std::unique_ptr<CUnitInfo> prototype(new (std::nothrow) T());
    if (!prototype) return false;
    m_prototypes[key] = std::move(prototype);
    return true;
}

CDataMgr::CDataMgr() {
    m_pRegistry.reset(new (std::nothrow) ReplyConverterRegistry());
    m_pImage.reset(new (std::nothrow) StationImage());
    m_pSequencer.reset(new (std::nothrow) RequestSequencer(*this));
    // Creation stops at the first allocation that fails; what was created stays.
    const bool created = m_pRegistry && m_pImage && m_pSequencer && AddPrototype<TerminalUnit_EtherCAT>(0x07000000) &&
                         AddPrototype<TerminalUnit_EthernetIP>(0x07010000) &&
                         AddPrototype<TerminalUnit_PROFINET>(0x07060000) &&
                         AddPrototype<TerminalUnit_WebAPI>(0x07070000) &&
                         AddPrototype<TerminalUnit_OPCUA>(0x07080000) && AddPrototype<TerminalUnit>(0) &&
                         AddPrototype<DigitalINUnit>(0x28080000) && AddPrototype<DigitalINUnit>(0x28280000) &&
                         AddPrototype<DigitalOUTUnit>(0x28100000) && AddPrototype<DigitalIN_32Unit>(0x28680000) &&
                         AddPrototype<DigitalOUT_32Unit>(0x28700000) && AddPrototype<DigitalIOUnit>(0x28180000) &&
                         AddPrototype<AnalogINUnit>(0x50080000) && AddPrototype<AnalogOUTUnit>(0x50100000) &&
                         AddPrototype<AnalogIOUnit>(0x50180000) && AddPrototype<ValveIFUnit>(0x60000000) &&
                         AddPrototype<IOLinkMasterUnit>(0xD3000000);
    if (!created) LogManager::GetInstance().WriteLog(FATAL, "NEW ERORR");
    // The registry gets plain pointers to objects owned here. m_units is emptied and refilled
    // later but stays the same vector, so its address holds for the life of this object.
    if (m_pRegistry) {
        m_pRegistry->SetHub(this);
        m_pRegistry->SetImage(m_pImage.get());
        m_pRegistry->SetUnitList(&m_units);
    }
    ClearUnits();
}

CDataMgr::~CDataMgr() {
    // The registry goes first, since it still points to the image, the unit list and this object.
    m_pRegistry.reset();
    m_pImage.reset();
    m_pSequencer.reset();
    m_prototypes.clear();
    m_units.clear();
}

void CDataMgr::SetComManager(ComManager_IF* comManager, UsbComMngIF* usb, HttpComMngIF* http) {
    m_pComManager = comManager;
    if (m_pComManager != nullptr) m_pComManager->SetTransport(usb, http);
}

CUnitInfo* CDataMgr::Unit(int32_t index) const {
    // A unit number read from a reply can be passed in directly: a negative or too large one gives
    // null. The pointer is good until ClearUnits empties the list.
    if (index < 0 || static_cast<size_t>(index) >= m_units.size()) return nullptr;
    return m_units[static_cast<size_t>(index)].get();
}

// ---- link operations ----

bool CDataMgr::Connect(const std::string& target, ComMode mode) {
    if (!ConnectOnly(target, mode)) return false;
    // The old model is dropped only after the connect has succeeded; a failed one leaves the
    // former units and values in place.
    ClearUnits();
    return true;
}

bool CDataMgr::ConnectOnly(const std::string& target, ComMode mode) {
    // The writes of a former link went with its queue.
    m_unanswered.Clear();
    // Ended before the connect is tried, so requests of the former link stop waiting even when no
    // new link comes up.
    m_outcomes.EndWaiting();
    return m_pComManager != nullptr && m_pComManager->Connect(target, mode);
}

void CDataMgr::Disconnect() {
    if (m_pComManager == nullptr) return;
    m_pComManager->Disconnect();
    // EndLinkRequests uses the manager without a null test of its own and relies on the one above.
    // It runs after the close, when the unsent requests can be collected.
    EndLinkRequests();
}

void CDataMgr::EndLinkRequests() {
    const std::vector<uint32_t> unsent = m_pComManager->TakeUnsentAtClose();
    // Requests known to have stayed in the queue get the definite answer NotSent first; EndWaiting
    // below then deals with those whose fate is open. Writes that did go out without an answer are
    // left in m_unanswered for TakeUnansweredWrites.
    for (uint32_t request : unsent) m_outcomes.Answer(request, RequestOutcome::State::NotSent);
    for (RefusedWrite write : m_unanswered.TakeRequests(unsent)) {
        LogManager::GetInstance().WriteLog(WARN, "接続が切れたので書き込みは送信されなかった");
        write.why = RefusedWrite::Why::LinkEnded;
        // As for a write the link ended without answering: the page shows the station's values.
        CUnitInfo* unit = Unit(write.unit);
        if (unit != nullptr && write.what == RefusedWrite::What::Settings) unit->DropSettingsEdits();
        // Compared after the reason is set. A write equal to one already listed is not listed
        // again, so the window is told of it once.
        if (std::find(m_unsent.begin(), m_unsent.end(), write) == m_unsent.end()) m_unsent.push_back(write);
    }
    m_outcomes.EndWaiting();
}

bool CDataMgr::Receive() { return m_pComManager != nullptr && m_pComManager->Receive(); }

bool CDataMgr::SendNext() { return m_pComManager != nullptr && m_pComManager->SendNext(); }

bool CDataMgr::AnalyzeReceived() { return m_pComManager != nullptr && m_pComManager->AnalyzeReceived(); }

// Puts a check of the units between repeated refusals and giving up the link. When the resends
// reach the give-up count after an NG result, the unit order is asked for and m_giveUp becomes
// CheckingUnits. If CompareUnitOrder finds the same units, it sets Due, and the next call here
// returns the postponed give-up. If the units differ, the change is noted instead.
int32_t CDataMgr::CheckTimeout() {
    if (m_pComManager == nullptr) return 0;
    constexpr int32_t kGivenUp = CCmdTimeout::kResendLimit + 1;
    if (m_giveUp == GiveUp::Due) {
        m_giveUp = GiveUp::None;
        return kGivenUp;
    }
    const int32_t resends = m_pComManager->CheckTimeout();
    const bool refused = LogManager::GetInstance().m_comErr.kind == ComErrInfo::kResultNg;
    const bool unitsKnown = !m_units.empty() && !HasUnknownUnit();
    // Only the give-up itself: the web transport answers kBusy (above it) while a request is in flight.
    if (resends != kGivenUp || !refused || !unitsKnown || m_giveUp != GiveUp::None) return resends;
    LogManager::GetInstance().WriteLog(WARN, "拒否が続いたのでユニット構成を確かめる");
    // If the check cannot be queued, the give-up is passed on at once.
    if (!ComSendData(kUnitOrderCode, SendCmdParams{}, SendQueuePosition::Front)) return resends;
    m_giveUp = GiveUp::CheckingUnits;
    // Zero hides the give-up from the caller until the unit order has been compared.
    return 0;
}

void CDataMgr::SetUserAndPassword(const std::string& user, const std::string& password) {
    if (m_pComManager != nullptr) m_pComManager->SetUserAndPassword(user, password);
}

ComMode CDataMgr::GetComMode() { return m_pComManager == nullptr ? ComMode::Closed : m_pComManager->GetComMode(); }

// ---- model queries ----

int32_t CDataMgr::GetUnitCount() {
    if (!m_pImage) return -1;
    // Starts at -1 so that a missing image and an image that fills in no count give the same
    // result.
    int32_t count = -1;
    m_pImage->GetUnitWords(nullptr, &count);
    return count;
}

std::optional<platform::LocalTime> CDataMgr::GetStaleSince(FreshDataKind kind) {
    // A station without units has no values to grow old, and they are never polled; nor are the
    // process data of one whose unit list stops at an unknown unit.
    if (!m_pImage || GetUnitCount() == 0) return std::nullopt;
    if (kind == FreshDataKind::ProcessData && HasUnknownUnit()) return std::nullopt;
    return m_pImage->Freshness().StaleSince(kind);
}

ReadFailure CDataMgr::GetReadFailure(FreshDataKind kind) {
    return m_pImage ? m_pImage->Freshness().LastFailure(kind) : ReadFailure::None;
}

bool CDataMgr::TakeUnitsChanged() {
    // A change is told once for each unit list: m_bUnitsChangeTold stays set until ClearUnits. It
    // may come from a unit order that differs or from process data that no longer fit the units.
    if (m_units.empty() || !m_pImage || m_bUnitsChangeTold) return false;
    if (!m_bUnitsChanged && !m_pImage->ProcessDataMisfits()) return false;
    LogManager::GetInstance().WriteLog(WARN, "ユニット構成が変わった");
    m_bUnitsChangeTold = true;
    return true;
}

bool CDataMgr::CompareUnitOrder(const DataBlock& block) {
    if (!m_pImage->HoldsUnitOrder(block)) {
        NoteUnitsChanged();
    } else if (m_giveUp == GiveUp::CheckingUnits) {
        // The units are as before, so a changed configuration does not explain the refusals, and
        // CheckTimeout may give up.
        m_giveUp = GiveUp::Due;
    }
    return true;
}

uint8_t CDataMgr::GetUnitPosition(uint8_t index) { return m_pImage ? m_pImage->GetUnitPosition(index) : 0; }

// ---- reply intake and the post-reply step ----

bool CDataMgr::ReceiveRequestReply(const ServedRequests& requests, const MemValSet* sets, int count) {
    // Points to the caller's object and is valid only during ReceiveReply. It lets NoteWriteAnswer
    // and the refusal handling see which requests the reply belongs to without passing them along,
    // and has to be null again before returning.
    m_pAnswering = &requests;
    const bool taken = ReceiveReply(sets, count);
    m_pAnswering = nullptr;
    // Comes after ReceiveReply because the mail bytes of the outcome are read back from the unit,
    // where the conversion has put them.
    FileOutcome(requests, sets, count, taken);
    return taken;
}

void CDataMgr::FileOutcome(const ServedRequests& requests, const MemValSet* sets, int count, bool taken) {
    if (requests.Empty()) return;
    const char* result = ConvertData_Base::GetValueText(sets, count, "RES");
    const bool refused = result != nullptr && std::strcmp(result, "NG") == 0;
    const bool unreadable = result != nullptr && std::strcmp(result, CComToDataIF::kUnreadableResult) == 0;
    // A reply counts as Answered unless its RES is NG or the unreadable mark; that includes a
    // reply without RES.
    RequestOutcome::State state = RequestOutcome::State::Answered;
    if (refused) state = RequestOutcome::State::Refused;
    if (unreadable) state = RequestOutcome::State::Unreadable;
    const char* status = ConvertData_Base::GetValueText(sets, count, CComToDataIF::kHttpStatusMember);
    const bool stationError = refused && status != nullptr && RefusedWrite::IsStationErrorStatus(status);
    // Bytes are attached only to an answered mail whose conversion succeeded; otherwise the unit
    // could still hold those of an earlier reply.
    const std::vector<uint8_t> reply =
        state != RequestOutcome::State::Answered || !taken ? std::vector<uint8_t>{} : StoredMailReply(sets, count);
    // Several requests may have been joined to one transmission. Each gets the same state and
    // bytes, along with the id of the first, which is the same for all of them.
    for (uint32_t request : requests) m_outcomes.Answer(request, state, reply, *requests.begin(), stationError);
}

std::vector<uint8_t> CDataMgr::StoredMailReply(const MemValSet* sets, int count) {
    if (!IsMailAnswer(sets, count) || IsMailAnswerWithoutData(sets, count)) return {};
    CUnitInfo* unit = Unit(ConvertData_Base::GetUnitValue(sets, count, "UNIT"));
    if (unit == nullptr) return {};
    DataBlock block(nullptr, UnitMail::kSize, kUnitMail, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    unit->GetData(&block);
    if (block.pData == nullptr) return {};
    // Copies the bytes, since the block points into storage that is not this method's own and that
    // a later reply may change. At most UnitMail::kSize bytes are taken.
    return {block.pData, block.pData + std::min<uint32_t>(block.wLength, UnitMail::kSize)};
}

bool CDataMgr::ReceiveReply(const MemValSet* sets, int count) {
    // Both notes come before the sorting below, because refusals and mails without data return
    // early and would otherwise never count as answers. The sorting goes from refused writes over
    // refused ISDU requests to mails without data; what is left goes to the registry. A refusal of
    // a write returns true, since the reply itself was understood and dealt with.
    NoteMailAnswer(sets, count);
    NoteWriteAnswer(sets, count);
    if (const auto refused = RefusedWrite::FromReply(sets, count)) {
        LogManager::GetInstance().WriteLog(WARN, refused->why == RefusedWrite::Why::Unreadable ? "書き込みの応答を読めなかった"
                                                                                          : "書き込みを拒否された");
        // m_pAnswering is null when ReceiveReply was called directly; the refusal is then filed
        // with an empty set of requests.
        m_refusals.Refused(*refused, m_pAnswering != nullptr ? *m_pAnswering : ServedRequests{});
        return true;
    }
    if (const auto request = RefusedIsduRequest::FromReply(sets, count)) return FailRefusedIsduRequest(*request);
    if (IsMailAnswerWithoutData(sets, count)) return true;
    const bool converted = m_pRegistry != nullptr && m_pRegistry->ConvertReply(sets, count);
    const char* code = ConvertData_Base::GetValueText(sets, count, "CMD");
    // The CMD text is hexadecimal: "2000" becomes 0x2000, the code NoteReplyNotTaken compares
    // with.
    if (!converted && code != nullptr) NoteReplyNotTaken(static_cast<uint16_t>(std::strtoul(code, nullptr, 16)));
    return converted;
}

void CDataMgr::NoteReplyNotTaken(uint16_t code) {
    // Only the order read at the connect decides the units; one read again later is compared.
    if (code != kUnitOrderReplyCode || !m_units.empty()) return;
    LogManager::GetInstance().WriteLog(WARN, "ユニット構成を受け取れなかった");
    // Makes IsAwaitedRead false, so that the start-up does not go on waiting for a unit order that
    // was not accepted. ClearUnits sets it back.
    m_bUnitOrderRefused = true;
}

bool CDataMgr::IsMailAnswer(const MemValSet* sets, int count) {
    const char* code = ConvertData_Base::GetValueText(sets, count, "CMD");
    return code != nullptr && std::strcmp(code, "E210") == 0;
}

bool CDataMgr::IsMailAnswerWithoutData(const MemValSet* sets, int count) {
    // Such a reply has nothing to convert. ReceiveReply takes it as done, and StoredMailReply
    // returns no bytes for it.
    return IsMailAnswer(sets, count) && ConvertData_Base::GetValueText(sets, count, "DATA") == nullptr;
}

void CDataMgr::NoteWriteAnswer(const MemValSet* sets, int count) {
    const int32_t code = ConvertData_Base::GetUnitValue(sets, count, "CMD");
    // Keeps the casts to 16 bits below from turning a larger number into another command's code; a
    // missing CMD is negative and ends here too.
    if (code < 0 || code > 0xFFFF) return;
    // A reply the link matched to its requests answers them, whatever their code (an IO-Link write's
    // mail is answered only so).
    if (m_pAnswering != nullptr && !m_pAnswering->Empty()) {
        for (uint32_t request : *m_pAnswering) m_unanswered.AnsweredRequest(request);
        return;
    }
    // The clock's and the error log's replies name no unit and carry no result: their code answers.
    const auto write = RefusedWrite::FromWrite(static_cast<uint16_t>(code), 0);
    if (!write) return;
    if (!write->NamesUnit()) {
        m_unanswered.Answered(static_cast<uint16_t>(code), 0);
        return;
    }
    const int32_t unit = ConvertData_Base::GetUnitValue(sets, count, "UNIT");
    // A reply that names its unit settles a write only if it also carries a result; without RES it
    // may be the answer to a read with the same code.
    if (unit < 0 || ConvertData_Base::GetValueText(sets, count, "RES") == nullptr) return;
    m_unanswered.Answered(static_cast<uint16_t>(code), static_cast<uint32_t>(unit));
}

void CDataMgr::NoteMailAnswer(const MemValSet* sets, int count) {
    if (!IsMailAnswer(sets, count)) return;
    CUnitInfo* unit = Unit(ConvertData_Base::GetUnitValue(sets, count, "UNIT"));
    if (unit == nullptr) return;
    // A refused mail is counted twice, as answered here and as refused below, so a reader of the
    // counts can tell that a reply came and what kind it was.
    unit->NoteMailAnswered();
    const char* result = ConvertData_Base::GetValueText(sets, count, "RES");
    if (result != nullptr && std::strcmp(result, "NG") == 0)
        unit->NoteMailRefused();
}

// The refusal is taken whether or not a parameter of the port waits on it: the ISDU page's own
// requests register none, and learn of it from the unit's reply counts.
bool CDataMgr::FailRefusedIsduRequest(const RefusedIsduRequest& request) {
    LogManager::GetInstance().WriteLog(WARN, "ISDU要求を拒否された");
    // False is returned only when the unit is missing or is no IO-Link master. A request that no
    // parameter waits for is traced and still counts as handled.
    IOLinkMasterUnit* master = IolinkMaster(request.unit, "CDataMgr::FailRefusedIsduRequest", __LINE__);
    if (master == nullptr) return false;
    if (!master->FailRefusedRequest(request.port, request.write, request.index, request.subindex))
        DebugTrace("拒否されたISDU要求を待つパラメータはない INDEX:%04X SUBINDEX:%02X\r\n", request.index,
                   request.subindex);
    return true;
}

std::vector<RefusedWrite> CDataMgr::TakeRefusedWrites() {
    const bool linkUp = m_pComManager != nullptr && m_pComManager->IsConnected();
    // While the link is up and writes are still waiting, the refusals stay in m_refusals, so that
    // those of several writes can be handed out together. Once the link is down there is nothing
    // to wait for, and they are given out at once.
    if (linkUp && m_unanswered.AnyWaiting()) return {};
    return m_refusals.Take();
}

// A settings write the link ended without is told as maybe not made, and its edit goes with it: a
// page that kept the edit would show it as still waiting to be written, or as the station's value
// once read again, while the station may hold the former one.
std::vector<RefusedWrite> CDataMgr::TakeUnansweredWrites() {
    std::vector<RefusedWrite> unanswered = m_unanswered.Take();
    for (const RefusedWrite& write : unanswered) {
        CUnitInfo* unit = Unit(write.unit);
        if (unit != nullptr && write.what == RefusedWrite::What::Settings) unit->DropSettingsEdits();
    }
    return unanswered;
}

void CDataMgr::ReceiveFailedRead(uint16_t code, ReadFailure why) {
    // An unreadable reply is no answer, and ends the link as silence does; an error status is the
    // station's own.
    if (why == ReadFailure::ErrorStatus) NoteReplyNotTaken(code);
    // Only the two periodic reads with a freshness record are noted: 0x6000 for process data and
    // 0x1000 for diagnosis. Any other code leaves the ages alone.
    std::optional<FreshDataKind> kind;
    if (code == 0x6000) kind = FreshDataKind::ProcessData;
    if (code == 0x1000) kind = FreshDataKind::Diagnosis;
    if (kind && m_pImage) m_pImage->NoteFailedRead(*kind, why);
}

// The start-up waits for the unit order read at the connect, and the periodic reads of it begin
// only once the units are known.
bool CDataMgr::IsAwaitedRead(uint16_t code) {
    return code == kUnitOrderReplyCode && m_units.empty() && !m_bUnitOrderRefused;
}

bool CDataMgr::ReceiveMultiReply(const std::vector<MemValSet>& sets) {
    return m_pRegistry != nullptr && m_pRegistry->ConvertMultiReply(sets);
}

// While no units exist, each reply is a chance to build them: as long as the image has no unit
// words, nothing happens. After that only the error list is renewed, for the changed unit or for
// the whole station. Units are not built again until ClearUnits has emptied the list.
bool CDataMgr::UpdateAfterReply(int32_t changedUnit) {
    if (m_units.empty()) {
        const UnitIdWord* words = nullptr;
        int32_t count = -1;
        m_pImage->GetUnitWords(&words, &count);
        if (count < 1) return true;
        int32_t built = 0;
        if (!BuildUnitList(words, count, &built)) {
            // The units before the unknown one stay usable, and the image's count is cut to match
            // them. With four words of which the third is unknown, units 0 and 1 remain and the
            // count becomes 2. If the very first is unknown, the count is 0 and later replies stop
            // at the test above.
            m_pImage->TruncateUnitCount(built);
            m_dwFlags |= kFlagUnknownUnit;
            return true;
        }
        // Reached only when the whole list could be built; a list cut short leaves the flag as it
        // was.
        LogManager::GetInstance().m_sendFailed = 0;
        changedUnit = kWholeStation;
    }
    RebuildErrorList(changedUnit);
    return true;
}

bool CDataMgr::BuildUnitList(const UnitIdWord* words, int32_t count, int32_t* built) {
    if (words == nullptr || count <= 0) return false;
    uint32_t inputOffset = 0;
    uint32_t outputOffset = 0;
    for (int32_t i = 0; i < count; ++i) {
        const UnitIdWord word = words[i];
        // The id word is masked to its kind before the lookup, so units that differ only in the
        // masked-out bits share one prototype.
        const auto prototype = m_prototypes.find(word.dwWord & GetUnitKindMask(word));
        if (prototype == m_prototypes.end()) {
            LogManager::GetInstance().WriteLog(WARN, "NO UNITID AND CLASS");
            DebugTrace("知らないユニット\n");
            return false;
        }
        std::unique_ptr<CUnitInfo> unit = prototype->second->Clone();
        // Both offsets run on from unit to unit through this call, so the units have to be built
        // in station order. After the last one they are the station's totals, which is why
        // SetTotals comes only after a complete run.
        unit->SetIdentity(word, inputOffset, outputOffset);
        unit->AllocateBuffers();
        m_units.push_back(std::move(unit));
        DebugTrace("--------------------------------------------------------------------\r\n");
        DebugTrace("UNIT:%d,insize = %u, outsize = %u \n", i, inputOffset, outputOffset);
        // Written after each unit, so that after an early return the caller knows how many are in
        // m_units.
        if (built != nullptr) *built = i + 1;
    }
    m_pImage->SetTotals(static_cast<int32_t>(inputOffset), static_cast<int32_t>(outputOffset));
    return true;
}

void CDataMgr::RebuildErrorList(int32_t changedUnit) {
    std::array<uint8_t, kImageBufferSize> input{};
    std::array<uint8_t, kImageBufferSize> output{};
    const auto readImage = [this](int32_t kind, std::array<uint8_t, kImageBufferSize>& buffer) {
        // Called with a null pointer, GetData lets the block point at the image. The bytes are
        // copied into a zeroed local buffer, with the length cut to the buffer's size.
        DataBlock block(nullptr, kImageBufferSize, kind, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
        m_pImage->GetData(&block);
        const uint32_t length = block.pData == nullptr ? 0u : std::min<uint32_t>(block.wLength, kImageBufferSize);
        if (length > 0) std::memcpy(buffer.data(), block.pData, length);
        return length;
    };
    const uint32_t inputLength = readImage(kStationInputImage, input);
    const uint32_t outputLength = readImage(kStationOutputImage, output);
    // An index outside the list means everything: all units are refreshed and the list is written
    // anew.
    if (changedUnit < 0 || static_cast<size_t>(changedUnit) >= m_units.size()) {
        m_errorList.clear();
        for (size_t u = 0; u < m_units.size(); ++u)
            RefreshUnit(u, input.data(), inputLength, output.data(), outputLength, m_errorList);
        return;
    }
    // The list runs in unit order: the changed unit's entries are replaced where they stand.
    std::vector<UnitErrorEntry> unitErrors;
    RefreshUnit(static_cast<size_t>(changedUnit), input.data(), inputLength, output.data(), outputLength,
                unitErrors);
    // first and last enclose the unit's old entries. If the entries belong to units 0, 2, 2, 5 and
    // unit 2 changed, they are positions 1 and 3, so two entries go and the new ones come in
    // between 0 and 5. For a unit without entries both meet at the place where its new ones
    // belong, which keeps the order.
    const auto first = std::find_if(m_errorList.begin(), m_errorList.end(), [changedUnit](const UnitErrorEntry& e) {
        return e.byUnitIndex >= changedUnit;
    });
    const auto last = std::find_if(first, m_errorList.end(),
                                   [changedUnit](const UnitErrorEntry& e) { return e.byUnitIndex > changedUnit; });
    m_errorList.insert(m_errorList.erase(first, last), unitErrors.begin(), unitErrors.end());
}

void CDataMgr::RefreshUnit(size_t u, const uint8_t* input, uint32_t inputLength, const uint8_t* output,
                           uint32_t outputLength, std::vector<UnitErrorEntry>& errors) {
    CUnitInfo& unit = *m_units[u];
    // What was received is committed and the process data copied before the diagnosis is read, so
    // the entries below describe the unit's new state.
    unit.CommitReceived();
    unit.CopyProcessData(input, inputLength, output, outputLength);
    const uint32_t word = unit.GetUnitIdWord().dwWord;
    DataBlock channels(nullptr, 0, kUnitDiagnosis, DataBlock::kModePerChannel, 0, DataBlock::kSelectorPointer);
    unit.GetData(&channels);
    // In per-channel mode wLength is used as a number of 16-bit words; the plain block further
    // down is measured in bytes.
    const uint32_t channelWords = channels.pData == nullptr ? 0u : channels.wLength;
    uint16_t seen = 0;
    for (uint32_t c = 0; c < unit.GetChannelCount() && c < channelWords; ++c) {
        uint16_t bits = 0;
        // Copied with memcpy because pData is a byte pointer, with no promise of alignment for
        // 16-bit access.
        std::memcpy(&bits, channels.pData + sizeof(bits) * c, sizeof(bits));
        seen = static_cast<uint16_t>(seen | bits);
        if (bits != 0) errors.push_back({bits, static_cast<uint8_t>(c), word, static_cast<uint8_t>(u)});
    }
    DataBlock unitDiag(nullptr, 0, kUnitDiagnosis, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    unit.GetData(&unitDiag);
    uint16_t unitBits = 0;
    if (unitDiag.pData != nullptr && unitDiag.wLength >= sizeof(unitBits)) {
        std::memcpy(&unitBits, unitDiag.pData, sizeof(unitBits));
    }
    // Leaves for the whole unit only what no channel has reported. With channel words 0x0001 and
    // 0x0004, seen is 0x0005; a unit word of 0x0015 then gives one more entry with 0x0010.
    unitBits = static_cast<uint16_t>(unitBits & ~seen);
    if (unitBits != 0) errors.push_back({unitBits, UnitErrorEntry::kWholeUnit, word, static_cast<uint8_t>(u)});
}

// Resets everything that belongs to one unit list, including the flags for a changed or refused
// unit order and a postponed give-up. Writes waiting to be told, in m_unsent and m_refusals, are
// kept, as they have to reach the window even after the model is gone.
void CDataMgr::ClearUnits() {
    m_units.clear();
    if (m_pImage) m_pImage->Reset();
    m_errorList.clear();
    m_dwFlags = 0;
    m_bUnitsChanged = false;
    m_bUnitsChangeTold = false;
    m_bUnitOrderRefused = false;
    m_giveUp = GiveUp::None;
}

// ---- window operations ----

void CDataMgr::SelfTest() {
    DebugTrace("START TEST(%s) %d at %s\r\n", "CDataMgr::SelfTest", __LINE__, __FILE__);
    DebugTrace("END TEST(NG):%d/%d\r\n", 0, 0);
}

bool CDataMgr::SetUnitData(int32_t index, DataBlock block) {
    CUnitInfo* unit = Unit(index);
    return unit != nullptr && unit->SetData(&block);
}

int32_t CDataMgr::GetUnitData(int32_t index, DataBlock* block) {
    CUnitInfo* unit = Unit(index);
    // For an index without a unit the block stays untouched, and the image's unit count is
    // returned in place of 0.
    if (unit == nullptr) return GetUnitCount();
    unit->GetData(block);
    return 0;
}

void CDataMgr::GetStationData(DataBlock* block) {
    if (m_pImage) m_pImage->GetData(block);
}

bool CDataMgr::ComSendData(SendCmdCode code, SendCmdParams params, SendQueuePosition position) {
    return Queue(code, params, position).sent;
}

uint32_t CDataMgr::ComSendMail(SendCmdParams params, SendQueuePosition position) {
    return Queue(kSendMailCode, params, position).request;
}

bool CDataMgr::IsRequestUnsent(uint32_t request) {
    return m_pComManager != nullptr && m_pComManager->IsRequestUnsent(request);
}

// The single way out for commands: ComSendData takes the sent flag of the result, ComSendMail the
// request id. The maker builds the parameters first, then the command is classed as a write or
// not, and only then is the link looked at. A write that cannot go leaves through NotSent, so its
// window hears of it; a read that cannot go just returns false.
CDataMgr::Queued CDataMgr::Queue(SendCmdCode code, SendCmdParams params, SendQueuePosition position) {
    CMakeDataforCom maker(*this);
    const bool made = maker.Make(code, params);
    const uint16_t command = maker.GetCmdCode();
    // Nothing to send: a settings write with no change, or of no unit.
    if (!made) {
        DebugTrace("%s(%d)\r\n", "CDataMgr::ComSendData", __LINE__);
        return {};
    }
    // dwP2 serves as the unit number of a write.
    const std::optional<RefusedWrite> write = WriteOf(command, maker.GetParamMap(), params.dwP2);
    if (m_pComManager == nullptr) {
        DebugTrace("%s(%d) no transport switch\r\n", "CDataMgr::ComSendData", __LINE__);
        return {NotSent(write, command, RefusedWrite::Why::NoLink)};
    }
    // A write queued with no link would wait for the next link, which starts with an empty queue.
    if (write && !m_pComManager->IsConnected()) return {NotSent(write, command, RefusedWrite::Why::NoLink)};
    // Only mails and writes are asked for by a window that waits for their own answer; the
    // periodic reads, joined to their waiting copies without end, keep none.
    const uint32_t request = write || command == kSendMailCommand ? m_outcomes.Ask() : 0;
    // The id is drawn before queuing because it travels with the record. If the queue does not
    // take the record, Forget drops it again, so that no outcome waits for a request that does not
    // exist.
    if (!m_pComManager->ReserveSend(command, maker.GetParamMap(), position, params.dwAsker, request)) {
        m_outcomes.Forget(request);
        return {NotSent(write, command, RefusedWrite::Why::NotQueued)};
    }
    if (write) {
        // Registered only once the write is queued; a write in m_unanswered that never went out
        // would hold back TakeRefusedWrites while the link is up.
        m_unanswered.Asked(command, *write, request);
        m_refusals.WriteSent(*write);
    }
    return {true, request};
}

std::optional<RefusedWrite> CDataMgr::WriteOf(uint16_t command, const CmdParamMap& params, uint32_t unit) {
    // Other commands show by their code whether they write. A mail has one code for reads and
    // writes alike, so its content decides, and one without DATA is no write.
    if (command != kSendMailCommand) return RefusedWrite::FromWrite(command, unit);
    const auto mail = params.find("DATA");
    return mail == params.end() ? std::nullopt : RefusedWrite::FromMail(mail->second, unit);
}

// The window that made the write tells it at once. The edit goes: kept, it would show as still
// waiting to be written, and the station's reply to a read would not replace it.
bool CDataMgr::NotSent(std::optional<RefusedWrite> write, uint16_t code, RefusedWrite::Why why) {
    // The result is always false, so that Queue can use it directly as the sent flag. A command
    // that is no write is dropped without a log entry.
    if (!write) return false;
    LogManager::GetInstance().WriteLog(WARN, why == RefusedWrite::Why::NoLink ? "接続がないので書き込みを送信しない"
                                                                             : "書き込みを送信予約できなかった");
    // Some writes are reported by the window that made them. These are not listed again, and their
    // edits are left alone.
    if (write->ToldUnsentByItsWindow()) return false;
    write->why = why;
    // Only a write that names a unit can have an edit to drop. For forced values the command code
    // tells DropForceEdits which side is meant, so the other side's edits stay.
    if (CUnitInfo* target = write->NamesUnit() ? Unit(write->unit) : nullptr) {
        if (write->what == RefusedWrite::What::Settings)
            target->DropSettingsEdits();
        else if (write->what == RefusedWrite::What::ForcedIo)
            target->DropForceEdits(code == 0x5121);
    }
    if (std::find(m_unsent.begin(), m_unsent.end(), *write) == m_unsent.end()) m_unsent.push_back(*write);
    return false;
}

std::vector<RefusedWrite> CDataMgr::TakeUnsentWrites() {
    // Hands the list over and leaves an empty one behind, so each entry is told once.
    return std::exchange(m_unsent, {});
}

bool CDataMgr::ComSendDataToBack(SendCmdCode code, SendCmdParams params) {
    return ComSendData(code, params, SendQueuePosition::Back);
}

bool CDataMgr::ResetUnitSettings(int32_t index, uint8_t group) {
    CUnitInfo* unit = Unit(index);
    return unit != nullptr && unit->ResetSettingsGroup(group);
}

void CDataMgr::GetChangedItems(int32_t index, std::vector<MemMapItem>& out) {
    CUnitInfo* unit = Unit(index);
    if (unit != nullptr) unit->GetChangedItems(out);
}

UnitReplyCounts CDataMgr::GetReplyCounts(int32_t index) {
    const CUnitInfo* unit = Unit(index);
    return unit == nullptr ? UnitReplyCounts{} : unit->ReplyCounts();
}

// Common part of both RetrieveMemMap forms, which differ only in the lookup they pass in. The line
// number is the caller's, for the log entry about a missing unit.
template <typename Lookup>
bool CDataMgr::RetrieveMemMapItem(int32_t index, MemMapItem* item, int line, Lookup lookup) {
    CUnitInfo* unit = Unit(index);
    if (unit == nullptr) {
        LogNoUnit("CDataMgr::RetrieveMemMap", line);
        return false;
    }
    if (item == nullptr) return false;
    MemMapItem result;
    if (!lookup(*unit, item->nId, &result)) return false;
    // The lookup writes into a local, and the caller's item is replaced only if the id matches.
    // True can therefore come back with the item unchanged.
    if (result.nId == item->nId) *item = result;
    return true;
}

bool CDataMgr::RetrieveMemMap(int32_t index, uint8_t element, MemMapItem* item) {
    return RetrieveMemMapItem(index, item, __LINE__, [element](CUnitInfo& unit, int32_t id, MemMapItem* result) {
        return unit.GetMemMapElement(id, element, result);
    });
}

bool CDataMgr::RetrieveMemMap(int32_t index, MemMapItem* item) {
    return RetrieveMemMapItem(index, item, __LINE__, [](CUnitInfo& unit, int32_t id, MemMapItem* result) {
        return unit.FindMemMapItem(id, result);
    });
}

// Builds a mail and stores it in the unit; sending it is a separate step. The result is the mail's
// length in bytes, and 0 stands for every failure: no unit, a mail that could not be made, or a
// block the unit refused.
uint16_t CDataMgr::SetUnitMail(int32_t index, UnitMailKind kind, UnitMailParams params) {
    CUnitInfo* unit = Unit(index);
    if (unit == nullptr) return 0;
    std::array<uint8_t, UnitMail::kSize> buffer{};
    DataBlock block(buffer.data(), UnitMail::kSize, kUnitMail, DataBlock::kModeMailView, 0, 0);
    UnitMail mail;
    if (!mail.MakeMail(kind, params.dwFlag, params.dwValue, params.pPayload, params.wPayloadLength)) {
        LogManager::GetInstance().WriteLog(TRACE, "SetUnitMail -> MakeMail Err \r\n");
        return 0;
    }
    mail.GetMail(buffer.data(), &block.wLength);
    // For a mail block wOffset carries the tag of the mail, not a place in the buffer.
    block.wOffset = mail.GetTag();
    if (!unit->SetData(&block)) return 0;
    return block.wLength;
}

void CDataMgr::GetTerminalItem(MemMapItem* item) {
    if (item == nullptr) return;
    for (const auto& unit : m_units) {
        if (unit->GetUnitIdWord().Family() != UnitIdWord::kFamilyTerminal) continue;
        // item serves as both question and answer: its nId picks the entry, and the whole item is
        // then overwritten.
        if (auto* terminal = dynamic_cast<TerminalUnit*>(unit.get())) *item = terminal->FindTerminalItem(nullptr, item->nId);
    }
}

// Changes a run of forced values and their masks in the unit's edit copy. The block has two halves
// of the side's I/O size, values first and masks behind. With a half of 4 bytes and one value at
// place 2, the value goes to byte 2 and its mask to byte 6 of an 8-byte block.
bool CDataMgr::SetUnitForceData(int32_t index, DataBlock values, DataBlock masks) {
    CUnitInfo* unit = Unit(index);
    if (unit == nullptr) return false;
    const int32_t side = values.nKind;
    uint16_t inputSize = 0;
    uint16_t outputSize = 0;
    GetUnitIoSize(unit->GetUnitIdWord(), inputSize, outputSize);
    const uint16_t half = side == kUnitInputForce ? inputSize : outputSize;
    const uint32_t place = values.wOffset;
    const uint32_t n = values.wLength;
    // The run has to lie within one half, and both halves within the 1024-byte buffer, so a half
    // may have at most 512 bytes. Null pointers are accepted only for a run of length zero.
    if ((side != kUnitInputForce && side != kUnitOutputForce) || place + n > half || 2u * half > kForceBufferSize ||
        (n > 0 && (values.pData == nullptr || masks.pData == nullptr))) {
        DebugTrace("%s(%d) %u values at %u do not fit a half of %u\r\n", "CDataMgr::SetUnitForceData", __LINE__, n,
                   place, half);
        return false;
    }
    std::array<uint8_t, kForceBufferSize> buffer{};
    DataBlock current(nullptr, kForceBufferSize, side, DataBlock::kModeViewOffset, 0, DataBlock::kSelectorEdit);
    // The present edit is read first, so that bytes outside the run keep their values and masks
    // when the whole block is written back.
    GetUnitData(index, &current);
    if (current.pData != nullptr) std::memcpy(buffer.data(), current.pData, std::min<uint32_t>(current.wLength, kForceBufferSize));
    if (n > 0) {
        std::memcpy(buffer.data() + place, values.pData, n);
        std::memcpy(buffer.data() + half + place, masks.pData, n);
    }
    return SetUnitData(index, DataBlock(buffer.data(), static_cast<uint16_t>(2 * half), side,
                                        DataBlock::kModeViewOffset, half, DataBlock::kSelectorEdit));
}

void CDataMgr::SetDateTime(int64_t dayCount, const TerminalUnit::TimeRecord& time) {
    for (const auto& unit : m_units) {
        if (unit->GetUnitIdWord().Family() != UnitIdWord::kFamilyTerminal) continue;
        if (auto* terminal = dynamic_cast<TerminalUnit*>(unit.get())) {
            terminal->SetDateTime(dayCount, time);
            // Only the first terminal unit gets the time; later ones are not looked at.
            return;
        }
    }
}

void CDataMgr::GetTerminalDateTime(int64_t* dayCount, TerminalUnit::TimeRecord* time) {
    for (const auto& unit : m_units) {
        if (unit->GetUnitIdWord().Family() != UnitIdWord::kFamilyTerminal) continue;
        if (auto* terminal = dynamic_cast<TerminalUnit*>(unit.get())) terminal->GetDateTime(dayCount, time);
    }
}

void CDataMgr::GetUnitForceBlockRaw(int32_t index, DataBlock* block) {
    CUnitInfo* unit = Unit(index);
    // The block's kind picks the side: kUnitInputForce reads the inputs, any other kind the
    // outputs.
    if (unit != nullptr && block != nullptr) unit->GetForceBlockRaw(block, block->nKind == kUnitInputForce);
}

void CDataMgr::GetUnitChangedRange(int32_t index, uint16_t* length, uint16_t* start) {
    CUnitInfo* unit = Unit(index);
    if (unit != nullptr) unit->GetChangedRange(length, start);
}

uint8_t CDataMgr::GetUnitChannelCount(int32_t index) {
    CUnitInfo* unit = Unit(index);
    return unit == nullptr ? 0 : unit->GetChannelCount();
}

uint8_t CDataMgr::IsUnitForced(uint8_t index, uint8_t inputSide) {
    CUnitInfo* unit = Unit(index);
    return unit == nullptr ? 0 : unit->IsForced(inputSide != 0);
}

bool CDataMgr::AreCheckValuesEqual(uint8_t index) {
    CUnitInfo* unit = Unit(index);
    std::array<uint8_t, CUnitInfo::kCheckValueBytes> previous{};
    std::array<uint8_t, CUnitInfo::kCheckValueBytes> current{};
    // False means that equality is not proven: there is no unit, the values could not be read,
    // they have not arrived yet, or they differ.
    if (unit == nullptr ||
        !unit->GetCheckValues(previous.data(), CUnitInfo::kCheckValueBytes, current.data(), CUnitInfo::kCheckValueBytes)) {
        return false;
    }
    // A check value is 16 bits wide: the all-0xFF fill of a new unit means none arrived yet.
    constexpr std::array<uint8_t, 4> kNeverReceived{0xFF, 0xFF, 0xFF, 0xFF};
    // Four FF bytes in a row are needed to count as not received, so a single check value of FFFF
    // between others does not hide a real answer. Both blocks have to pass, since two untouched
    // ones would compare as equal.
    const bool received = std::search(previous.begin(), previous.end(), kNeverReceived.begin(),
                                      kNeverReceived.end()) == previous.end() &&
                          std::search(current.begin(), current.end(), kNeverReceived.begin(),
                                      kNeverReceived.end()) == current.end();
    return received && previous == current;
}

void CDataMgr::ClearUnitBlocks(int32_t which) {
    for (const auto& unit : m_units) {
        if (which == kStoreInputForce) unit->ClearForceInput();
        if (which == kStoreOutputForce) unit->ClearForceOutput();
        if (which == kStoreSettings) unit->ClearSettingsReceived();
    }
}

void CDataMgr::ClearUnitDiagnoses() {
    for (const auto& unit : m_units) unit->ClearDiagnosis();
}

bool CDataMgr::HasReadDiagnoses() {
    // Without a station diagnosis its byte means nothing yet, so this has to be tested before the
    // comparison with 0 below.
    if (m_pImage == nullptr || !m_pImage->HasDiagnosis()) return false;
    // A station byte of 00 says that no unit has a diagnosis to read.
    return m_pImage->Diagnosis() == 0 || std::all_of(m_units.begin(), m_units.end(),
                       [](const auto& unit) { return unit->HasReadDiagnosis(); });
}

void CDataMgr::RequestSequence(int32_t group) {
    if (m_pSequencer) m_pSequencer->RequestSequence(group);
}

// ---- IO-Link device parameters ----

IOLinkMasterUnit* CDataMgr::IolinkMaster(uint8_t index, const char* operation, int line) {
    CUnitInfo* unit = Unit(index);
    if (unit == nullptr) {
        LogNoUnit(operation, line);
        return nullptr;
    }
    // Null has three causes here: no unit, another family, or a unit object of another class. Only
    // the missing unit is logged, under the name and line of the calling method.
    if (unit->GetUnitIdWord().Family() != UnitIdWord::kFamilyIolinkMaster) return nullptr;
    return dynamic_cast<IOLinkMasterUnit*>(unit);
}

bool CDataMgr::SetIolinkdevice(uint8_t unit, uint8_t port, const std::string& name, DatatypeSizeInfo* info,
                               int32_t kind) {
    IOLinkMasterUnit* master = IolinkMaster(unit, "CDataMgr::SetIolinkdevice", __LINE__);
    return master != nullptr && master->SetIolinkdevice(port, name, info, kind);
}

bool CDataMgr::GetIolinkdevice(uint8_t unit, uint8_t port, const std::string& name, DatatypeSizeInfo* info,
                               IolinkDeviceQuery* query, int32_t kind) {
    IOLinkMasterUnit* master = IolinkMaster(unit, "CDataMgr::GetIolinkdevice", __LINE__);
    return master != nullptr && master->GetIolinkdevice(port, name, info, query, kind);
}

bool CDataMgr::SetIoinkDeviceIsduStatus(uint8_t unit, uint8_t port, const std::string& name, uint8_t subindex,
                                        int32_t state, uint8_t errorCode, uint8_t additionalCode) {
    IOLinkMasterUnit* master = IolinkMaster(unit, "CDataMgr::SetIoinkDeviceIsduStatus", __LINE__);
    return master != nullptr && master->SetIsduStatus(port, name, subindex, state, errorCode, additionalCode);
}

bool CDataMgr::SetIolinkPortDevice(uint8_t unit, uint8_t port, const std::string& device) {
    IOLinkMasterUnit* master = IolinkMaster(unit, "CDataMgr::SetIolinkPortDevice", __LINE__);
    return master != nullptr && master->SetPortDevice(port, device);
}

uint64_t CDataMgr::GetIsduChangeCount(uint8_t unit, uint8_t port) {
    IOLinkMasterUnit* master = IolinkMaster(unit, "CDataMgr::GetIsduChangeCount", __LINE__);
    // A missing master gives 0, the same as a count of zero.
    return master == nullptr ? 0 : master->IsduChangeCount(port);
}

bool CDataMgr::GetIsduNamesChangedSince(uint8_t unit, uint8_t port, uint64_t count, std::vector<std::string>& names) {
    IOLinkMasterUnit* master = IolinkMaster(unit, "CDataMgr::GetIsduNamesChangedSince", __LINE__);
    return master != nullptr && master->GetIsduNamesChangedSince(port, count, names);
}

// A record item or array element is registered under its own subindex, with its own value.
bool CDataMgr::FindIsduParameter(uint8_t unit, uint8_t port, const std::string& name, const std::string& subindex,
                                 DatatypeSizeInfo& info, IolinkDeviceQuery& query) {
    // Has to be set before the lookup, which uses it together with the name to tell the items of
    // one record apart.
    info.bySubIndex = IsduRequest::ParseSubindex(subindex);
    if (GetIolinkdevice(unit, port, name, &info, &query, IOLinkMasterUnit::kParameterInfo)) return true;
    DebugTrace("%s(%d) parameter %s subindex %u of port %u is not registered\r\n", "CDataMgr::FindIsduParameter",
               __LINE__, name.c_str(), info.bySubIndex, port);
    return false;
}

size_t CDataMgr::WithdrawIsduReads(uint32_t asker) {
    if (m_pComManager == nullptr) return 0;
    return m_pComManager->WithdrawQueuedReads(asker);
}

// Prepares one ISDU read or write: finds the parameter, stores the request as a mail in the unit,
// and notes that the parameter now waits for its answer. It does not call ComSendMail itself; the
// caller gets the mail length for that step.
bool CDataMgr::SendIsduRequest(uint8_t unit, uint8_t port, const std::string& name, const std::string& subindex,
                               bool read, uint16_t* mailLength) {
    // Cleared first, so every early return leaves a length of 0. It is filled before the request
    // is noted, so a false result from that last step can come with a length above 0.
    if (mailLength != nullptr) *mailLength = 0;
    DatatypeSizeInfo info;
    IolinkDeviceQuery query;
    query.nState = IsduParam::kStatePending;
    // A request for a parameter that is not registered would go out with ISDU index 0: refused.
    if (!FindIsduParameter(unit, port, name, subindex, info, query)) return false;
    // A write takes the value the lookup put into query; a read sends none, hence the null pointer
    // and the length of 0.
    const std::vector<uint8_t> payload = IsduRequest::Make(port, read, info.wIndex, info.bySubIndex,
                                                           read ? nullptr : query.pValue, read ? 0 : query.byLength);
    UnitMailParams params;
    params.pPayload = payload.data();
    params.wPayloadLength = static_cast<uint16_t>(payload.size());
    const uint16_t length = SetUnitMail(unit, kMailIsduRequest, params);
    if (mailLength != nullptr) *mailLength = length;
    if (length == 0) return false;
    IOLinkMasterUnit* master = IolinkMaster(unit, "CDataMgr::SendIsduRequest", __LINE__);
    // Noted only after the mail is stored; otherwise the parameter would wait for a request that
    // was never made. Port, direction, index and subindex are also what FailRefusedIsduRequest
    // uses to find it again when the station refuses.
    return master != nullptr && master->NoteIsduRequest(port, name, info.wIndex, info.bySubIndex, !read);
}

/*
 * Makes the command lines for the station and keeps the queue of those waiting to be sent. The
 * request's code picks a command object from the map, which builds the text from the parameters;
 * the record is then stamped with its number, code, target and asker, and is queued or handed
 * back. TakeNext later takes records from the front. One mutex guards the queue, the making of
 * commands and the list of requests cleared unsent, and the methods ending in Locked expect it to
 * be held already.
 */
#include "comm/serial/CMakeCmdMng.h"

#include "comm/serial/ReservationOrder.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <utility>

#include "comm/serial/commands/CHDiag.h"
#include "comm/serial/commands/CleaLogData.h"
#include "comm/serial/commands/CommandError.h"
#include "comm/serial/commands/DateTime.h"
#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/commands/GetCurrentUnitData.h"
#include "comm/serial/commands/GetLogData.h"
#include "comm/serial/commands/GetManifoldForceInput.h"
#include "comm/serial/commands/GetManifoldForceOutput.h"
#include "comm/serial/commands/GetPrcData.h"
#include "comm/serial/commands/GetReadOnlyDatas.h"
#include "comm/serial/commands/GetSlaveSwitch.h"
#include "comm/serial/commands/GetUnitCheckSum.h"
#include "comm/serial/commands/GetUnitConf.h"
#include "comm/serial/commands/GetUnitForceInput.h"
#include "comm/serial/commands/GetUnitForceOutput.h"
#include "comm/serial/commands/GetVarsion.h"
#include "comm/serial/commands/KeepAlive.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/commands/ManifoldDiag.h"
#include "comm/serial/commands/QspiCloseFile.h"
#include "comm/serial/commands/QspiOpenFile.h"
#include "comm/serial/commands/QspiRemoveFile.h"
#include "comm/serial/commands/QspiWriteDirect.h"
#include "comm/serial/commands/QspiWriteFile.h"
#include "comm/serial/commands/ReadCURegister.h"
#include "comm/serial/commands/ReleaseWriteLock.h"
#include "comm/serial/commands/ResetLatch.h"
#include "comm/serial/commands/SendAnyMail.h"
#include "comm/serial/commands/SetNoWriteData.h"
#include "comm/serial/commands/SetUnitConf.h"
#include "comm/serial/commands/SetUnitForceInput.h"
#include "comm/serial/commands/SetUnitForceoutput.h"
#include "comm/serial/commands/TestLED.h"
#include "comm/serial/commands/UnitDiag.h"
#include "comm/serial/commands/UnitOrder.h"
#include "comm/serial/commands/WriteCURegister.h"

namespace {

bool IsOnTheLine(char c) { return c != '\r' && c != '\n'; }

// Every field of the name whose value of two characters on the same line follows it, with that
// value made "FF"; a shorter value is left as it is.
std::string MaskFieldValues(std::string text, std::string_view field) {
    // Both branches move the search forward, past the new value or by one character, so the same
    // field is not found again: "CNT:0A,CNT:0B" becomes "CNT:FF,CNT:FF".
    for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at)) {
        const size_t value = at + field.size();
        if (value + 2 <= text.size() && IsOnTheLine(text[value]) && IsOnTheLine(text[value + 1])) {
            text.replace(value, 2, "FF");
            at = value + 2;
        } else {
            ++at;
        }
    }
    return text;
}

}  // namespace

template <class Command>
void CMakeCmdMng::AddCommand() {
    // The object is made once and reused for each request of its code. If two classes had the same
    // code, the first one added would stay.
    m_mapCmd.emplace(Command::kCode, std::make_unique<Command>());
}

CMakeCmdMng::CMakeCmdMng() {
    // Out of memory: the commands made so far stay, a request for a later code is refused.
    try {
        AddCommand<KeepAlive>();
        AddCommand<GetSlaveSwitch>();
        AddCommand<GetVarsion>();
        AddCommand<DateTime>();
        AddCommand<CommandError>();
        AddCommand<ManifoldDiag>();
        AddCommand<UnitDiag>();
        AddCommand<CHDiag>();
        AddCommand<ResetLatch>();
        AddCommand<UnitOrder>();
        AddCommand<GetUnitCheckSum>();
        AddCommand<GetUnitConf>();
        AddCommand<SetUnitConf>();
        AddCommand<GetLogData>();
        AddCommand<CleaLogData>();
        AddCommand<GetManifoldForceInput>();
        AddCommand<GetManifoldForceOutput>();
        AddCommand<GetUnitForceInput>();
        AddCommand<GetUnitForceOutput>();
        AddCommand<SetUnitForceInput>();
        AddCommand<SetUnitForceoutput>();
        AddCommand<GetPrcData>();
        AddCommand<GetCurrentUnitData>();
        AddCommand<GetReadOnlyDatas>();
        AddCommand<QspiOpenFile>();
        AddCommand<QspiWriteFile>();
        AddCommand<QspiCloseFile>();
        AddCommand<QspiRemoveFile>();
        AddCommand<ReleaseWriteLock>();
        AddCommand<SetNoWriteData>();
        AddCommand<QspiWriteDirect>();
        AddCommand<SendAnyMail>();
        AddCommand<WriteCURegister>();
        AddCommand<ReadCURegister>();
        AddCommand<TestLED>();
    } catch (const std::bad_alloc&) {
        DebugTrace("NEW ERORR CMakeCmdMng::CMakeCmdMng(%d)\r\n", __LINE__);
    }
}

CMakeCmdMng::~CMakeCmdMng() = default;

// Returns the number after raising it, and 255 is followed by 0, so a number comes round again
// after 256 commands.
uint8_t CMakeCmdMng::NextCnt() { return ++m_byCnt; }

// The first line goes back to the caller in the record and is not queued here; any following lines
// join the back of the queue. On failure the queue is unchanged.
bool CMakeCmdMng::MakeCmd(uint16_t code, const CmdParamMap& params, SendCmdInfo& record) {
    std::lock_guard lock(m_mutex);
    std::vector<SendCmdInfo> following;
    if (!MakeCmdLocked(code, params, record, following)) return false;
    m_deqReserved.insert(m_deqReserved.end(), following.begin(), following.end());
    return true;
}

void CMakeCmdMng::ReserveCmd(SendCmdInfo record, SendQueuePosition position) {
    std::lock_guard lock(m_mutex);
    ReserveCmdLocked(record, position);
}

bool CMakeCmdMng::MakeAndReserveCmd(uint16_t code, const CmdParamMap& params, SendCmdInfo& record,
                                    SendQueuePosition position) {
    // Held over both the making and the queueing, so that no other thread can put a record between
    // the first line and those that follow it.
    std::lock_guard lock(m_mutex);
    std::vector<SendCmdInfo> following;
    if (!MakeCmdLocked(code, params, record, following)) return false;
    const std::optional<size_t> place = ReserveCmdLocked(record, position);
    if (place) {
        // The following lines go directly behind the first: with the first at place 0, two more
        // take places 1 and 2. When the first got no place they are left out as well, yet the
        // result is still true, because it tells only that the command was made.
        m_deqReserved.insert(m_deqReserved.begin() + static_cast<std::ptrdiff_t>(*place + 1), following.begin(),
                             following.end());
    }
    return true;
}

bool CMakeCmdMng::MakeCmdLocked(uint16_t code, const CmdParamMap& params, SendCmdInfo& record,
                                std::vector<SendCmdInfo>& following) {
    LogManager& log = LogManager::GetInstance();
    const auto found = m_mapCmd.find(code);
    // Taken before the code is looked up, so a refused request uses up a number too.
    const uint8_t cnt = NextCnt();
    if (found == m_mapCmd.end()) {
        log.WriteLog(WARN, "コマンド作成時に　該当するコマンドなし\r\n");
        return false;
    }
    CMakeCmd& command = *found->second;
    // The command builds the record anew from its template; who asked stays.
    const uint32_t asker = record.asker;
    const ServedRequests requests = record.requests;
    // Set here as well as at the end, so that the record names its target even when the command
    // cannot be made from the parameters.
    record.target = WriteTarget::Of(code, params);
    if (!command.MakeSets(cnt, params)) {
        // The object serves the next request of this code too, so what the failed attempt left in
        // it must not stay.
        command.CutBackToCmd();
        log.WriteLog(WARN, "コマンド作れなかった!");
        return false;
    }
    if (command.IsMultiLine()) {
        if (!command.MakeLines(following, record)) return false;
        // The station answers a multi-line request once, after its last line: that line awaits
        // the reply, so that the write is answered by its own reply.
        if (!following.empty()) {
            // The last line carries the same number and request ids as the first, so its reply can
            // be traced to whoever asked.
            following.back().byCnt = cnt;
            following.back().wCmdCode = code;
            following.back().nRemainReplies = 1;
            following.back().requests = requests;
        }
    } else if (!command.MakeLine(record)) {
        return false;
    }
    // These come after the line is made, since making it overwrites the record and would wipe
    // them.
    record.target = WriteTarget::Of(code, params);
    record.asker = asker;
    record.requests = requests;
    record.wCmdCode = code;
    record.byCnt = cnt;
    return true;
}

std::optional<size_t> CMakeCmdMng::ReserveCmdLocked(const SendCmdInfo& record, SendQueuePosition position) {
    // Compares the texts without number and checksum, so a request asked twice counts as the same
    // although each has its own number.
    const auto same = [](const SendCmdInfo& queued, const SendCmdInfo& asked) {
        return IsSameCommand(queued.szLine, asked.szLine);
    };
    // A write's own copy carries its CNT: an equal write made later is a write of its own.
    const auto own = [&same](const SendCmdInfo& queued, const SendCmdInfo& resent) {
        return same(queued, resent) && (!resent.target.bWrite || queued.byCnt == resent.byCnt);
    };
    const auto follows = [](const SendCmdInfo& queued) { return queued.bFollowsLine; };
    const std::optional<size_t> place =
        ReservationOrder::Reserve(m_deqReserved, record, position, record.byResendCount > 0, same, own, follows);
    // Only a position outside the three known ones is traced; a record that gets no place for
    // another reason is passed over silently here.
    if (!place && position != SendQueuePosition::Front && position != SendQueuePosition::BehindFront &&
        position != SendQueuePosition::Back) {
        DebugTrace("CMakeCmdMng::ReserveCmd: no queue position %d, not queued\r\n", static_cast<int>(position));
    }
    return place;
}

// The checksum has to be masked along with the number because it covers it: lines that differ only
// in CNT:01 and CNT:02 also have sums one apart.
bool CMakeCmdMng::IsSameCommand(const std::string& line, const std::string& other) {
    const auto normalised = [](const std::string& text) { return MaskFieldValues(MaskFieldValues(text, "CNT:"), "SUM:"); };
    return normalised(line) == normalised(other);
}

// With nothing queued the caller gets a freshly initialised record, not an error, and has to
// recognise it.
SendCmdInfo CMakeCmdMng::TakeNext() {
    std::lock_guard lock(m_mutex);
    SendCmdInfo record;
    record.Init();
    if (!m_deqReserved.empty()) {
        record = m_deqReserved.front();
        m_deqReserved.pop_front();
    }
    return record;
}

// Removes the asker's reads that have not been written yet and returns how many went. Writes,
// resends and following lines stay, and requests of the program itself are never withdrawn.
size_t CMakeCmdMng::WithdrawReads(uint32_t asker) {
    if (asker == RequestAsker::kProgram) return 0;
    std::lock_guard lock(m_mutex);
    return std::erase_if(m_deqReserved, [asker](const SendCmdInfo& record) {
        return record.asker == asker && record.byResendCount == 0 && !record.bFollowsLine &&
               !record.target.bWrite;
    });
}

std::optional<SendCmdInfo> CMakeCmdMng::WithdrawResend(uint8_t cnt, uint16_t code) {
    std::lock_guard lock(m_mutex);
    const auto resend = std::find_if(m_deqReserved.begin(), m_deqReserved.end(), [&](const SendCmdInfo& queued) {
        // The number alone would not do, since it repeats after 256 commands; the code must match
        // as well.
        return queued.byResendCount > 0 && queued.byCnt == cnt && queued.wCmdCode == code;
    });
    if (resend == m_deqReserved.end()) return std::nullopt;
    // Copied first, because erasing the record makes the iterator invalid.
    const SendCmdInfo withdrawn = *resend;
    m_deqReserved.erase(resend);
    return withdrawn;
}

size_t CMakeCmdMng::GetReservedCount() {
    std::lock_guard lock(m_mutex);
    return m_deqReserved.size();
}

namespace {

// A resend was written before, and a following line leaves only behind its first.
bool IsUnsentFirstLine(const SendCmdInfo& record) { return record.byResendCount == 0 && !record.bFollowsLine; }

}  // namespace

// Following lines must not count: the last of them carries the request ids too, and would make a
// request look unsent after its first line had gone out.
bool CMakeCmdMng::IsUnsent(uint32_t request) {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_deqReserved.begin(), m_deqReserved.end(), [request](const SendCmdInfo& record) {
        return IsUnsentFirstLine(record) && record.requests.Contains(request);
    });
}

// Empties the queue but keeps the ids of requests that had not started, so that they can still be
// reported. The ids add up over several calls until TakeClearedUnsent fetches them; dropped
// resends are not listed, as they were written before.
void CMakeCmdMng::ClearQueues() {
    std::lock_guard lock(m_mutex);
    for (const SendCmdInfo& record : m_deqReserved)
        if (IsUnsentFirstLine(record))
            m_clearedUnsent.insert(m_clearedUnsent.end(), record.requests.begin(), record.requests.end());
    m_deqReserved.clear();
}

std::vector<uint32_t> CMakeCmdMng::TakeClearedUnsent() {
    std::lock_guard lock(m_mutex);
    // Hands the list over and leaves an empty one, so each id is reported once.
    return std::exchange(m_clearedUnsent, {});
}

bool CMakeCmdMng::SelfTest() { return true; }

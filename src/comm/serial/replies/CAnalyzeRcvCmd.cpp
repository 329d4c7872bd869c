/*
 * Drains the queue of received lines and matches them to the commands they answer. AnalyzeLines
 * takes a line through CCmdCheck, finds the sent command by CNT and code, and passes the rows to
 * SaveData. From there a single reply is classified and, where its kind needs it, handed to the
 * transport, while a part goes through the part store until the last one hands over the whole. The
 * rows sit in one shared table and the matched requests in m_answered, so lines are handled one at
 * a time and in that order of steps. Queue, sent list and part store have to be set first.
 */
#include "comm/serial/replies/CAnalyzeRcvCmd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "comm/serial/replies/CAnalyzeCmd.h"
#include "comm/serial/trace/CmdTransFile.h"
#include "comm/serial/commands/WriteLockSetting.h"
#include "comm/serial/ComErrInfo.h"
#include "comm/serial/trace/CommCounter.h"
#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/replies/StrToNumStrict.h"
#include "platform/Clock.h"

namespace {

constexpr uint16_t kCodeCommandError = 0x0200;
constexpr uint16_t kCodeDateTime = 0x0100;
constexpr uint16_t kCodeSetUnitConf = 0x3110;
constexpr uint16_t kCodeGetLogData = 0x4000;
constexpr uint16_t kCodeSetForceInput = 0x5121;
constexpr uint16_t kCodeSetForceOutput = 0x5122;
constexpr uint16_t kCodeManifoldForceInput = 0x5001;
constexpr uint16_t kCodeManifoldForceOutput = 0x5002;
constexpr uint16_t kCodeTestLed = 0xF113;
constexpr uint16_t kCodeSendMail = 0xE210;
constexpr uint16_t kCodeProcessData = 0x6000;

// PART counts down to 0 while PALL stays the same: a reply in three parts arrives as PART 2, 1, 0
// with PALL 3, which gives first, middle and last.
enum PartPosition { kFirstPart = 0, kMiddlePart = 1, kLastPart = 2, kNoPart = -1 };

// A failed part names the command by its CMD text as received; parts carry no unit.
void RecordPartError(const MemValSet* sets, uint8_t kind) {
    LogManager::GetInstance().SetComError(sets[0].szValue, ComErrInfo::kNoUnit, kind);
}

constexpr uint16_t kCodeClearLog = 0x4100;
constexpr uint16_t kCodeResetLatch = 0x1100;

// A write the hub holds unconfirmed until its own answer comes.
bool IsAnsweredWrite(uint16_t code) {
    // An accepted reply to these codes can classify as eREPLY_DONE, a kind that otherwise hands
    // nothing over; SaveSingleCmd asks here to make the exception.
    return code == kCodeSetUnitConf || code == kCodeSetForceInput || code == kCodeSetForceOutput ||
           code == kCodeDateTime || code == kCodeClearLog || code == kCodeResetLatch;
}

bool ValueIs(const MemValSet& set, const char* text) {
    return std::strcmp(set.szValue, text) == 0;
}

}  // namespace

// The transport and the command maker are not required; the methods that use them test them for
// null themselves.
bool CAnalyzeRcvCmd::Ready() const {
    return m_pRcvQueue != nullptr && m_pSentList != nullptr && m_pPartStore != nullptr;
}

// A bad line does not stop the pass. Each line overwrites the result, so a failure followed by a
// good line returns true.
bool CAnalyzeRcvCmd::AnalyzeLines() {
    if (!Ready()) {
        DebugTrace("CAnalyzeRcvCmd::AnalyzeLines(%d)\r\n", __LINE__);
        return false;
    }
    ClearRowsInUse();
    bool result = true;
    while (m_pRcvQueue->GetCount() >= 1) {
        // A copy, because the entry leaves the queue before the checks. A line that fails them is
        // therefore not read again and the loop still ends.
        const std::string line = m_pRcvQueue->Front();
        TraceReceivedLine(line);
        m_pRcvQueue->PopFront();

        int count = 0;
        const bool passed = CCmdCheck::CheckCommon(line.c_str(), m_replyTable, count);
        // Rows are not cleared between the lines of one pass, so the highest count is kept: a line
        // of 9 sets followed by one of 5 leaves 9 rows to clear at the next call.
        m_rowsInUse = std::max(m_rowsInUse, count);
        if (!passed) {
            DebugTrace("共通のコマンド違反\r\n");
            result = false;
            continue;
        }
        char sentLine[kSentLineSize];
        const bool found = FindSentCmd(sentLine, kSentLineSize, m_replyTable, count);
        const bool checked = m_cmdCheck.CheckCmd(m_replyTable, count, found, sentLine);
        // The analyser may have added sets, such as INDEX and SUBINDEX for a unit mail, so the
        // mark is raised again, and before the result is looked at.
        m_rowsInUse = std::max(m_rowsInUse, count);
        if (!checked) {
            DebugTrace("CheckCmd Error \r\n");
            result = false;
            continue;
        }
        result = SaveData(m_replyTable, count);
    }
    return result;
}

void CAnalyzeRcvCmd::ClearRowsInUse() {
    for (int i = 0; i < m_rowsInUse; ++i) m_replyTable[i].Clear();
    m_rowsInUse = 0;
}

void CAnalyzeRcvCmd::TraceReceivedLine(const std::string& line) {
    CmdTransFile& rows = CmdTransFile::GetInstance();
    const bool traced = IsDebugTraceOn();
    // Masking builds a new string, so it is skipped when neither output would take it.
    if (!traced && !rows.IsRecording()) return;
    const std::string tracedLine = WriteLockSetting::MaskIn(line);
    if (traced) {
        DebugTrace("******************************\r\n");
        DebugTrace("%s\r\n", tracedLine.c_str());
        DebugTrace("******************************\r\n");
    }
    // The line is passed as an argument, so a percent sign in it is not read as a format.
    rows.WriteReceiveRow("%s", tracedLine.c_str());
}

// Looks in the sent list first, then among the resends booked with the command maker. When neither
// has the command, the buffer is left empty and the caller still runs CheckCmd, with found set to
// false.
bool CAnalyzeRcvCmd::FindSentCmd(char* sentLine, uint16_t size, const MemValSet* sets, int count) {
    if (sentLine == nullptr || size == 0 || m_pSentList == nullptr) return false;
    const SendCmdInfo key = KeyOf(sets, count);
    std::memset(sentLine, 0, size);
    // Reset before the search, so that a line without a match cannot hand over the requests of the
    // line before it.
    m_answered = {};
    if (m_pSentList->AwaitsReply(key)) {
        m_answered = m_pSentList->CopyLine(sentLine, size, key);
        return true;
    }
    // The reply came after the time-out booked the request again: it answers the request, and the
    // station must not take the line a second time.
    const std::optional<SendCmdInfo> resend =
        m_pCmdMaker != nullptr ? m_pCmdMaker->WithdrawResend(key.byCnt, key.wCmdCode) : std::nullopt;
    if (!resend) {
        DebugTrace("受信したけど送信済みリストの中に同じコマンドがない　\n");
        return false;
    }
    DebugTrace("再送予約の前に応答が来たので再送しない\r\n");
    // At most size - 1 characters are copied, 2048 for the buffer of AnalyzeLines, and the memset
    // above supplies the closing zero.
    const size_t length = std::min(std::strlen(resend->szLine), static_cast<size_t>(size) - 1);
    std::memcpy(sentLine, resend->szLine, length);
    m_answered = resend->requests;
    return true;
}

// True means that the sent list was updated for this reply. After a failed single reply the send
// tick is restarted; after a failed part it is not touched here.
bool CAnalyzeRcvCmd::SaveData(const MemValSet* sets, int count) {
    if (m_pSentList == nullptr) return false;
    SendCmdInfo key = KeyOf(sets, count);
    if (IsSomeCmd(sets, count)) {
        DebugTrace("複数コマンドであることが分かった\n");
        if (!SaveSomeCmd(sets, count, key)) {
            DebugTrace("データ更新できなかった\n");
            return false;
        }
        // A reply in parts is one reply: it counts once, when its last part is in.
        if (key.nRemainReplies == 0) CommCounter::GetInstance().CountReceive();
        UpdateSentList(key);
        return true;
    }
    if (!SaveSingleCmd(sets, count)) {
        // The command stays listed and is sent again a full time-out from now.
        key.dwSendTick = platform::Clock::TickCount();
        m_pSentList->SetSendTick(key);
        return false;
    }
    CommCounter::GetInstance().CountReceive();
    UpdateSentList(key);
    return true;
}

// A missing PART or PALL reads as -1 and makes the reply a single one. PALL 1 with PART 0 is
// already the whole reply, so it needs no part store.
bool CAnalyzeRcvCmd::IsSomeCmd(const MemValSet* sets, int count) {
    const int32_t part = CAnalyzeCmd::LastHexValue(sets, count, "PART");
    const int32_t pall = CAnalyzeCmd::LastHexValue(sets, count, "PALL");
    if (part == -1 || pall == -1) return false;
    return !(pall == 1 && part == 0);
}

// The order of the tests matters for PALL 1 with PART 0, which meets both the first and the last
// condition and comes out as first; IsSomeCmd sorts that case out beforehand. PART 3 with PALL 3
// fits none of them and gives kNoPart.
int CAnalyzeRcvCmd::GetPositionCmd(int32_t part, int32_t pall) {
    if (part + 1 == pall) return kFirstPart;
    if (part == 0) return kLastPart;
    if (part < pall) return kMiddlePart;
    return kNoPart;
}

// Codes with a fixed outcome are settled first, then RES decides, and the presence of data settles
// the rest. A date-time or test-LED reply thus counts as done although its declaration includes
// DATA.
REPLYKIND_ENUM CAnalyzeRcvCmd::ClassifyReply(const MemValSet* sets, int count) {
    const uint16_t code = CodeOf(sets, count);
    const int res = FindMember(sets, count, "RES");
    // A station with inputs and no outputs sends its process data as DATA2 alone.
    const bool hasData = FindMember(sets, count, "DATA") >= 0 || FindMember(sets, count, "DATA2") >= 0;
    if (code == kCodeCommandError) return eREPLY_ERRREPORT;
    if (code == kCodeGetLogData) return res >= 0 && ValueIs(sets[res], "NG") ? eREPLY_NG : eREPLY_DATA;
    if (code == kCodeDateTime || code == kCodeTestLed) return eREPLY_DONE;
    // Units without process bytes are answered with neither image; the hub still learns the
    // process data are current.
    if (code == kCodeProcessData) return eREPLY_DATA;
    // Row 0 holds the value CheckCmd looked the analyser up by, the command code, so RES can only
    // stand in a later row.
    if (res > 0) {
        if (ValueIs(sets[res], "NEXT")) return eREPLY_NEXT;
        if (ValueIs(sets[res], "NG")) {
            // A write's or a unit mail's refusal is its answer: the window waiting on it learns so
            // from the hub, and the same request sent again would only be refused again.
            const bool refusable = code == kCodeSetUnitConf || code == kCodeSetForceInput ||
                                   code == kCodeSetForceOutput || code == kCodeSendMail || code == kCodeResetLatch;
            return refusable ? eREPLY_REFUSED : eREPLY_NG;
        }
        // An OK that comes with DATA or DATA2 falls through to the last line and counts as data.
        if (ValueIs(sets[res], "OK") && !hasData) {
            const bool manifold = code == kCodeManifoldForceInput || code == kCodeManifoldForceOutput;
            // The hub counts a unit's mail answers, those without a reply mail too.
            return manifold || code == kCodeSendMail ? eREPLY_DATA : eREPLY_DONE;
        }
    }
    // A reply with neither RES nor data, such as the one to kCodeClearLog, merely confirms the
    // command.
    if (res < 0 && !hasData) return eREPLY_DONE;
    return eREPLY_DATA;
}

// The result tells SaveData whether the command is finished: true counts it down, false leaves it
// listed to be sent again. That is why eREPLY_REFUSED returns true although RES was NG.
bool CAnalyzeRcvCmd::SaveSingleCmd(const MemValSet* sets, int count) {
    const auto record = [&](uint8_t kind, uint8_t flag) {
        // Without a UNIT member the -1 becomes 0xFF here.
        const auto unit = static_cast<uint8_t>(GetHexValue(sets, count, "UNIT"));
        LogManager::GetInstance().m_comErr.Set(CodeOf(sets, count), unit, kind, flag);
    };
    switch (ClassifyReply(sets, count)) {
    case eREPLY_DONE:
        DebugTrace("RES:OKだったので、コマンドの受信処理はする\r\n");
        // The hub holds a write unconfirmed until its own answer comes; it stores nothing of it.
        if (IsAnsweredWrite(CodeOf(sets, count)) && m_pTransport != nullptr)
            m_pTransport->HandOverRequestReply(m_answered, sets, count);
        return true;
    // NEXT records no error; returning false is what gets the same command sent again after its
    // time-out.
    case eREPLY_NEXT:
        return false;
    case eREPLY_DATA: {
        const bool handedOver = m_pTransport != nullptr && m_pTransport->HandOverRequestReply(m_answered, sets, count);
        if (handedOver) {
            DebugTrace("データの処理が必要なコマンドを受信した\r\n");
        } else {
            DebugTrace("データの処理が必要なコマンドを受信したと思ったけど、保存できなかった\r\n");
            record(ComErrInfo::kRefusedByHub, 0);
        }
        return handedOver;
    }
    case eREPLY_ERRREPORT:
        record(ComErrInfo::kResultNg, 1);
        DebugTrace("CMD:0x0200 RECEIVE -> ERROR CODE = %X\r\n",
                   static_cast<unsigned>(GetHexValue(sets, count, "DATA")));
        return false;
    case eREPLY_NG:
        record(ComErrInfo::kResultNg, 0);
        DebugTrace("RES:NGだったので受信処理しない。タイムアウトするので、再送させる  CMD = %X\r\n",
                   static_cast<unsigned>(CodeOf(sets, count)));
        return false;
    case eREPLY_REFUSED:
        record(ComErrInfo::kResultNg, 0);
        DebugTrace("RES:NGで拒否された 再送せずデータ管理に知らせる CMD = %X\r\n",
                   static_cast<unsigned>(CodeOf(sets, count)));
        // When the hub does not take the refusal, a second error is recorded, yet the command
        // still ends here.
        if (m_pTransport == nullptr || !m_pTransport->HandOverRequestReply(m_answered, sets, count))
            record(ComErrInfo::kRefusedByHub, 0);
        return true;
    }
    record(ComErrInfo::kRefusedByHub, 0);
    return false;
}

// The key's remaining count changes meaning on the way: it holds PALL while the part is stored,
// then PART once that worked. For PART 2 of PALL 3 it is 3 at StartParts and 2 when UpdateSentList
// compares it.
bool CAnalyzeRcvCmd::SaveSomeCmd(const MemValSet* sets, int count, SendCmdInfo& key) {
    const int32_t part = GetHexValue(sets, count, "PART");
    key.dwTimeoutMs = kPartTimeoutMs;
    key.nRemainReplies = GetHexValue(sets, count, "PALL");
    const int position = GetPositionCmd(part, key.nRemainReplies);
    // Leaves before anything is stored; the parts collected so far stay in the store.
    if (ClassifyReply(sets, count) == eREPLY_NG) return false;
    bool saved = false;
    switch (position) {
    case kFirstPart: saved = SaveFirstPart(sets, count, key); break;
    case kMiddlePart: saved = SaveMiddlePart(sets, count, key); break;
    case kLastPart: saved = SaveLastPart(sets, count, key); break;
    default:
        DebugTrace("どのコマンドでもない\r\n");
        return false;
    }
    if (saved) {
        key.nRemainReplies = GetHexValue(sets, count, "PART");
        return true;
    }
    RecordPartError(sets, ComErrInfo::kMultiPart);
    // SaveFirstPart refuses to start while parts are held for the code, so a collection left
    // behind here would block the reply to the resend.
    m_pPartStore->Clear(CodeOf(sets, count));
    return false;
}

bool CAnalyzeRcvCmd::SaveFirstPart(const MemValSet* sets, int count, SendCmdInfo& key) {
    DebugTrace("先頭のコマンド\r\n");
    const uint16_t code = CodeOf(sets, count);
    // Parts already held for this code belong to an unfinished reply, so a new first part is not
    // mixed with them. SaveSomeCmd then clears the store.
    if (m_pPartStore->GetCount(code) != 0) {
        DebugTrace("PARTが違ったのでデータ更新しない\r\n");
        RecordPartError(sets, ComErrInfo::kMultiPart);
        return false;
    }
    m_pSentList->StartParts(key);
    m_pPartStore->Begin(code, static_cast<uint16_t>(GetHexValue(sets, count, "PALL")));
    DebugTrace("先頭のコマンド\r\n");
    if (m_pPartStore->StorePart(sets, count) >= 1) return true;
    RecordPartError(sets, ComErrInfo::kNoAnalyser);
    return false;
}

bool CAnalyzeRcvCmd::SaveMiddlePart(const MemValSet* sets, int count, SendCmdInfo& /*key*/) {
    DebugTrace("中間のコマンド\r\n");
    const auto part = static_cast<uint16_t>(GetHexValue(sets, count, "PART"));
    const auto pall = static_cast<uint16_t>(GetHexValue(sets, count, "PALL"));
    // Tested before StorePart, so a part that does not fit is not added to the collection.
    if (!m_pPartStore->CheckPart(CodeOf(sets, count), part, pall)) {
        RecordPartError(sets, ComErrInfo::kMultiPart);
        return false;
    }
    if (m_pPartStore->StorePart(sets, count) >= 1) return true;
    RecordPartError(sets, ComErrInfo::kNoAnalyser);
    return false;
}

// Only here do the collected parts leave the store as one reply, so this part has to be stored
// before HandOver.
bool CAnalyzeRcvCmd::SaveLastPart(const MemValSet* sets, int count, SendCmdInfo& /*key*/) {
    DebugTrace("末尾のコマンド\r\n");
    const uint16_t code = CodeOf(sets, count);
    const auto part = static_cast<uint16_t>(GetHexValue(sets, count, "PART"));
    const auto pall = static_cast<uint16_t>(GetHexValue(sets, count, "PALL"));
    if (!m_pPartStore->CheckPart(code, part, pall)) {
        RecordPartError(sets, ComErrInfo::kMultiPart);
        return false;
    }
    if (m_pPartStore->StorePart(sets, count) < 1) {
        RecordPartError(sets, ComErrInfo::kNoAnalyser);
        return false;
    }
    const bool handedOver = m_pPartStore->HandOver(code);
    // Set before the hand-over result is tested, so the state returns to idle on failure too.
    LogManager::GetInstance().m_transferState = LogManager::kTransferIdle;
    if (!handedOver) {
        RecordPartError(sets, ComErrInfo::kRefusedByHub);
        return false;
    }
    return true;
}

// Runs once the reply has been dealt with. A remaining count that differs from the key's is only
// traced. The new send tick lets the time-out for the next part start now.
void CAnalyzeRcvCmd::UpdateSentList(SendCmdInfo& key) {
    const int remaining = m_pSentList->DecrementRemaining(key);
    if (remaining != key.nRemainReplies) DebugTrace("リストの受信処理が早すぎた？　\n");
    key.dwSendTick = platform::Clock::TickCount();
    m_pSentList->SetSendTick(key);
    DebugTrace("受信の処理ができたので、送信済みリストの更新を終了\n");
}

int CAnalyzeRcvCmd::ClearPartStore(uint16_t code) {
    return m_pPartStore != nullptr ? m_pPartStore->Clear(code) : -1;
}

// Names are compared whole, so DATA does not find DATA2. Of several rows with the same name the
// first wins, and a null table gives -1.
int CAnalyzeRcvCmd::FindMember(const MemValSet* sets, int count, std::string_view member) {
    for (int i = 0; sets != nullptr && i < count && i < CCmdCheck::kMaxSets; ++i) {
        if (member == sets[i].szMember) return i;
    }
    return -1;
}

int32_t CAnalyzeRcvCmd::GetHexValue(const MemValSet* sets, int count, std::string_view member) {
    const int index = FindMember(sets, count, member);
    return index >= 0 ? StrToNumStrict(sets[index].szValue, true) : -1;
}

// A missing or unreadable CMD turns from -1 into 0xFFFF, which matches none of the codes above.
uint16_t CAnalyzeRcvCmd::CodeOf(const MemValSet* sets, int count) {
    return static_cast<uint16_t>(GetHexValue(sets, count, "CMD"));
}

SendCmdInfo CAnalyzeRcvCmd::KeyOf(const MemValSet* sets, int count) {
    SendCmdInfo key;
    key.byCnt = static_cast<uint8_t>(GetHexValue(sets, count, "CNT"));
    key.wCmdCode = CodeOf(sets, count);
    return key;
}

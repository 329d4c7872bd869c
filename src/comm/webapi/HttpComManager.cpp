#include "comm/webapi/HttpComManager.h"

#include <utility>

#include "comm/serial/trace/CommCounter.h"
#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/webapi/CmdInfo_CleaLogData.h"
#include "comm/webapi/RequestReplyHub.h"
#include "comm/webapi/CmdInfo_GetCHDiag.h"
#include "comm/webapi/CmdInfo_GetCurrentUnitData.h"
#include "comm/webapi/CmdInfo_GetForceEnableInputUnit.h"
#include "comm/webapi/CmdInfo_GetForceEnableOutputUnit.h"
#include "comm/webapi/CmdInfo_GetLogData.h"
#include "comm/webapi/CmdInfo_GetManifoldDiag.h"
#include "comm/webapi/CmdInfo_GetPrcData.h"
#include "comm/webapi/CmdInfo_GetReadOnlyData.h"
#include "comm/webapi/CmdInfo_GetSlaveSwich.h"
#include "comm/webapi/CmdInfo_GetUnitCheckSum.h"
#include "comm/webapi/CmdInfo_GetUnitConf.h"
#include "comm/webapi/CmdInfo_GetUnitDiag.h"
#include "comm/webapi/CmdInfo_GetUnitForceInput.h"
#include "comm/webapi/CmdInfo_GetUnitForceOutput.h"
#include "comm/webapi/CmdInfo_GetUnitOrder.h"
#include "comm/webapi/CmdInfo_GetVarsion.h"
#include "comm/webapi/CmdInfo_KeepAlive.h"
#include "comm/webapi/CmdInfo_ResetLatch.h"
#include "comm/webapi/CmdInfo_SendAnyMail.h"
#include "comm/webapi/CmdInfo_SetDateTime.h"
#include "comm/webapi/CmdInfo_SetUnitConf.h"
#include "comm/webapi/CmdInfo_SetUnitForceInput.h"
#include "comm/webapi/CmdInfo_SetUnitForceOutput.h"
#include "comm/webapi/HttpTraceMask.h"
#include "platform/Clock.h"

namespace {

template <typename T>
void AddCommand(CommandTable& table, uint16_t code) {
    table.emplace(code, std::make_unique<T>(code));
}

CommandTable MakeCommands() {
    CommandTable table;
    AddCommand<CmdInfo_KeepAlive>(table, 0x0000);
    AddCommand<CmdInfo_GetSlaveSwich>(table, 0x0004);
    AddCommand<CmdInfo_GetVarsion>(table, 0x0010);
    AddCommand<CmdInfo_SetDateTime>(table, 0x0100);
    AddCommand<CmdInfo_GetManifoldDiag>(table, 0x1000);
    AddCommand<CmdInfo_GetUnitDiag>(table, 0x1010);
    AddCommand<CmdInfo_GetCHDiag>(table, 0x1020);
    AddCommand<CmdInfo_ResetLatch>(table, 0x1100);
    AddCommand<CmdInfo_GetUnitOrder>(table, 0x2000);
    AddCommand<CmdInfo_GetUnitCheckSum>(table, 0x3000);
    AddCommand<CmdInfo_GetUnitConf>(table, 0x3010);
    AddCommand<CmdInfo_SetUnitConf>(table, 0x3110);
    AddCommand<CmdInfo_GetLogData>(table, 0x4000);
    AddCommand<CmdInfo_CleaLogData>(table, 0x4100);
    AddCommand<CmdInfo_GetUnitForceInput>(table, 0x5021);
    AddCommand<CmdInfo_GetUnitForceOutput>(table, 0x5022);
    AddCommand<CmdInfo_SetUnitForceInput>(table, 0x5121);
    AddCommand<CmdInfo_SetUnitForceOutput>(table, 0x5122);
    AddCommand<CmdInfo_GetForceEnableInputUnit>(table, 0x5201);
    AddCommand<CmdInfo_GetForceEnableOutputUnit>(table, 0x5202);
    AddCommand<CmdInfo_GetPrcData>(table, 0x6000);
    AddCommand<CmdInfo_GetCurrentUnitData>(table, 0x6010);
    AddCommand<CmdInfo_GetReadOnlyData>(table, 0x7010);
    AddCommand<CmdInfo_SendAnyMail>(table, 0xE210);
    return table;
}

}  // namespace

HttpComManager::HttpComManager(platform::HttpTransport& transport, HttpClient::NonceSource nonceSource)
    : m_commands(MakeCommands()), m_client(transport, std::move(nonceSource)), m_receiver(m_commands) {
    m_maker.Wire(m_commands, m_sendQueue);
    m_watch.Wire(m_sentList, m_failedList, m_maker);
}

void HttpComManager::SetAddress(const std::string& address) {
    // The worker reads the address when it queues a challenged request again.
    std::lock_guard lock(m_linkMutex);
    m_maker.SetAddress(address);
}

void HttpComManager::SetUserAndPassword(const std::string& user, const std::string& password) {
    std::lock_guard lock(m_credentialsMutex);
    m_user = user;
    m_password = password;
}

bool HttpComManager::ReserveSend(uint16_t code, const CmdParamMap& params, SendQueuePosition position,
                                 uint32_t asker, uint32_t request) {
    if (code == kCommandErrorReport) return true;  // nothing is sent, so no reply is expected
    if (!m_maker.Reserve(code, params, position, asker, request)) return false;
    CommCounter::GetInstance().CountSend();
    m_workQueued.Signal();
    return true;
}

size_t HttpComManager::WithdrawQueuedReads(uint32_t asker) {
    return m_sendQueue.WithdrawReads(asker);
}

bool HttpComManager::SendNext() {
    if (m_sentList.GetCount() != m_receivedList.GetCount()) return true;
    // Read before the request is taken: a Close between taking it and sending it must count as
    // the user's disconnect, not as a failed send.
    const unsigned link = CurrentLink();
    const HttpRequestRecord request = m_sendQueue.PopFront();
    if (request.url.empty()) return true;

    std::string path;
    if (!m_client.CrackUrl(request.url, path)) {
        DebugTrace("URL送信できず\r\n");
        DebugTrace("%s\r\n", request.url.c_str());
        DebugTrace("%s\r\n", path.c_str());
        return false;
    }
    std::string headers;
    std::string body;
    if (request.method == "POST" && !HttpClient::SetPostBody(request.text, headers, body)) {
        DebugTrace("送信できる大きさを超えた\r\n");
        return false;
    }
    // The header text is traced before the Authorization line joins it, so that no credential
    // reaches the trace.
    DebugTrace("Send-------------\r\n");
    DebugTrace("%s\r\n", headers.c_str());
    DebugTrace("%s\r\n", path.c_str());
    if (IsDebugTraceOn()) DebugTrace("%s\r\n", HttpTraceMask::MaskBody(body).c_str());
    DebugTrace("-------------End\r\n");
    {
        std::lock_guard lock(m_credentialsMutex);
        if (!m_user.empty() && !m_password.empty()) headers += m_client.MakeAuthorization(m_user, m_password, request.method);
    }

    const uint32_t sendTick = platform::Clock::TickCount();
    const bool sent = m_client.SendRequest(request.method, path, headers, body, ExchangeLimits(request));
    std::lock_guard lock(m_linkMutex);
    if (link != m_link) {
        // The reply of a closed link must not be read as the next link's, nor its failure told.
        DebugTrace("切断で中断した\r\n");
        m_client.DropReply();
        return true;
    }
    if (!sent) {
        NoteFailedExchange();
        return false;
    }
    FileSent(request, path, sendTick);
    return true;
}

void HttpComManager::FileSent(const HttpRequestRecord& request, const std::string& path, uint32_t sendTick) {
    m_linkUp = true;
    LogManager& log = LogManager::GetInstance();
    log.m_sendFailed = 0;
    log.m_linkLost = 0;
    log.m_connectRefused = 0;
    log.m_webFailure = platform::HttpFailure::None;
    // As after a send that returns with the reply's headers, the time-out for the analysis runs
    // from the end of the exchange.
    HttpRequestRecord sent;
    sent.url = path;
    sent.text = request.text;
    sent.method = request.method;
    sent.timeoutMs = request.timeoutMs;
    sent.target = request.target;
    sent.resends = request.resends;
    sent.requests = request.requests;
    sent.sendTick = platform::Clock::TickCount();
    sent.lateReply = static_cast<uint32_t>(sent.sendTick - sendTick) > request.timeoutMs;
    if (sent.lateReply) DebugTrace("応答が時間切れの後に来た\r\n");
    m_sentList.Add(sent, SendQueuePosition::Back);
    m_exchangeLink = m_link;
}

HttpClient::Limits HttpComManager::ExchangeLimits(const HttpRequestRecord& request) {
    // The connect gets the command's own time-out; a reply may come later than it and is still
    // taken, until the no-response limit has run out as well.
    const long timeoutMs = static_cast<long>(request.timeoutMs);
    return {.exchangeMs = timeoutMs + static_cast<long>(kUnreadableLimitMs), .connectMs = timeoutMs};
}

void HttpComManager::NoteFailedExchange() {
    LogManager& log = LogManager::GetInstance();
    const platform::HttpFailure failure = m_client.LastFailure();
    const bool refused = failure == platform::HttpFailure::Refused;
    // A station that refuses or drops the connection after it has answered is gone, not silent.
    if ((refused || failure == platform::HttpFailure::ConnectionLost) && m_linkUp) {
        log.m_linkLost = 1;
        DebugTrace("接続が切れた\r\n");
    } else if (refused) {
        log.m_connectRefused = 1;
        DebugTrace("接続を拒否された\r\n");
    } else if (failure == platform::HttpFailure::TimedOut) {
        DebugTrace("応答が無いまま時間切れ\r\n");
    } else if (failure == platform::HttpFailure::TooLarge) {
        DebugTrace("応答が大きすぎて読まなかった\r\n");
    }
    log.m_webFailure = failure;
    log.m_sendFailed = 1;
    DebugTrace("送信失敗\r\n");
}

bool HttpComManager::Receive() {
    if (m_sentList.GetCount() <= m_receivedList.GetCount()) {
        // Every exchange is complete: an idle link waits here for queued work instead of spinning.
        if (m_sendQueue.GetCount() == 0) m_workQueued.Wait(m_idleWaitMs);
        return true;
    }
    std::lock_guard lock(m_linkMutex);
    // Close has cleared the exchange and dropped its reply.
    if (m_exchangeLink != m_link) return true;
    HttpRequestRecord reply;
    m_client.ReadReply(reply.url, reply.text);
    if (m_client.HasChallenge()) {
        // A stale nonce with the password right: the request goes again with the new nonce,
        // without asking the user. Refused once more, it is a real refusal.
        const bool answerStale = m_client.HasStaleChallenge() && !m_resentAfterStale && HasCredentials();
        DebugTrace("再送===========\r\n");
        m_maker.Requeue(m_sentList.TakeBack());
        DebugTrace("再送===========End\r\n");
        TraceListCounts();
        m_resentAfterStale = answerStale;
        if (answerStale) DebugTrace("nonceの期限切れ 新しいnonceで再送\r\n");
        return answerStale;
    }
    m_resentAfterStale = false;
    m_receivedList.Add(reply, SendQueuePosition::Back);
    TraceListCounts();
    return true;
}

bool HttpComManager::AnalyzeReceived() {
    if (m_receivedList.GetCount() == 0) return false;
    // The worker looks at the lists again once replies have left them; an idle tick wakes nobody.
    m_workQueued.Signal();
    while (m_receivedList.GetCount() > 0) {
        DebugTrace("Analyze=============\r\n");
        const HttpRequestRecord reply = m_receivedList.PopFront();
        const HttpRequestRecord request = m_sentList.PopFront();
        bool handedOver = false;
        if (IsOvertaken(request)) {
            DebugTrace("遅れた応答は新しい要求に追い越された 破棄した\r\n");
            // The newer copy's answer answers what this one was asked for.
            m_sentList.PassRequestsOn(request);
        } else {
            handedOver = HandOver(reply, request);
            if (!handedOver) FileFailed(request);
        }
        NoteReplyRead(handedOver);
        DebugTrace("=============End\r\n");
        // A reply that could not be taken is no reply: the connect progress must not end on it.
        if (handedOver) CommCounter::GetInstance().CountReceive();
    }
    return true;
}

bool HttpComManager::HandOver(const HttpRequestRecord& reply, const HttpRequestRecord& request) {
    if (m_dataIF == nullptr) return m_receiver.HandOver(reply, request, nullptr);
    RequestReplyHub hub(*m_dataIF, request.requests);
    return m_receiver.HandOver(reply, request, &hub);
}

bool HttpComManager::IsOvertaken(const HttpRequestRecord& request) const {
    // The requests still in the sent list went out after this one. A write is answered by its
    // own reply, however late: the same write made again is a write of its own. So is a unit
    // mail: the unit acts on each copy (a clear clears again), and may refuse one and take the other.
    return request.lateReply && !request.target.bWrite && !m_receiver.IsUnitMail(request) &&
           m_sentList.Holds(request);
}

void HttpComManager::FileFailed(const HttpRequestRecord& request) {
    // Nothing asks again for a read the hub waits on (the connect's unit list): it goes again
    // after its time-out and ends the link when it stays unreadable. A periodic read is asked
    // again by its own period, its values told unreadable meanwhile.
    if (m_dataIF != nullptr && m_dataIF->IsAwaitedRead(m_receiver.FindCode(request.url, request.method))) {
        m_watch.KeepForResend(request, platform::Clock::TickCount());
        return;
    }
    m_failedList.Add(request, SendQueuePosition::Back);
}

void HttpComManager::NoteReplyRead(bool handedOver) {
    if (handedOver) {
        m_unreadable = false;
        return;
    }
    if (m_unreadable) return;
    m_unreadable = true;
    m_unreadableSince = platform::Clock::TickCount();
}

bool HttpComManager::IsUnreadableTooLong() {
    // Judged on the clock, not on the next reply: a connect whose every reply was unreadable
    // sends nothing more, and must still end as a silent station does.
    if (!m_unreadable || m_unreadableTooLong) return m_unreadableTooLong;
    if (static_cast<uint32_t>(platform::Clock::TickCount() - m_unreadableSince) < kUnreadableLimitMs) return false;
    DebugTrace("応答が読めない状態が続いた 無応答とする\r\n");
    m_unreadableTooLong = true;
    return true;
}

int32_t HttpComManager::CheckTimeout() {
    if (IsUnreadableTooLong()) return kUnreadableGivenUp;
    const int32_t answer = m_watch.Check(platform::Clock::TickCount());
    if (answer != 0) m_workQueued.Signal();
    return answer;
}

void HttpComManager::Close() {
    std::lock_guard lock(m_linkMutex);
    ++m_link;
    m_linkUp = false;
    m_workQueued.Signal();
    const std::vector<uint32_t> unsent = m_sendQueue.UnsentRequests();
    m_unsentAtClose.insert(m_unsentAtClose.end(), unsent.begin(), unsent.end());
    m_sendQueue.Clear();
    m_sentList.Clear();
    m_receivedList.Clear();
    m_failedList.Clear();
    m_watch.DropResends();
    {
        std::lock_guard lock(m_credentialsMutex);
        m_user.clear();
        m_password.clear();
    }
    m_resentAfterStale = false;
    m_unreadable = false;
    m_unreadableTooLong = false;
    m_client.Reset();
}

std::vector<uint32_t> HttpComManager::TakeUnsentAtClose() {
    std::lock_guard lock(m_linkMutex);
    return std::exchange(m_unsentAtClose, {});
}

unsigned HttpComManager::CurrentLink() const {
    std::lock_guard lock(m_linkMutex);
    return m_link;
}

bool HttpComManager::HasCredentials() const {
    std::lock_guard lock(m_credentialsMutex);
    return !m_user.empty() && !m_password.empty();
}

void HttpComManager::TraceListCounts() const {
    DebugTrace("送信済みリストの数：　%d\r\n", m_sentList.GetCount());
    DebugTrace("受信済みリストの数：　%d\r\n", m_receivedList.GetCount());
}

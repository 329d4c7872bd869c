#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "comm/serial/HttpComMngIF.h"
#include "comm/webapi/CommandTable.h"
#include "comm/webapi/HttpClient.h"
#include "comm/webapi/HttpReplyReceiver.h"
#include "comm/webapi/HttpReplyTimeoutWatch.h"
#include "comm/webapi/HttpRequestList.h"
#include "comm/webapi/HttpRequestMaker.h"
#include "platform/HttpTransport.h"
#include "platform/WakeEvent.h"

// The web-API transport: each reserved command becomes one HTTP request to the station, at most
// one on the wire at a time; each reply is checked, converted into the table a reply line would
// give, and handed to the data hub. The station's login challenge stops the worker until the
// user's name and password arrive.
class HttpComManager : public HttpComMngIF {
public:
    static constexpr uint16_t kCommandErrorReport = 0x0200;

    explicit HttpComManager(platform::HttpTransport& transport,
                            HttpClient::NonceSource nonceSource = HttpClient::RandomClientNonce);
    HttpComManager(const HttpComManager&) = delete;
    HttpComManager& operator=(const HttpComManager&) = delete;
    virtual ~HttpComManager() = default;

    // Replies that cannot be read for this long count as no reply at all.
    static constexpr uint32_t kUnreadableLimitMs = 3000;
    // What CheckTimeout then returns: the USB transport's give-up value, so that the owner ends
    // the link and offers to reconnect as it does for a silent station.
    static constexpr int32_t kUnreadableGivenUp = 3;

    // The longest wait of Receive for queued work while no exchange is open, unless set otherwise.
    static constexpr int kIdleWaitMs = 100;
    void SetIdleWait(int waitMs) { m_idleWaitMs = waitMs; }

    void SetAddress(const std::string& address) override;
    void SetUserAndPassword(const std::string& user, const std::string& password) override;
    bool ReserveSend(uint16_t code, const CmdParamMap& params, SendQueuePosition position,
                     uint32_t asker = RequestAsker::kProgram, uint32_t request = 0) override;
    size_t WithdrawQueuedReads(uint32_t asker) override;
    bool IsRequestUnsent(uint32_t request) override { return m_sendQueue.HoldsUnsent(request); }
    std::vector<uint32_t> TakeUnsentAtClose() override;
    bool SendNext() override;
    bool Receive() override;
    bool AnalyzeReceived() override;
    void SetDataIF(CComToDataIF* dataIF) override { m_dataIF = dataIF; }
    int32_t CheckTimeout() override;
    void Close() override;

    // For tests and the command-trace window: the lists as they stand.
    const HttpRequestList& SendQueue() const { return m_sendQueue; }
    const HttpRequestList& SentList() const { return m_sentList; }
    const HttpRequestList& ReceivedList() const { return m_receivedList; }
    const HttpRequestList& FailedList() const { return m_failedList; }
    const HttpClient& Client() const { return m_client; }

private:
    bool HasCredentials() const;
    // The number of the link the lists belong to.
    unsigned CurrentLink() const;
    // Files a completed exchange of the current link in the sent list (link mutex held).
    void FileSent(const HttpRequestRecord& request, const std::string& path, uint32_t sendTick);
    // How long libcurl may take over the request's exchange.
    static HttpClient::Limits ExchangeLimits(const HttpRequestRecord& request);
    // Sets the send-failed flag and, for a station gone after it had answered, the lost one.
    void NoteFailedExchange();
    // A late reply to a read is dropped only when the same read has been sent again since:
    // that reply is the newer one. A late reply to the newest read carries the newest data.
    bool IsOvertaken(const HttpRequestRecord& request) const;
    // Hands the reply to the hub as the answer to the hub's requests the request served.
    bool HandOver(const HttpRequestRecord& reply, const HttpRequestRecord& request);
    // Files a request whose reply could not be handed over (UI thread).
    void FileFailed(const HttpRequestRecord& request);
    // Notes whether a reply could be handed over, and since when none could (UI thread).
    void NoteReplyRead(bool handedOver);
    // True once replies have been unreadable for kUnreadableLimitMs without a readable one
    // between; stays true until Close (UI thread).
    bool IsUnreadableTooLong();
    void TraceListCounts() const;

    CommandTable m_commands;
    HttpRequestList m_sendQueue;
    HttpRequestList m_sentList;
    HttpRequestList m_receivedList;
    HttpRequestList m_failedList;
    CComToDataIF* m_dataIF = nullptr;
    HttpRequestMaker m_maker;
    HttpClient m_client;
    HttpReplyReceiver m_receiver;
    HttpReplyTimeoutWatch m_watch;
    // Held by Close from start to end and by the worker while it files an exchange or its reply,
    // so that nothing of a closed link reaches the lists, the client or the flags of the next.
    mutable std::mutex m_linkMutex;
    // Raised by every Close; an exchange taken under an older number belongs to a closed link
    // and is dropped, whether it failed or not (link mutex).
    unsigned m_link = 0;
    // The hub's requests that the closes found never sent, until taken (link mutex).
    std::vector<uint32_t> m_unsentAtClose;
    // The link whose exchange the worker filed last (worker thread).
    unsigned m_exchangeLink = 0;
    // The request in the send queue's front was re-queued after a stale nonce (link mutex).
    bool m_resentAfterStale = false;
    // An exchange completed since the last Close (link mutex).
    bool m_linkUp = false;
    // Since when every reply was unreadable (UI thread).
    bool m_unreadable = false;
    uint32_t m_unreadableSince = 0;
    bool m_unreadableTooLong = false;
    platform::WakeEvent m_workQueued;
    int m_idleWaitMs = kIdleWaitMs;
    mutable std::mutex m_credentialsMutex;
    std::string m_user;
    std::string m_password;
};

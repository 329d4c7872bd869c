#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/HttpServerThread.h"
#include "sim/IsduScope.h"
#include "sim/StationModel.h"
#include "sim/WebAnswerer.h"
#include "sim/WebLogin.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace ksvsim {

enum class WebFaultKind {
    ErrorStatus,      // the reply is a status reply with `status`, HTTP status and all
    BrokenJson,       // the reply text is cut in the middle
    Late,             // the reply is held back for delayMs, or until released
    CloseConnection,  // the headers go out, then the connection is closed without the body
    RefuseLogin,      // a correct Authorization header is refused as a wrong password
    StaleNonce,       // a correct Digest header is refused as stale and a new nonce is issued
};

// One fault on request: which replies it spoils and how.
struct WebFault {
    WebFaultKind kind = WebFaultKind::ErrorStatus;
    std::optional<std::uint16_t> code;  // only requests for this command code; any when empty
    int count = 1;                      // how many replies it spoils; negative: all of them
    int status = 500;                   // ErrorStatus
    int delayMs = 10000;                // Late
    IsduScope isdu = {};                // only ISDU mails for these indexes, when any

    static WebFault Of(WebFaultKind kind, std::optional<std::uint16_t> code = std::nullopt,
                       int status = 500) {
        WebFault fault;
        fault.kind = kind;
        fault.code = code;
        fault.status = status;
        return fault;
    }
};

// Plays the station's web API on 127.0.0.1 at a free port: every resource below "/api/v1/",
// answered from the station model, behind no login, Basic or Digest, with faults on request.
class WebStation {
public:
    // One request as the station saw it, and its answer.
    struct Exchange {
        std::string method;
        std::string path;
        std::string authorization;  // the Authorization header, empty when none came
        std::string body;
        int status = 0;
        bool loginAccepted = false;  // the request passed the login (always true without one)
    };

    explicit WebStation(StationModel model);
    ~WebStation();
    WebStation(const WebStation&) = delete;
    WebStation& operator=(const WebStation&) = delete;

    // Listens on a loopback host (127.x.y.z) at the port, or at a free one when port is 0.
    bool Start(std::string& error, const std::string& host = "127.0.0.1", int port = 0);
    // Stops the server; held replies are released first. Safe to call twice.
    void Stop();

    int Port() const { return m_serving ? m_serving->Port() : 0; }
    // "<host>:<port>", the form the program connects to.
    std::string Address() const;

    void SetLogin(WebAuthMode mode, const std::string& user, const std::string& password,
                  const std::string& realm = "KS station");
    void AddFault(const WebFault& fault);
    // Drops every fault not yet used up; held replies stay held until released.
    void ClearFaults();
    // Drops the faults for which `matches` holds; the others stay.
    void RemoveFaults(const std::function<bool(const WebFault&)>& matches);
    // Every refused login (401) is held back this long, or until released, as some servers do
    // on purpose; 0: answered at once.
    void SetRefusalDelay(int delayMs);
    // A Digest nonce serves this many requests and is then refused as stale; 0: for ever.
    void SetNonceLifetime(unsigned requests);
    void ReleaseHeldReplies();
    // Waits until count replies are being held back by a Late fault; false on time-out.
    bool WaitForHeld(size_t count, std::chrono::milliseconds timeout) const;
    // Waits until count requests have come, answered or held; false on time-out.
    bool WaitForExchanges(size_t count, std::chrono::milliseconds timeout) const;

    std::vector<Exchange> Exchanges() const;
    size_t ExchangeCount() const;
    // Whether every exchange is kept (Exchanges). A run of hours keeps only how many there were:
    // the log would grow for as long as it lasts.
    void KeepExchanges(bool keep);
    // Every ISDU read received (CommandAnswerer::IsduReads), whatever fault spoiled its reply.
    std::vector<ReceivedIsduRead> IsduReads() const;
    // Every write received and refused by an error status (CommandAnswerer::RefusedWrites).
    std::vector<AppliedWrite> RefusedWrites() const;
    // Every clear received (CommandAnswerer::Clears), whatever fault spoiled its reply.
    std::vector<ReceivedClear> Clears() const;
    // Every ISDU write received (CommandAnswerer::IsduWrites), whatever fault spoiled its reply.
    std::vector<ReceivedIsduWrite> IsduWrites() const;
    // Every clock write, log clear, latch reset and device scan received (CommandAnswerer::StationWrites),
    // whatever fault spoiled its reply.
    std::vector<ReceivedStationWrite> StationWrites() const;
    std::string CurrentNonce() const;
    StationModel ModelSnapshot() const;
    void UpdateModel(const std::function<void(StationModel&)>& change);

private:
    void Handle(const httplib::Request& request, httplib::Response& response);
    // The faults that spoil this reply; each use counts against its rule.
    std::vector<WebFault> TakeFaults(std::optional<std::uint16_t> code, std::optional<std::uint16_t> isduIndex,
                                     bool loginChecked);
    // Holds the reply back for delayMs or until released or stopped.
    void HoldReply(std::unique_lock<std::mutex>& lock, int delayMs);
    // Counts the exchange, and keeps it while exchanges are kept; under m_mutex.
    void NoteExchange(const Exchange& exchange);

    mutable std::mutex m_mutex;  // everything below but the server and its thread
    mutable std::condition_variable m_changed;
    StationModel m_model;
    WebAnswerer m_answerer;
    WebLogin m_login;
    std::vector<WebFault> m_faults;
    std::vector<Exchange> m_exchanges;
    size_t m_nExchanges = 0;
    bool m_bKeepExchanges = true;
    size_t m_held = 0;
    int m_refusalDelayMs = 0;
    unsigned m_releaseGeneration = 0;
    bool m_stopping = false;

    std::unique_ptr<httplib::Server> m_server;
    std::unique_ptr<HttpServerThread> m_serving;
    std::string m_host;
};

}  // namespace ksvsim

/*
 * Serves a station model over HTTP and spoils chosen replies on request. Each GET or POST goes
 * through Handle: login check, login faults, the answer from the model, reply faults, the exchange
 * log, then an optional hold before the reply is filled in. One mutex guards the model, login,
 * faults and logs, shared between the server's handlers and the callers of the public methods. The
 * condition variable announces new exchanges, held replies, releases and the stop.
 */
#include "sim/WebStation.h"

#include <httplib.h>

#include <optional>

namespace ksvsim {

// m_answerer keeps a reference to m_model, so m_model must stay declared before it and must never
// be replaced by another object, only assigned to.
WebStation::WebStation(StationModel model) : m_model(std::move(model)), m_answerer(m_model) {}

WebStation::~WebStation() {
    Stop();
}

bool WebStation::Start(std::string& error, const std::string& host, int port) {
    // Stop leaves m_server in place, so a station that has been stopped cannot be started again.
    if (m_server) {
        error = "already started";
        return false;
    }
    // Network traffic of the simulator stays on this machine.
    if (host.rfind("127.", 0) != 0) {
        error = "host " + host + " is not a loopback address";
        return false;
    }
    m_server = std::make_unique<httplib::Server>();
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    };
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    m_host = host;
    m_serving = std::make_unique<HttpServerThread>(*m_server);
    if (m_serving->Start(error, host, port)) return true;
    // Clearing both after a failure lets the caller try Start again, for instance with another
    // port. The thread object was built on the server, so it goes first.
    m_serving.reset();
    m_server.reset();
    return false;
}

void WebStation::Stop() {
    {
        // The flag is set under the mutex so that a reply about to wait in HoldReply cannot miss
        // it. The lock must be gone before the server is stopped, because handlers still running
        // need it to finish.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_serving) m_serving->Stop();
}

std::string WebStation::Address() const {
    return m_host + ":" + std::to_string(Port());
}

void WebStation::SetLogin(WebAuthMode mode, const std::string& user, const std::string& password,
                          const std::string& realm) {
    std::lock_guard lock(m_mutex);
    m_login.Configure(mode, user, password, realm);
}

void WebStation::AddFault(const WebFault& fault) {
    std::lock_guard lock(m_mutex);
    m_faults.push_back(fault);
}

void WebStation::ClearFaults() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

void WebStation::RemoveFaults(const std::function<bool(const WebFault&)>& matches) {
    // The predicate runs under the mutex, so it must not call back into this station.
    std::lock_guard lock(m_mutex);
    std::erase_if(m_faults, matches);
}

void WebStation::SetRefusalDelay(int delayMs) {
    std::lock_guard lock(m_mutex);
    m_refusalDelayMs = delayMs;
}

void WebStation::SetNonceLifetime(unsigned requests) {
    std::lock_guard lock(m_mutex);
    m_login.SetNonceLifetime(requests);
}

void WebStation::ReleaseHeldReplies() {
    {
        std::lock_guard lock(m_mutex);
        // Frees only the replies held at this moment; one held later compares against the new
        // number and waits for the next release.
        ++m_releaseGeneration;
    }
    m_changed.notify_all();
}

bool WebStation::WaitForHeld(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    // m_held is the number held right now, refused logins under a refusal delay included, and
    // falls again as they go out.
    return m_changed.wait_for(lock, timeout, [&] { return m_held >= count; });
}

bool WebStation::WaitForExchanges(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    // Counts from the station's construction, not from this call, and also while exchanges are not
    // kept.
    return m_changed.wait_for(lock, timeout, [&] { return m_nExchanges >= count; });
}

std::vector<WebStation::Exchange> WebStation::Exchanges() const {
    std::lock_guard lock(m_mutex);
    return m_exchanges;
}

size_t WebStation::ExchangeCount() const {
    std::lock_guard lock(m_mutex);
    return m_nExchanges;
}

void WebStation::KeepExchanges(bool keep) {
    std::lock_guard lock(m_mutex);
    // Turning this off keeps the exchanges already stored.
    m_bKeepExchanges = keep;
}

void WebStation::NoteExchange(const Exchange& exchange) {
    ++m_nExchanges;
    if (m_bKeepExchanges) m_exchanges.push_back(exchange);
}

std::vector<AppliedWrite> WebStation::RefusedWrites() const {
    std::lock_guard lock(m_mutex);
    return m_answerer.RefusedWrites();
}

std::vector<ReceivedClear> WebStation::Clears() const {
    std::lock_guard lock(m_mutex);
    return m_answerer.Clears();
}

std::vector<ReceivedIsduWrite> WebStation::IsduWrites() const {
    std::lock_guard lock(m_mutex);
    return m_answerer.IsduWrites();
}

std::vector<ReceivedStationWrite> WebStation::StationWrites() const {
    std::lock_guard lock(m_mutex);
    return m_answerer.StationWrites();
}

std::vector<ReceivedIsduRead> WebStation::IsduReads() const {
    std::lock_guard lock(m_mutex);
    return m_answerer.IsduReads();
}

std::string WebStation::CurrentNonce() const {
    std::lock_guard lock(m_mutex);
    return m_login.Nonce();
}

StationModel WebStation::ModelSnapshot() const {
    std::lock_guard lock(m_mutex);
    return m_model;
}

void WebStation::UpdateModel(const std::function<void(StationModel&)>& change) {
    std::lock_guard lock(m_mutex);
    // The change runs under the mutex, so no request sees it half done; it must not call this
    // station's locking methods.
    change(m_model);
}

std::vector<WebFault> WebStation::TakeFaults(std::optional<std::uint16_t> code,
                                             std::optional<std::uint16_t> isduIndex, bool loginChecked) {
    std::vector<WebFault> taken;
    for (auto rule = m_faults.begin(); rule != m_faults.end();) {
        const bool isLoginFault =
            rule->kind == WebFaultKind::RefuseLogin || rule->kind == WebFaultKind::StaleNonce;
        // A rule without a code fits any reply, while a rule with one does not fit a reply that
        // has none. Login faults and reply faults are taken in separate calls, so neither uses up
        // the other's count.
        const bool applies =
            (!rule->code || rule->code == code) && rule->isdu.Covers(isduIndex) && isLoginFault == loginChecked;
        if (!applies) {
            ++rule;
            continue;
        }
        taken.push_back(*rule);
        // A count of 2 drops to 1 and the rule stays; the next use brings it to 0 and erases it. A
        // count that is not positive is left alone, so that rule stays until it is removed.
        if (rule->count > 0 && --rule->count == 0) {
            rule = m_faults.erase(rule);
        } else {
            ++rule;
        }
    }
    return taken;
}

void WebStation::HoldReply(std::unique_lock<std::mutex>& lock, int delayMs) {
    ++m_held;
    m_changed.notify_all();
    // Read before waiting, so that any later release differs from it. The wait gives up the mutex,
    // which lets other requests be answered meanwhile.
    const unsigned generation = m_releaseGeneration;
    m_changed.wait_for(lock, std::chrono::milliseconds(delayMs),
                       [&] { return m_stopping || m_releaseGeneration != generation; });
    --m_held;
}

void WebStation::Handle(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(m_mutex);
    Exchange exchange{
        request.method, request.path, request.get_header_value("Authorization"), request.body, 0, true};

    bool staleNonce = false;
    if (m_login.Mode() != WebAuthMode::None) {
        exchange.loginAccepted =
            m_login.Accepts(exchange.authorization, request.method, request.path, staleNonce);
        // Only a request with correct credentials uses up the nonce. When the lifetime is over the
        // nonce has already been renewed, so the challenge below carries the new one.
        if (exchange.loginAccepted && !m_login.TakeNonceUse()) {
            exchange.loginAccepted = false;
            staleNonce = true;
        }
        if (exchange.loginAccepted) {
            // Taken only after a correct login, so a wrong password does not use up a fault.
            for (const WebFault& fault : TakeFaults(std::nullopt, std::nullopt, true)) {
                if (fault.kind == WebFaultKind::RefuseLogin) exchange.loginAccepted = false;
                if (fault.kind == WebFaultKind::StaleNonce && m_login.Mode() == WebAuthMode::Digest) {
                    exchange.loginAccepted = false;
                    staleNonce = true;
                    m_login.RenewNonce();
                }
            }
        }
    }
    if (!exchange.loginAccepted) {
        exchange.status = 401;
        // Noted before any hold, so WaitForExchanges sees a request whose reply is still held
        // back.
        NoteExchange(exchange);
        m_changed.notify_all();
        if (m_refusalDelayMs > 0) HoldReply(lock, m_refusalDelayMs);
        response.status = 401;
        // Built after the hold, so it offers the nonce that is current when the reply leaves.
        response.set_header("WWW-Authenticate", m_login.Challenge(staleNonce));
        response.set_content(WebAnswerer::StatusText(401), "application/json");
        return;
    }

    // A reply turned into an error status leaves the station as it was: keep what to go back to.
    std::optional<StationModel> before;
    // The copy is made only when a rule is left that might need it; the lock keeps new rules out
    // until the faults are taken.
    if (!m_faults.empty()) before = m_model;
    const size_t readsBefore = m_answerer.IsduReads().size();
    WebReply reply = m_answerer.Answer(request.method, request.path, request.body);
    bool late = false;
    int delayMs = 0;
    bool close = false;
    // Taken after the answer, which supplies the code and index that rules are matched by. Faults
    // act in the order they were added: BrokenJson before ErrorStatus has its cut text replaced by
    // a whole status text, the other way round the status text is cut.
    for (const WebFault& fault : TakeFaults(reply.code, reply.isduIndex, false)) {
        switch (fault.kind) {
            case WebFaultKind::ErrorStatus:
                reply.status = fault.status;
                reply.body = WebAnswerer::StatusText(fault.status);
                if (before) {
                    // Must come before the model is put back, while m_model still shows what the
                    // request changed.
                    m_answerer.NoteRefused(*before, readsBefore);
                    m_model = *before;
                }
                break;
            case WebFaultKind::BrokenJson:
                reply.body.resize(reply.body.size() / 2);
                break;
            case WebFaultKind::Late:
                late = true;
                delayMs = fault.delayMs;
                break;
            case WebFaultKind::CloseConnection:
                close = true;
                break;
            default:
                break;
        }
    }
    exchange.status = reply.status;
    NoteExchange(exchange);
    m_changed.notify_all();
    // The reply was made before the hold, so model changes during it do not show. With
    // CloseConnection as well, the connection closes only after the hold.
    if (late) HoldReply(lock, delayMs);
    response.status = reply.status;
    // One byte more than the body is announced, so the length is above zero even when the body is
    // empty.
    if (close) {
        // A body is announced and never sent: the client sees the connection close mid-reply.
        response.set_content_provider(reply.body.size() + 1, "application/json",
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    response.set_content(reply.body, "application/json");
}

}  // namespace ksvsim

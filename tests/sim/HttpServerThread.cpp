#include "sim/HttpServerThread.h"

#include <httplib.h>

namespace ksvsim {

namespace {

constexpr time_t kGenerousSeconds = 30;  // a bound against hanging, never a speed goal

}  // namespace

HttpServerThread::~HttpServerThread() {
    Stop();
}

bool HttpServerThread::Start(std::string& error, const std::string& host, int port) {
    m_port = port == 0 ? m_server.bind_to_any_port(host) : (m_server.bind_to_port(host, port) ? port : -1);
    if (m_port <= 0) {
        error = "cannot listen on " + host;
        if (port != 0) error += ':' + std::to_string(port);
        return false;
    }
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // The socket listens from the bind on, so the request waits in its backlog until the loop
    // takes it; any answer, even a refusal of the method, shows the loop runs. No handler is
    // registered for OPTIONS, so none of the server's own handlers sees the request.
    httplib::Client probe(host, m_port);
    probe.set_connection_timeout(kGenerousSeconds);
    probe.set_read_timeout(kGenerousSeconds);
    if (!probe.Options("/")) {
        // Without an answer the loop has ended on an error, so the thread ends too.
        error = "the server on port " + std::to_string(m_port) + " never answered";
        Stop();
        return false;
    }
    return true;
}

void HttpServerThread::Stop() {
    if (!m_thread.joinable()) return;
    m_server.stop();
    m_thread.join();
}

}  // namespace ksvsim

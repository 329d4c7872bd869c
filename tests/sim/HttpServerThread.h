#pragma once

#include <string>
#include <thread>

namespace httplib {
class Server;
}  // namespace httplib

namespace ksvsim {

// Runs an HTTP server's accept loop on a thread of its own.
class HttpServerThread {
public:
    explicit HttpServerThread(httplib::Server& server) : m_server(server) {}
    ~HttpServerThread();
    HttpServerThread(const HttpServerThread&) = delete;
    HttpServerThread& operator=(const HttpServerThread&) = delete;

    // Binds, starts the loop and returns once the loop has answered a first request, so that a
    // Stop right after cannot come before the loop runs and leave it running; false with the
    // reason in error.
    // Port 0 takes a free one.
    bool Start(std::string& error, const std::string& host = "127.0.0.1", int port = 0);
    // Ends the loop and waits for its thread. Safe to call twice.
    void Stop();
    int Port() const { return m_port; }

private:
    httplib::Server& m_server;
    std::thread m_thread;
    int m_port = 0;
};

}  // namespace ksvsim

/*
 * Runs CurlHttpTransport against stations on the local machine and checks what Perform reports for
 * whole replies, silence, refused or dropped connections, oversized bodies and an abort. The
 * fixture's web server answers on threads of its own; its handlers and the tests share counters
 * and flags under m_mutex and signal changes through m_changed. A held reply blocks its handler
 * until ReleaseHeld, which therefore has to come before the server is stopped. SplitHttpUrl is
 * tested without a connection.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/CurlHttpTransport.h"
#include "sim/HttpServerThread.h"

namespace {

constexpr std::chrono::seconds kGenerous{30};  // a bound against hanging, never a speed goal

// A station on 127.0.0.1 that takes one connection, reads the request and closes it unanswered.
class DroppingStation {
public:
    DroppingStation() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port is still 0 here, so bind picks a free one, and getsockname then writes the port
        // really given into address.
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            // A fatal assertion cannot be used in a constructor. After this return no thread runs,
            // which is why the destructor asks whether there is one to join.
            ADD_FAILURE() << "no listening socket: " << std::strerror(errno);
            return;
        }
        m_port = ntohs(address.sin_port);
        m_serving = std::thread([this] {
            // Fails once the destructor shuts the listener down, and the thread then ends without
            // having served anyone.
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0) return;
            // The request is read before the close, since closing with unread bytes would usually
            // reset the connection instead of ending it in order.
            char request[4096];
            (void)::recv(connection, request, sizeof request, 0);
            ::close(connection);
        });
    }
    // Tests that never connect leave the thread waiting in accept, and shutdown wakes it. The
    // descriptor is closed only after the join, so its number cannot be given to something else
    // while the thread still uses it.
    ~DroppingStation() {
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_serving.joinable()) m_serving.join();
        ::close(m_listener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/api/v1/hello"; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::thread m_serving;
};

// A small web server on 127.0.0.1 and a free port, stopped with the fixture.
class CurlHttpTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server.Get("/api/v1/hello", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content(std::string(10000, 'a'), "application/json");
        });
        m_server.Post("/api/v1/echo", [](const httplib::Request& request, httplib::Response& reply) {
            // Sends back the two headers and the body joined by bars, so the test sees in one
            // string what reached the server.
            reply.set_content(request.get_header_value("Content-Type") + "|" +
                                  request.get_header_value("Authorization") + "|" + request.body,
                              "text/plain");
        });
        m_server.Get("/api/v1/locked", [](const httplib::Request&, httplib::Response& reply) {
            reply.status = 401;
            reply.set_header("WWW-Authenticate", "Digest realm=\"ks\", nonce=\"abc\", qop=\"auth\"");
            reply.set_content("denied", "text/plain");
        });
        m_server.Get("/api/v1/moved", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_redirect("/api/v1/hello");
        });
        // Counts the arrival and signals it before waiting, so a test can know that its request is
        // in progress. The wait gives up the mutex, and m_released stays true once set, so later
        // requests are answered at once.
        m_server.Get("/api/v1/held", [this](const httplib::Request&, httplib::Response& reply) {
            std::unique_lock lock(m_mutex);
            ++m_arrived;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_released; });
            reply.set_content("late", "text/plain");
        });
        // Far more than any reply may be, announced or chunked, written as fast as it is taken.
        m_server.Get("/api/v1/announced", [this](const httplib::Request&, httplib::Response& reply) {
            reply.set_content_provider(
                kOversizedBytes, "application/json",
                [this](size_t, size_t, httplib::DataSink& sink) { return WriteSlice(sink); },
                [this](bool) { NoteBodyEnded(); });
        });
        m_server.Get("/api/v1/chunked", [this](const httplib::Request&, httplib::Response& reply) {
            reply.set_chunked_content_provider(
                "application/json",
                [this](size_t offset, httplib::DataSink& sink) {
                    // The offset counts the bytes already sent. A chunked body has no announced
                    // length, so done() has to mark its end.
                    if (offset < kOversizedBytes) return WriteSlice(sink);
                    sink.done();
                    return true;
                },
                [this](bool) { NoteBodyEnded(); });
        });
        std::string error;
        ASSERT_TRUE(m_serving.Start(error)) << error;
    }
    // The held handlers are released first, because stopping has to wait for those still running.
    // One test has already stopped the server by then, so Stop is called a second time.
    void TearDown() override {
        ReleaseHeld();
        m_serving.Stop();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_serving.Port()) + path;
    }
    // Waits until a request for the held reply has reached the server.
    bool WaitForHeld() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kGenerous, [this] { return m_arrived > 0; });
    }
    // Lets every held reply go, so that the server can stop.
    void ReleaseHeld() {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }

    // A failed write means that the client has gone, and returning false ends the transfer. The
    // mutex is taken only after the write, which can block as long as the client does not read.
    bool WriteSlice(httplib::DataSink& sink) {
        static const std::string slice(64 * 1024, '7');
        if (!sink.write(slice.data(), slice.size())) return false;
        std::lock_guard lock(m_mutex);
        m_bodyBytesSent += slice.size();
        return true;
    }
    // The server calls this when a transfer is over, whether the body was sent whole or broken
    // off.
    void NoteBodyEnded() {
        {
            std::lock_guard lock(m_mutex);
            m_bodyEnded = true;
        }
        m_changed.notify_all();
    }
    // The body bytes the server wrote before its transfer ended; SIZE_MAX when it never ended.
    size_t BodyBytesSent() {
        std::unique_lock lock(m_mutex);
        // SIZE_MAX fails the comparison with the limit, so a transfer that never ends shows up as
        // a failed test and not as a hang.
        return m_changed.wait_for(lock, kGenerous, [this] { return m_bodyEnded; }) ? m_bodyBytesSent : SIZE_MAX;
    }

    // The factor of 256 leaves room for what the sockets buffer: the test allows a quarter of the
    // body, still 64 times the largest reply.
    static constexpr size_t kOversizedBytes = 256 * platform::kMaxReplyBodyBytes;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_bodyBytesSent = 0;
    bool m_bodyEnded = false;
    int m_arrived = 0;
    bool m_released = false;
    httplib::Server m_server;
    // Refers to m_server and so is declared after it. Members are destroyed in reverse order, so
    // this goes before the server and the mutex its handlers use.
    ksvsim::HttpServerThread m_serving{m_server};
    platform::CurlHttpTransport m_transport;
    DroppingStation m_dropping;
};

TEST_F(CurlHttpTransportTest, GetReadsStatusRawHeadersAndWholeBody) {
    // The request's fields are method, URL, header lines, body and time limit, in that order.
    const platform::HttpResponse reply = m_transport.Perform({"GET", Url("/api/v1/hello"), "", "", 5000});
    ASSERT_TRUE(reply.completed) << reply.error;
    EXPECT_EQ(reply.status, 200);
    // The headers come as received, from the status line to the blank line that ends them.
    EXPECT_TRUE(reply.headers.starts_with("HTTP/1.1 200"));
    EXPECT_TRUE(reply.headers.ends_with("\r\n\r\n"));
    EXPECT_EQ(reply.body, std::string(10000, 'a'));
}

TEST_F(CurlHttpTransportTest, PostSendsHeadersAndBodyAsGiven) {
    const platform::HttpResponse reply = m_transport.Perform(
        {"POST", Url("/api/v1/echo"),
         "Content-Type: application/x-www-form-urlencoded; charset=utf-8; \r\nAuthorization: Basic dTpw\r\n",
         "{\"UNIT\":\"01\"}", 5000});
    ASSERT_TRUE(reply.completed) << reply.error;
    // The blank after the last semicolon of the content type does not come back, while the rest of
    // both headers does.
    EXPECT_EQ(reply.body, "application/x-www-form-urlencoded; charset=utf-8;|Basic dTpw|{\"UNIT\":\"01\"}");
}

TEST_F(CurlHttpTransportTest, UnauthorizedReplyIsReadLikeAnyOtherWithItsChallenge) {
    const platform::HttpResponse reply = m_transport.Perform({"GET", Url("/api/v1/locked"), "", "", 5000});
    // Completed says that a whole reply was read, not that its status is a good one.
    ASSERT_TRUE(reply.completed);
    EXPECT_EQ(reply.status, 401);
    EXPECT_NE(reply.headers.find("WWW-Authenticate: Digest realm=\"ks\""), std::string::npos);
    EXPECT_EQ(reply.body, "denied");
}

TEST_F(CurlHttpTransportTest, RedirectIsNotFollowed) {
    const platform::HttpResponse reply = m_transport.Perform({"GET", Url("/api/v1/moved"), "", "", 5000});
    ASSERT_TRUE(reply.completed);
    // Following the redirect would have given the 200 of the hello page instead.
    EXPECT_EQ(reply.status, 302);
}

// A silent station is told apart from one that refuses or drops the connection.
TEST_F(CurlHttpTransportTest, TimeOutAndRefusedOrDroppedConnectionAreTheirOwnErrors) {
    // The handler holds this reply far beyond the limit of 200, so only the time limit can end the
    // exchange. It goes on waiting afterwards, until ReleaseHeld below.
    const platform::HttpResponse late = m_transport.Perform({"GET", Url("/api/v1/held"), "", "", 200});
    EXPECT_FALSE(late.completed);
    EXPECT_FALSE(late.error.empty());
    EXPECT_TRUE(late.body.empty());
    EXPECT_EQ(late.failure, platform::HttpFailure::TimedOut);

    const platform::HttpResponse dropped = m_transport.Perform({"GET", m_dropping.Url(), "", "", 5000});
    EXPECT_FALSE(dropped.completed);
    EXPECT_EQ(dropped.failure, platform::HttpFailure::ConnectionLost) << dropped.error;

    // The order matters: the held handler must be let go before the server can stop, and the
    // server must be gone for its port to refuse. Url still needs the port number after the stop.
    ReleaseHeld();
    m_serving.Stop();
    const platform::HttpResponse refused = m_transport.Perform({"GET", Url("/api/v1/hello"), "", "", 2000});
    EXPECT_FALSE(refused.completed);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_EQ(refused.failure, platform::HttpFailure::Refused);
}

// A body longer than any reply ends the transfer as soon as the limit is passed, whether its
// length was announced or not: the server cannot write the rest, and nothing of it is kept.
TEST_F(CurlHttpTransportTest, AnOversizedBodyIsRefusedLongBeforeItsEnd) {
    for (const char* path : {"/api/v1/announced", "/api/v1/chunked"}) {
        SCOPED_TRACE(path);
        {
            // Both paths use the same counters; without the reset the second would take the first
            // one's end for its own.
            std::lock_guard lock(m_mutex);
            m_bodyBytesSent = 0;
            m_bodyEnded = false;
        }
        // The long time limit makes sure that the size, and not the time, ends the transfer.
        const platform::HttpResponse reply = m_transport.Perform({"GET", Url(path), "", "", 60000});
        EXPECT_FALSE(reply.completed);
        EXPECT_EQ(reply.failure, platform::HttpFailure::TooLarge) << reply.error;
        EXPECT_TRUE(reply.body.empty());
        // The limit and what the sockets' buffers took in: a fraction of the body.
        EXPECT_LT(BodyBytesSent(), kOversizedBytes / 4);
    }
}

TEST_F(CurlHttpTransportTest, AbortEndsAnExchangeInProgress) {
    platform::HttpResponse reply;
    // The worker writes reply, and the test reads it only after the join.
    std::thread worker([&] { reply = m_transport.Perform({"GET", Url("/api/v1/held"), "", "", 60000}); });
    const bool arrived = WaitForHeld();  // an abort before the exchange begins would be forgotten
    m_transport.Abort();
    worker.join();
    // Checked only after the join, because leaving the test with a thread still joinable would end
    // the whole program.
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(reply.completed);
}

// A URL without a port gets 80, and the query stays part of the path: /api/v1/x?y=1 comes back
// whole. Another scheme or a text that is no URL is refused, and the parts are then not looked at.
TEST(SplitHttpUrlTest, TakesHostPortAndPath) {
    const struct {
        const char* url;
        bool ok;
        const char* host;
        uint16_t port;
        const char* path;
    } cases[] = {
        {"http://192.0.2.1:80/api/v1/unit", true, "192.0.2.1", 80, "/api/v1/unit"},
        {"http://station/api/v1/log/0/1", true, "station", 80, "/api/v1/log/0/1"},
        {"http://127.0.0.1:8080/api/v1/x?y=1", true, "127.0.0.1", 8080, "/api/v1/x?y=1"},
        {"ftp://host/file", false, "", 0, ""},
        {"not a url", false, "", 0, ""},
    };
    for (const auto& c : cases) {
        platform::HttpUrlParts parts;
        EXPECT_EQ(platform::SplitHttpUrl(c.url, parts), c.ok) << c.url;
        if (!c.ok) continue;
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.port, c.port);
        EXPECT_EQ(parts.path, c.path);
    }
}

}  // namespace

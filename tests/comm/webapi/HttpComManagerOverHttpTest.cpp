#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>

#include "comm/serial/RecordingHub.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/webapi/HttpComManager.h"
#include "platform/CurlHttpTransport.h"
#include "sim/HttpServerThread.h"

namespace {

using ::testing::NiceMock;

constexpr std::chrono::seconds kGenerous{30};  // a bound against hanging, never a speed goal
const char* const kOrderReply = R"({"cmd":{"data":[0007000000,012B080100]}})";

// A port on 127.0.0.1 that nothing listens on: the next connect to it is refused.
int PortNobodyListensOn() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                       ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(probe);
    return bound ? ntohs(address.sin_port) : 0;
}

// The libcurl transport, except that an abort may be made to come too late: the reply is then
// already in, as when the user disconnects just as the station answers.
class AbortAfterReplyTransport : public platform::HttpTransport {
public:
    explicit AbortAfterReplyTransport(bool abortInTime) : m_abortInTime(abortInTime) {}
    platform::HttpResponse Perform(const platform::HttpRequest& request) override { return m_curl.Perform(request); }
    void Abort() override {
        if (m_abortInTime) m_curl.Abort();
    }

private:
    bool m_abortInTime;
    platform::CurlHttpTransport m_curl;
};

// A station on 127.0.0.1 that holds its unit-order reply until the test lets it go.
class HoldingStation {
public:
    HoldingStation() {
        m_server.Get("/api/v1/order", [this](const httplib::Request&, httplib::Response& reply) {
            std::unique_lock lock(m_mutex);
            m_arrived = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_released; });
            reply.set_content(kOrderReply, "application/json");
        });
    }
    ~HoldingStation() {
        Release();
        m_serving.Stop();
    }
    bool Start(std::string& error) { return m_serving.Start(error); }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_serving.Port()); }
    bool WaitForRequest() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kGenerous, [this] { return m_arrived; });
    }
    void Release() {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_arrived = false;
    bool m_released = false;
    httplib::Server m_server;
    ksvsim::HttpServerThread m_serving{m_server};
};

// The user closes the link while the unit order is on the wire and connects to another address,
// where nothing listens. Whether the abort ends the exchange or the reply is in first, nothing of
// the old link reaches the new one: no list holds its request or reply, the hub gets nothing, and
// the refused connect is told as refused, not as a link that was up and got lost.
TEST(HttpComManagerOverHttp, AnExchangeThatEndsAfterCloseLeavesNothingForTheNextLink) {
    for (const bool abortInTime : {false, true}) {
        SCOPED_TRACE(abortInTime ? "the abort ends the exchange" : "the reply is in before the abort");
        LogManager& log = LogManager::GetInstance();
        log.m_sendFailed = 0;
        log.m_linkLost = 0;
        log.m_connectRefused = 0;
        HoldingStation station;
        std::string error;
        ASSERT_TRUE(station.Start(error)) << error;
        AbortAfterReplyTransport transport(abortInTime);
        NiceMock<RecordingHub> hub;
        HttpComManager manager(transport);
        manager.SetDataIF(&hub);
        manager.SetAddress(station.Address());
        ASSERT_TRUE(manager.ReserveSend(0x2000, {}, SendQueuePosition::Back));

        // The worker's polling pass: send, then read what came.
        auto worker = std::async(std::launch::async, [&manager] { return manager.SendNext() && manager.Receive(); });
        ASSERT_TRUE(station.WaitForRequest());
        manager.Close();
        const int refusingPort = PortNobodyListensOn();
        ASSERT_NE(refusingPort, 0);
        manager.SetAddress("127.0.0.1:" + std::to_string(refusingPort));
        ASSERT_TRUE(manager.ReserveSend(0x2000, {}, SendQueuePosition::Back));
        station.Release();
        ASSERT_EQ(worker.wait_for(kGenerous), std::future_status::ready);
        EXPECT_TRUE(worker.get()) << "a closed link's exchange is no failure";

        EXPECT_EQ(manager.SentList().GetCount(), 0);
        EXPECT_EQ(manager.ReceivedList().GetCount(), 0);
        EXPECT_EQ(manager.SendQueue().GetCount(), 1) << "the new link's request only";
        EXPECT_FALSE(manager.AnalyzeReceived());
        EXPECT_TRUE(hub.Tables().empty());
        EXPECT_EQ(log.m_sendFailed, 0);

        EXPECT_FALSE(manager.SendNext());
        EXPECT_EQ(log.m_sendFailed, 1);
        EXPECT_EQ(log.m_connectRefused, 1);
        EXPECT_EQ(log.m_linkLost, 0);
        EXPECT_EQ(manager.SentList().GetCount(), 0);
        manager.Close();
    }
}

// A station whose unit-order reply is far longer than any reply may be, its length announced or
// sent in chunks: the exchange fails as a send failure, once, told as a reply too large to take
// (the station answered: neither silent nor gone), and the link asks for nothing more.
TEST(HttpComManagerOverHttp, AnOversizedReplyIsASendFailureToldOnceAsTooLarge) {
    constexpr size_t kOversizedBytes = 256 * platform::kMaxReplyBodyBytes;
    static const std::string slice(64 * 1024, '0');
    struct OversizedCase {
        const char* how;
        bool chunked;
    };
    for (const OversizedCase& test : {OversizedCase{"length announced", false}, OversizedCase{"chunked", true}}) {
        SCOPED_TRACE(test.how);
        std::atomic<int> requests = 0;
        httplib::Server server;
        server.Get("/api/v1/order", [&requests, &test](const httplib::Request&, httplib::Response& reply) {
            ++requests;
            if (test.chunked) {
                reply.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
                    if (offset >= kOversizedBytes) sink.done();
                    return offset >= kOversizedBytes || sink.write(slice.data(), slice.size());
                });
            } else {
                reply.set_content_provider(kOversizedBytes, "application/json",
                                           [](size_t, size_t, httplib::DataSink& sink) {
                                               return sink.write(slice.data(), slice.size());
                                           });
            }
        });
        ksvsim::HttpServerThread serving(server);
        std::string error;
        ASSERT_TRUE(serving.Start(error)) << error;
        LogManager& log = LogManager::GetInstance();
        log.m_sendFailed = 0;
        log.m_linkLost = 0;
        log.m_connectRefused = 0;
        log.m_webFailure = platform::HttpFailure::None;
        platform::CurlHttpTransport transport;
        NiceMock<RecordingHub> hub;
        HttpComManager manager(transport);
        manager.SetDataIF(&hub);
        manager.SetAddress("127.0.0.1:" + std::to_string(serving.Port()));
        ASSERT_TRUE(manager.ReserveSend(0x2000, {}, SendQueuePosition::Back));

        testing::internal::CaptureStderr();
        EXPECT_FALSE(manager.SendNext());
        const std::string trace = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.m_sendFailed, 1);
        EXPECT_EQ(log.m_linkLost, 0);
        EXPECT_EQ(log.m_connectRefused, 0);
        EXPECT_EQ(log.m_webFailure, platform::HttpFailure::TooLarge);
        EXPECT_EQ(manager.SentList().GetCount(), 0);
        EXPECT_EQ(manager.SendQueue().GetCount(), 0);
        EXPECT_FALSE(manager.AnalyzeReceived());
        EXPECT_TRUE(hub.Tables().empty());
        EXPECT_EQ(requests.load(), 1);
        const std::string told = "応答が大きすぎて読まなかった\r\n";
        const size_t first = trace.find(told);
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(trace.find(told, first + 1), std::string::npos);
        manager.Close();
        serving.Stop();
        log.m_sendFailed = 0;
    }
}

}  // namespace

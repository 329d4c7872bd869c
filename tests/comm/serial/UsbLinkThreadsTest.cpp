#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "comm/serial/ComManager.h"
#include "comm/serial/PtyPair.h"
#include "comm/serial/TransportMocks.h"
#include "comm/serial/UsbComMng.h"

namespace {

using testing::NiceMock;

constexpr auto kGenerous = std::chrono::seconds(30);  // a bound against hanging, never a speed goal

// Polls the condition, giving the other thread the processor in between.
bool Await(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + kGenerous;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::yield();
    }
    return true;
}

std::string Burst(int lines) {
    std::string bytes;
    for (int i = 0; i < lines; ++i) bytes += "CMD:0004,CNT:01,DATA:00000080,SUM:B2\r\n";
    return bytes;
}

// The link as the main window drives it: a worker thread runs the send and receive steps one
// pass after another, and this thread connects and disconnects while the station keeps sending.
class UsbLinkThreadsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_pty.Path().empty());
        m_link.SetTransport(&m_usb, &m_http);
        m_worker = std::thread([this] {
            while (!m_stop) {
                m_link.SendNext();
                m_link.Receive();
                std::this_thread::yield();
            }
        });
    }
    void TearDown() override {
        m_stop = true;
        m_worker.join();
        if (m_usb.IsPortOpen()) m_usb.ClosePort();
    }

    PtyPair m_pty;
    UsbComMng m_usb;
    NiceMock<MockHttpComMng> m_http;
    ComManager m_link;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};

// The worker reads the port and writes requests while Disconnect closes it: the close waits for
// the worker to leave the port, so it never reads a file number the system has given back, and
// nothing of the closed link is left in the lists.
TEST_F(UsbLinkThreadsTest, DisconnectWhileTheWorkerReadsThePortLeavesNothingOfTheLink) {
    for (int cycle = 0; cycle < 40; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(m_link.Connect(m_pty.Path(), ComMode::Usb));
        ASSERT_TRUE(m_link.ReserveSend(0x0004, {}, SendQueuePosition::Back));
        ASSERT_EQ(m_pty.Receive(24).substr(0, 9), "CMD:0004,");
        ASSERT_TRUE(m_pty.Send(Burst(8)));
        ASSERT_TRUE(Await([&] { return m_usb.GetReceivedCount() > 0; }));
        // More lines on their way while the port closes, and a request queued for the worker.
        ASSERT_TRUE(m_pty.Send(Burst(8)));
        m_link.ReserveSend(0x2000, {}, SendQueuePosition::Back);
        m_link.Disconnect();

        EXPECT_FALSE(m_usb.IsPortOpen());
        EXPECT_EQ(m_usb.GetReceivedCount(), 0u);
        EXPECT_EQ(m_usb.GetSentCount(), 0u);
        EXPECT_EQ(m_usb.GetReservedCount(), 0u);
    }
}

}  // namespace

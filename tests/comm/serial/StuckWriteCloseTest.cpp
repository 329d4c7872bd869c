#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>

#include "comm/serial/CSaveComList.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/CmdLineFixtures.h"
#include "comm/serial/ComManager.h"
#include "comm/serial/PtyPair.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "comm/serial/TransportMocks.h"
#include "comm/serial/UsbComMng.h"
#include "comm/serial/trace/LogManager.h"
#include "platform/ThreadState.h"

namespace {

using testing::NiceMock;

constexpr auto kGenerous = std::chrono::seconds(30);  // a bound against hanging, never a speed goal

// The longest line a request may have: its three write attempts into a station that takes no
// bytes last 3 x (100 ms + 10 ms a byte), about a minute, twice the guard above. A close that
// waited for them would not come back within the guard.
SendCmdInfo LongestRecord() {
    std::string body = "CMD:5100,CNT:01,DATA:";
    body.append(2048 - body.size() - std::string(",SUM:00\r\n").size(), '0');
    return RecordOf(WithSum(body + ","), 1, 0x5100);
}

class StuckWriteCloseTest : public testing::Test {
protected:
    void SetUp() override {
        ClearLinkFlags();
        ASSERT_FALSE(m_stuck.Path().empty());
        ASSERT_FALSE(m_next.Path().empty());
    }
    void TearDown() override { ClearLinkFlags(); }
    static void ClearLinkFlags() {
        LogManager::GetInstance().m_sendFailed = 0;
        LogManager::GetInstance().m_linkLost = 0;
    }
    // Runs step on a thread of its own, as the worker, and waits until it sleeps: with the
    // station taking no bytes, in the write.
    template <typename Step>
    std::future<bool> RunUntilAsleep(Step step) {
        m_worker = 0;
        auto running = std::async(std::launch::async, [this, step] {
            m_worker = ::gettid();
            return step();
        });
        EXPECT_TRUE(AwaitAsleep(m_worker, kGenerous)) << "the write never started waiting";
        return running;
    }

    PtyPair m_stuck;
    PtyPair m_next;
    std::atomic<pid_t> m_worker{0};
};

// The port closes while the worker's write waits on a station that reads nothing: the close ends
// the write instead of waiting out its attempts, the ended write is not told as a failed send or
// a lost link, and the next link carries its own line only.
TEST_F(StuckWriteCloseTest, ACloseEndsAWriteTheStationTakesNoBytesOfAndTellsNoFailure) {
    ReceivedLineQueue queue;
    CSentCmdList sentList;
    CSaveComList port;
    port.SetRcvList(&queue);
    port.SetSentCmdList(&sentList);
    ASSERT_TRUE(port.OpenPort(m_stuck.Path()));
    ASSERT_TRUE(m_stuck.TakeNoBytes());
    auto writing = RunUntilAsleep([&port] { return port.SendCmd(LongestRecord()); });

    auto closing = std::async(std::launch::async, [&port] { return port.ClosePort(); });
    ASSERT_EQ(closing.wait_for(kGenerous), std::future_status::ready) << "the close waited for the write";
    EXPECT_TRUE(closing.get());
    ASSERT_EQ(writing.wait_for(kGenerous), std::future_status::ready);
    EXPECT_FALSE(writing.get());
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 0) << "a close is no failed send";
    EXPECT_EQ(LogManager::GetInstance().m_linkLost, 0);
    EXPECT_EQ(sentList.GetCount(), 0u);

    ASSERT_TRUE(port.OpenPort(m_next.Path()));
    const SendCmdInfo next = RecordOf("CMD:0004,CNT:02,SUM:AB\r\n", 2, 0x0004);
    EXPECT_TRUE(port.SendCmd(next));
    EXPECT_EQ(m_next.Receive(24), "CMD:0004,CNT:02,SUM:AB\r\n");
    EXPECT_EQ(sentList.GetCount(), 1u);
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 0);
    EXPECT_TRUE(port.ClosePort());
}

// The closes the link makes while the worker's pass writes to a station that reads nothing: a
// Disconnect (the user's, or the main window's own after the resends gave up or the units
// changed) and a connect over the network, which closes the port first.
struct LinkClose {
    const char* name;
    void (*close)(ComManager& link);
};
const LinkClose kLinkCloses[] = {
    {"Disconnect", [](ComManager& link) { link.Disconnect(); }},
    {"a connect over the network", [](ComManager& link) { link.Connect("127.0.0.1:80", ComMode::Http); }},
};

// Each ends the pass without a failed send or a lost link to tell, leaves no request or reply of
// the closed link, and the next link, on another station, carries its own request only.
TEST_F(StuckWriteCloseTest, ACloseDuringAStuckWriteLeavesNothingToTellAndNothingForTheNextLink) {
    for (const LinkClose& linkClose : kLinkCloses) {
        SCOPED_TRACE(linkClose.name);
        ClearLinkFlags();
        PtyPair stuck;
        PtyPair next;
        UsbComMng usb;
        NiceMock<MockHttpComMng> http;
        ComManager link;
        link.SetTransport(&usb, &http);
        ASSERT_TRUE(link.Connect(stuck.Path(), ComMode::Usb));
        ASSERT_TRUE(stuck.TakeNoBytes());
        ASSERT_TRUE(link.ReserveSend(0x2000, {}, SendQueuePosition::Back));
        ASSERT_TRUE(link.ReserveSend(0x0004, {}, SendQueuePosition::Back));
        // One pass of the worker, as the main window runs it.
        auto pass = RunUntilAsleep([&link] {
            const bool sent = link.SendNext();
            link.Receive();
            return sent;
        });

        auto closing = std::async(std::launch::async, [&link, &linkClose] { linkClose.close(link); });
        ASSERT_EQ(closing.wait_for(kGenerous), std::future_status::ready) << "the close waited for the write";
        ASSERT_EQ(pass.wait_for(kGenerous), std::future_status::ready);
        pass.get();
        EXPECT_FALSE(usb.IsPortOpen());
        EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 0) << "the user would be asked to retry a link he closed";
        EXPECT_EQ(LogManager::GetInstance().m_linkLost, 0);
        EXPECT_EQ(usb.GetSentCount(), 0u);
        EXPECT_EQ(usb.GetReservedCount(), 0u);
        EXPECT_EQ(usb.GetReceivedCount(), 0u);

        ASSERT_TRUE(link.Connect(next.Path(), ComMode::Usb));
        ASSERT_TRUE(link.ReserveSend(0x2000, {}, SendQueuePosition::Back));
        EXPECT_TRUE(link.SendNext());
        // The closed link's requests were numbered 01 and 02.
        EXPECT_EQ(next.Receive(24), "CMD:2000,CNT:03,SUM:AA\r\n");
        EXPECT_FALSE(next.HasPendingBytes(50));
        EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 0);
        link.Disconnect();
    }
}

}  // namespace

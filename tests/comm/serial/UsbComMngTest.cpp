#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>

#include "comm/serial/commands/CMakeCmd.h"
#include "comm/serial/RecordingHub.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/PtyPair.h"
#include "comm/serial/commands/ReleaseWriteLock.h"
#include "comm/serial/UsbComMng.h"
#include "comm/serial/commands/WriteLockSetting.h"
#include "platform/Clock.h"

namespace {

using testing::_;
using testing::NiceMock;

// A reply line as the station writes it: the sets, the checksum over them and CR LF.
std::string StationLine(const std::string& sets) {
    char sum[8] = {};
    std::snprintf(sum, sizeof(sum), "%02X", CMakeCmd::CalcSum(sets + ","));
    return sets + ",SUM:" + sum + "\r\n";
}

class UsbComMngTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_pty.Path().empty());
        m_usb.SetDataIF(&m_data);
        LogManager::GetInstance().m_comErr.Reset();
        LogManager::GetInstance().m_sendFailed = 0;
    }
    void TearDown() override {
        if (m_usb.IsPortOpen()) m_usb.ClosePort();
    }

    bool ReceiveUntil(const std::function<bool()>& done) {
        for (int call = 0; call < 100; ++call) {
            if (!m_usb.Receive()) return false;
            if (done()) return true;
        }
        return false;
    }
    // Lets the station answer the line just written and the transport take the reply in.
    void Answer(const std::string& reply) {
        ASSERT_TRUE(m_pty.Send(reply));
        ASSERT_TRUE(ReceiveUntil([&] { return m_usb.GetReceivedCount() == 1; }));
    }

    PtyPair m_pty;
    NiceMock<RecordingHub> m_data;
    UsbComMng m_usb;
};

TEST_F(UsbComMngTest, FirstReserveSendOf0004PutsTheExactLineOnTheWire) {
    ASSERT_TRUE(m_usb.OpenPort(m_pty.Path()));
    ASSERT_TRUE(m_usb.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    EXPECT_EQ(m_usb.GetReservedCount(), 1u);
    ASSERT_TRUE(m_usb.SendNext());

    EXPECT_EQ(m_pty.Receive(24), "CMD:0004,CNT:01,SUM:AA\r\n");
    EXPECT_FALSE(m_pty.HasPendingBytes(50));
    EXPECT_EQ(m_usb.GetReservedCount(), 0u);
    EXPECT_EQ(m_usb.GetSentCount(), 1u);

    Answer(StationLine("CMD:0004,CNT:01,DATA:00000080"));
    EXPECT_TRUE(m_usb.AnalyzeReceived());
    ASSERT_EQ(m_data.Tables().size(), 1u);
    EXPECT_EQ(m_data.Tables()[0],
              (MemberValues{{"CMD", "0004"}, {"CNT", "01"}, {"DATA", "00000080"}, {"SUM", "B2"}}));
}

TEST_F(UsbComMngTest, WritesTheNextCommandOnlyAfterTheAnsweredOneIsSwept) {
    ASSERT_TRUE(m_usb.OpenPort(m_pty.Path()));
    EXPECT_TRUE(m_usb.SendNext());  // nothing queued: nothing written
    EXPECT_FALSE(m_pty.HasPendingBytes(20));

    ASSERT_TRUE(m_usb.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_usb.ReserveSend(0x2000, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_usb.SendNext());
    EXPECT_EQ(m_pty.Receive(24), "CMD:0004,CNT:01,SUM:AA\r\n");
    EXPECT_TRUE(m_usb.SendNext());
    EXPECT_FALSE(m_pty.HasPendingBytes(20));

    Answer(StationLine("CMD:0004,CNT:01,DATA:00000000"));
    EXPECT_TRUE(m_usb.AnalyzeReceived());
    EXPECT_TRUE(m_usb.SendNext());  // the answered record leaves the list at the next pass only
    EXPECT_FALSE(m_pty.HasPendingBytes(20));
    EXPECT_EQ(m_usb.CheckTimeout(), 0);
    EXPECT_EQ(m_usb.GetSentCount(), 0u);

    ASSERT_TRUE(m_usb.SendNext());
    const std::string second = m_pty.Receive(24);
    EXPECT_EQ(second.substr(0, 16), "CMD:2000,CNT:02,");
    EXPECT_EQ(m_usb.GetReservedCount(), 0u);
}

TEST_F(UsbComMngTest, ReserveSendOfAnUnknownCodeQueuesNothing) {
    EXPECT_FALSE(m_usb.ReserveSend(0xABCD, {}, SendQueuePosition::Back));
    EXPECT_EQ(m_usb.GetReservedCount(), 0u);
}

TEST_F(UsbComMngTest, ReserveSendTraceMasksTheWriteLockReleaseCode) {
    testing::internal::CaptureStderr();
    ASSERT_TRUE(m_usb.ReserveSend(ReleaseWriteLock::kCode, {}, SendQueuePosition::Back));
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("送信予約リストに追加した CMD:E100,CNT:01,DATA:***"), std::string::npos) << trace;
    EXPECT_EQ(trace.find(WriteLockSetting::ReleaseCode()), std::string::npos) << trace;
}

// A receive step sleeps on a silent port until the worker has something to do: a queued request,
// or a time-out pass that took an answered request off the line, or a resend.
TEST_F(UsbComMngTest, AReceiveSleepingOnASilentPortWakesForWork) {
    ASSERT_TRUE(m_usb.OpenPort(m_pty.Path()));
    // Long enough that only a wake ends the sleep before the bound against hanging.
    m_usb.SetReceiveWait(60000);
    const struct {
        const char* name;
        std::function<void()> work;
    } cases[] = {
        {"request queued", [&] { EXPECT_TRUE(m_usb.ReserveSend(0x0004, {}, SendQueuePosition::Back)); }},
        {"answered request taken off the line", [&] { EXPECT_EQ(m_usb.CheckTimeout(), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto receiving = std::async(std::launch::async, [&] { return m_usb.Receive(); });
        c.work();
        ASSERT_EQ(receiving.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_TRUE(receiving.get());
        if (m_usb.GetReservedCount() == 0) continue;
        // The queued request goes out and is answered; its record leaves at the next time-out pass.
        ASSERT_TRUE(m_usb.SendNext());
        ASSERT_EQ(m_pty.Receive(24).size(), 24u);
        Answer(StationLine("CMD:0004,CNT:01,DATA:00000000"));
        ASSERT_TRUE(m_usb.AnalyzeReceived());
        ASSERT_EQ(m_usb.GetSentCount(), 1u);
    }
    EXPECT_EQ(m_usb.GetSentCount(), 0u);
}

// The UI's 100 ms tick analyses and runs the time-out pass whether or not anything came; with
// nothing queued and nothing on the line it must leave the worker's read asleep.
TEST_F(UsbComMngTest, AnIdleAnalysisAndTimeOutPassLeaveTheReadAsleep) {
    ASSERT_TRUE(m_usb.OpenPort(m_pty.Path()));
    constexpr int kWaitMs = 200;
    m_usb.SetReceiveWait(kWaitMs);
    EXPECT_TRUE(m_usb.AnalyzeReceived());
    EXPECT_EQ(m_usb.CheckTimeout(), 0);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(m_usb.Receive());
    // A lower bound only: a read woken for nothing returns at once.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(kWaitMs));
}

TEST_F(UsbComMngTest, OpeningAMissingOrOpenPortFailsAndChangesNothing) {
    EXPECT_FALSE(m_usb.OpenPort(""));
    EXPECT_FALSE(m_usb.OpenPort("/dev/ksv-no-such-port"));
    EXPECT_FALSE(m_usb.IsPortOpen());

    ASSERT_TRUE(m_usb.OpenPort(m_pty.Path()));
    ASSERT_TRUE(m_usb.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    EXPECT_FALSE(m_usb.OpenPort(m_pty.Path()));
    EXPECT_TRUE(m_usb.IsPortOpen());
    EXPECT_EQ(m_usb.GetReservedCount(), 1u);
    ASSERT_TRUE(m_usb.SendNext());
    EXPECT_EQ(m_pty.Receive(24), "CMD:0004,CNT:01,SUM:AA\r\n");
}

TEST_F(UsbComMngTest, ClosingEmptiesTheQueues) {
    ASSERT_TRUE(m_usb.OpenPort(m_pty.Path()));
    ASSERT_TRUE(m_usb.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_usb.ReserveSend(0x2000, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_usb.SendNext());
    ASSERT_EQ(m_pty.Receive(24).size(), 24u);
    Answer(StationLine("CMD:0004,CNT:01,DATA:00000000"));
    ASSERT_EQ(m_usb.GetSentCount(), 1u);
    ASSERT_EQ(m_usb.GetReservedCount(), 1u);

    EXPECT_TRUE(m_usb.ClosePort());
    EXPECT_FALSE(m_usb.IsPortOpen());
    EXPECT_EQ(m_usb.GetSentCount(), 0u);
    EXPECT_EQ(m_usb.GetReservedCount(), 0u);
    EXPECT_EQ(m_usb.GetReceivedCount(), 0u);
    EXPECT_CALL(m_data, ReceiveReply(_, _)).Times(0);
    EXPECT_TRUE(m_usb.AnalyzeReceived());
    EXPECT_FALSE(m_usb.ClosePort());
}

// A reply the station sends after the link was closed answers nothing of the next link: the next
// connection reads only what its own requests brought.
TEST_F(UsbComMngTest, AReplyArrivingAfterCloseNeverReachesTheNextLink) {
    ASSERT_TRUE(m_usb.OpenPort(m_pty.Path()));
    ASSERT_TRUE(m_usb.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_usb.SendNext());
    ASSERT_EQ(m_pty.Receive(24), "CMD:0004,CNT:01,SUM:AA\r\n");
    ASSERT_TRUE(m_usb.ClosePort());
    ASSERT_TRUE(m_pty.Send(StationLine("CMD:0004,CNT:01,DATA:00000080")));

    ASSERT_TRUE(m_usb.OpenPort(m_pty.Path()));
    EXPECT_EQ(m_usb.GetSentCount(), 0u);
    EXPECT_EQ(m_usb.GetReceivedCount(), 0u);
    ASSERT_TRUE(m_usb.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_usb.SendNext());
    ASSERT_EQ(m_pty.Receive(24), "CMD:0004,CNT:02,SUM:AB\r\n");
    ASSERT_TRUE(m_pty.Send(StationLine("CMD:0004,CNT:02,DATA:00000001")));
    ASSERT_TRUE(ReceiveUntil([&] { return m_usb.GetReceivedCount() > 0; }));
    EXPECT_EQ(m_usb.GetReceivedCount(), 1u);
    EXPECT_TRUE(m_usb.AnalyzeReceived());
    ASSERT_EQ(m_data.Tables().size(), 1u);
    EXPECT_EQ(m_data.Tables()[0].at(2), (std::pair<std::string, std::string>{"DATA", "00000001"}));
    EXPECT_EQ(LogManager::GetInstance().m_comErr.kind, ComErrInfo::kNone);
}

TEST_F(UsbComMngTest, ASuccessfulWriteClearsTheRecordedError) {
    ASSERT_TRUE(m_usb.OpenPort(m_pty.Path()));
    LogManager::GetInstance().m_comErr.Set(0x2000, 3, ComErrInfo::kChecksum, 1);
    ASSERT_TRUE(m_usb.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_usb.SendNext());
    const ComErrInfo& err = LogManager::GetInstance().m_comErr;
    EXPECT_EQ(err.code, 0);
    EXPECT_EQ(err.kind, ComErrInfo::kNone);
}

TEST_F(UsbComMngTest, AFailedWriteDropsTheCommand) {
    ASSERT_TRUE(m_usb.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    LogManager::GetInstance().m_comErr.Set(0x2000, 3, ComErrInfo::kChecksum, 1);
    EXPECT_FALSE(m_usb.SendNext());  // the port is closed
    EXPECT_EQ(m_usb.GetReservedCount(), 0u);
    EXPECT_EQ(m_usb.GetSentCount(), 0u);
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 1);
    EXPECT_EQ(LogManager::GetInstance().m_comErr.kind, ComErrInfo::kChecksum);
    LogManager::GetInstance().m_sendFailed = 0;
}

TEST_F(UsbComMngTest, RepliesWithoutAHubAreRefused) {
    UsbComMng usb;
    MemValSet set;
    ASSERT_TRUE(set.SetMemVal("CMD", "0004"));
    EXPECT_FALSE(usb.HandOverReply(&set, 1));
    EXPECT_FALSE(usb.HandOverMultiReply({set}));
}

TEST_F(UsbComMngTest, StationHangingUpMidReplyEndsInACleanReceiveError) {
    ASSERT_TRUE(m_usb.OpenPort(m_pty.Path()));
    ASSERT_TRUE(m_usb.ReserveSend(0x2000, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_usb.SendNext());
    ASSERT_TRUE(m_pty.Send("CMD:2000,CNT:01,DA"));
    m_pty.CloseMaster();
    EXPECT_FALSE(ReceiveUntil([] { return false; }));
    EXPECT_FALSE(m_usb.Receive());
    EXPECT_EQ(m_usb.GetReceivedCount(), 0u);
    EXPECT_TRUE(m_usb.AnalyzeReceived());
    EXPECT_TRUE(m_usb.ClosePort());
}

}  // namespace

namespace {

// A settings write times out and the pass books its resend; the station's RES:OK comes before the
// resend leaves. The answer is taken and the line never reaches the station a second time.
TEST_F(UsbComMngTest, AnAnswerAfterTheTimeOutBookedTheResendKeepsTheLineFromGoingAgain) {
    platform::Clock::SetFakeTick(1000);
    ASSERT_TRUE(m_usb.OpenPort(m_pty.Path()));
    const CmdParamMap write = {{"Unit", "01"}, {"Pos", "0001"}, {"All", "0001"}, {"DATA", "13"}};
    ASSERT_TRUE(m_usb.ReserveSend(0x3110, write, SendQueuePosition::Front));
    ASSERT_TRUE(m_usb.SendNext());
    const std::string line = "CMD:3110,CNT:01,LEN:0001,POS:0000,ALL:0001,UNIT:01,DATA:13";
    EXPECT_EQ(m_pty.Receive(StationLine(line).size()), StationLine(line));
    platform::Clock::AdvanceFakeTick(SendCmdInfo::kDefaultTimeoutMs + 1);
    EXPECT_EQ(m_usb.CheckTimeout(), 1);
    EXPECT_EQ(m_usb.GetReservedCount(), 1u) << "the resend is booked";

    Answer(StationLine("CMD:3110,CNT:01,UNIT:01,RES:OK"));
    m_usb.AnalyzeReceived();
    EXPECT_EQ(m_data.Tables().size(), 1u) << "the answer is taken";
    EXPECT_EQ(m_usb.GetReservedCount(), 0u);
    EXPECT_TRUE(m_usb.SendNext());
    EXPECT_FALSE(m_pty.HasPendingBytes(50));
    platform::Clock::UseSystemClock();
}

}  // namespace

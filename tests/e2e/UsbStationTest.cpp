/*
 * Runs the USB transport alone against a simulated station and follows requests from the queue to
 * the table the hub gets, with the station misbehaving in chosen ways. A request is reserved,
 * written by SendNext, read back by Receive, matched by AnalyzeReceived and removed from the sent
 * list by CheckTimeout, and the tests call these steps by hand to stop between them. Two clocks
 * are in play: request time-outs follow an injected tick that moves only when a test advances it,
 * while waits for the station's thread use real time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comm/serial/trace/LogManager.h"
#include "comm/serial/RecordingHub.h"
#include "comm/serial/UsbComMng.h"
#include "platform/Clock.h"
#include "sim/Hex.h"
#include "sim/SerialStation.h"

namespace {

using std::chrono::milliseconds;
using testing::NiceMock;

constexpr milliseconds kGenerous{5000};  // a bound against hanging, never a speed goal
// The first tick at which a request is overdue; an age equal to the time-out itself is still in
// time.
constexpr uint32_t kPastTimeoutMs = SendCmdInfo::kDefaultTimeoutMs + 1;
// The whole line for code 0004 when it is the first request on the port. A resend repeats it
// unchanged, CNT included.
const std::string kSwitchLine = "CMD:0004,CNT:01,SUM:AA";

// The USB transport on the simulated station's pty, with the tick injected and a hub that keeps
// every table it is given.
class UsbStationTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto model = ksvsim::StationModel::LoadFile(KSV_SIM_STATIONS_DIR "/sample.json", error);
        ASSERT_TRUE(model) << error;
        // Taken before the model is moved into the station, after which it can no longer be read
        // here.
        m_readOnlyHex = ksvsim::ToHex(model->ReadOnlyData());
        m_station = std::make_unique<ksvsim::SerialStation>(std::move(*model));
        ASSERT_TRUE(m_station->Start(error)) << error;
        platform::Clock::SetFakeTick(1000);
        LogManager::GetInstance().m_comErr.Reset();
        m_usb.SetDataIF(&m_hub);
        ASSERT_TRUE(m_usb.OpenPort(m_station->SlavePath()));
    }
    void TearDown() override {
        // One test closes the port itself, so it may already be shut.
        if (m_usb.IsPortOpen()) m_usb.ClosePort();
        m_station->Stop();
        platform::Clock::UseSystemClock();
    }

    // Reads the port until count lines wait for analysis; false on a read error or when they do
    // not come.
    bool ReceiveLines(size_t count) {
        // Real time, because the injected tick stands still during the loop and a deadline on it
        // would never pass.
        const auto deadline = std::chrono::steady_clock::now() + kGenerous;
        // The count is of all lines waiting, not of new ones: lines not yet analysed count towards
        // the next call.
        while (m_usb.GetReceivedCount() < count) {
            if (!m_usb.Receive() || std::chrono::steady_clock::now() > deadline) return false;
        }
        return true;
    }
    // One request's full road: written, answered, analysed, swept by the next time-out pass.
    void RoundTrip() {
        // Needs a request already reserved. A failed ASSERT here leaves only this helper, and the
        // calling test goes on.
        ASSERT_TRUE(m_usb.SendNext());
        ASSERT_TRUE(ReceiveLines(1));
        EXPECT_TRUE(m_usb.AnalyzeReceived());
        // Matching a reply does not take its request off the sent list; this pass does, which is
        // why the count is checked only afterwards.
        EXPECT_EQ(m_usb.CheckTimeout(), 0);
        EXPECT_EQ(m_usb.GetSentCount(), 0u);
    }
    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        // The first pair of each table is CMD, so its value is the code; at() throws on an empty
        // table.
        for (const MemberValues& table : m_hub.Tables()) codes.push_back(table.at(0).second);
        return codes;
    }

    std::unique_ptr<ksvsim::SerialStation> m_station;
    std::string m_readOnlyHex;
    // Declared before the transport, so it is destroyed after the transport that was given its
    // address.
    NiceMock<RecordingHub> m_hub;
    UsbComMng m_usb;
};

TEST_F(UsbStationTest, SwitchUnitOrderAndReadOnlyDataPassEveryGateAndReachTheHub) {
    for (const uint16_t code : {0x0004, 0x2000, 0x7010}) ASSERT_TRUE(m_usb.ReserveSend(code, {}, SendQueuePosition::Back));
    for (int i = 0; i < 3; ++i) RoundTrip();

    // CNT numbers the requests in sending order. In the unit order each entry is a two-digit
    // place, an eight-digit unit word and a semicolon: 012B080100; is place 01 with word 2B080100.
    const std::vector<MemberValues> expected = {
        {{"CMD", "0004"}, {"CNT", "01"}, {"DATA", "00000102"}, {"SUM", "AD"}},
        {{"CMD", "2000"}, {"CNT", "02"}, {"DATA", "0007000000;012B080100;022B180101;0351080400;04D3001010;"}, {"SUM", "28"}},
    };
    ASSERT_EQ(m_hub.Tables().size(), 3u);
    EXPECT_EQ(m_hub.Tables()[0], expected[0]);
    EXPECT_EQ(m_hub.Tables()[1], expected[1]);
    const MemberValues& readOnly = m_hub.Tables()[2];
    // The fifth pair is only counted, its value is not compared.
    ASSERT_EQ(readOnly.size(), 5u);
    EXPECT_EQ(readOnly[0], (std::pair<std::string, std::string>{"CMD", "7010"}));
    EXPECT_EQ(readOnly[1], (std::pair<std::string, std::string>{"CNT", "03"}));
    EXPECT_EQ(readOnly[2], (std::pair<std::string, std::string>{"RES", "OK"}));
    EXPECT_EQ(readOnly[3], (std::pair<std::string, std::string>{"DATA", m_readOnlyHex}));
    EXPECT_EQ(LogManager::GetInstance().m_comErr.kind, ComErrInfo::kNone);
    EXPECT_TRUE(m_station->RefusedLines().empty());
}

TEST_F(UsbStationTest, ReplyTornOverThreeWritesWithGarbageBeforeItIsTakenAsOneLine) {
    m_station->AddFault({.kind = ksvsim::FaultKind::Garbage, .code = 0x0004});
    m_station->AddFault({.kind = ksvsim::FaultKind::Torn, .code = 0x0004, .pieces = 3});
    ASSERT_TRUE(m_usb.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    // Both faults hit the same reply. Receive has to go on collecting pieces until a full line
    // stands, since RoundTrip waits for one.
    RoundTrip();

    EXPECT_TRUE(m_station->WaitForWrites(3, kGenerous));
    EXPECT_EQ(Codes(), std::vector<std::string>{"0004"});
    EXPECT_EQ(m_hub.Tables()[0].at(2), (std::pair<std::string, std::string>{"DATA", "00000102"}));
}

TEST_F(UsbStationTest, TwoRepliesInOneWriteAreBothTaken) {
    // The first reply is held back and goes out together with the reply to the resend.
    m_station->AddFault({.kind = ksvsim::FaultKind::TwoLines, .code = 0x0004});
    ASSERT_TRUE(m_usb.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_usb.SendNext());
    // The station must have the first line before time moves on, so that the reply it holds back
    // is the one to the first write.
    ASSERT_TRUE(m_station->WaitForReceived(1, kGenerous));
    platform::Clock::AdvanceFakeTick(kPastTimeoutMs);
    // The answer 1 means first resend: the request is queued again and the next SendNext writes
    // it.
    ASSERT_EQ(m_usb.CheckTimeout(), 1);
    ASSERT_TRUE(m_usb.SendNext());

    ASSERT_TRUE(ReceiveLines(2));
    ASSERT_TRUE(m_station->WaitForWrites(1, kGenerous));
    // A single write proves that both lines came together; otherwise the test would pass without
    // trying the split.
    ASSERT_EQ(m_station->Writes().size(), 1u);
    EXPECT_EQ(m_station->Writes()[0], "CMD:0004,CNT:01,DATA:00000102,SUM:AD\r\nCMD:0004,CNT:01,DATA:00000102,SUM:AD\r\n");
    EXPECT_EQ(m_usb.GetReceivedCount(), 2u);
    // Two replies share one CNT and one request, so the result is left unchecked; what counts is
    // that both lines leave the queue.
    m_usb.AnalyzeReceived();
    EXPECT_EQ(m_usb.GetReceivedCount(), 0u);
    EXPECT_EQ(m_usb.CheckTimeout(), 0);
    EXPECT_EQ(m_usb.GetSentCount(), 0u);
}

TEST_F(UsbStationTest, SilentStationGetsTheSameLineThreeTimesAndCheckTimeoutThenAnswers3) {
    // A count of -1 keeps the fault in force for all three writes.
    m_station->AddFault({.kind = ksvsim::FaultKind::Silence, .code = 0x0004, .count = -1});
    ASSERT_TRUE(m_usb.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_usb.SendNext());
    for (const uint8_t resends : {1, 2}) {
        // Traced with time-out T: sent at 1000, the age at 1000+T is exactly T and gives 0, and
        // one tick later it gives 1. The resend restarts the age, so the second round takes the
        // same steps and gives 2.
        platform::Clock::AdvanceFakeTick(kPastTimeoutMs - 1);
        EXPECT_EQ(m_usb.CheckTimeout(), 0);  // not yet overdue
        platform::Clock::AdvanceFakeTick(1);
        EXPECT_EQ(m_usb.CheckTimeout(), resends);
        ASSERT_TRUE(m_usb.SendNext());
    }
    platform::Clock::AdvanceFakeTick(kPastTimeoutMs);
    // The third overdue pass gives up instead of queueing again, so three lines went out in all
    // and both lists end empty.
    EXPECT_EQ(m_usb.CheckTimeout(), 3);

    ASSERT_TRUE(m_station->WaitForReceived(3, kGenerous));
    EXPECT_EQ(m_station->ReceivedLines(), (std::vector<std::string>{kSwitchLine, kSwitchLine, kSwitchLine}));
    EXPECT_EQ(m_usb.GetSentCount(), 0u);
    EXPECT_EQ(m_usb.GetReservedCount(), 0u);
    EXPECT_TRUE(m_hub.Tables().empty());
}

// The answered record stays listed until the next time-out pass; the late reply to its first
// write carries the same CNT and code and must not reach the hub a second time.
TEST_F(UsbStationTest, LateReplyToAResentCommandIsMatchedOnce) {
    // Ten minutes is far beyond any wait here, so the reply comes only when the test releases it.
    m_station->AddFault({.kind = ksvsim::FaultKind::Late, .code = 0x0004, .delayMs = 600000});
    ASSERT_TRUE(m_usb.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_usb.ReserveSend(0x2000, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_usb.SendNext());
    ASSERT_TRUE(m_station->WaitForReceived(1, kGenerous));
    platform::Clock::AdvanceFakeTick(kPastTimeoutMs);
    ASSERT_EQ(m_usb.CheckTimeout(), 1);

    // The resend goes ahead of 2000, which was queued before the time-out; the code that arrives
    // below shows it.
    ASSERT_TRUE(m_usb.SendNext());  // the resend is answered at once
    ASSERT_TRUE(ReceiveLines(1));
    EXPECT_TRUE(m_usb.AnalyzeReceived());
    EXPECT_EQ(Codes(), std::vector<std::string>{"0004"});

    m_station->ReleaseHeldReplies();  // now the reply to the first write comes
    ASSERT_TRUE(ReceiveLines(1));
    // No time-out pass has run since the match, so the answered request is still listed when this
    // second reply is analysed.
    m_usb.AnalyzeReceived();
    EXPECT_EQ(Codes(), std::vector<std::string>{"0004"});

    // Now the answered request is swept, and the waiting 2000 makes its normal round.
    EXPECT_EQ(m_usb.CheckTimeout(), 0);
    RoundTrip();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"0004", "2000"}));
}

TEST_F(UsbStationTest, StationClosingThePortMidReplyEndsInACleanReceiveError) {
    m_station->AddFault({.kind = ksvsim::FaultKind::CloseMidReply, .code = 0x2000});
    ASSERT_TRUE(m_usb.ReserveSend(0x2000, {}, SendQueuePosition::Back));
    ASSERT_TRUE(m_usb.SendNext());

    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    // Receive may succeed a few times before the closed port shows, so it is repeated until it
    // fails or time runs out.
    bool failed = false;
    while (!failed && std::chrono::steady_clock::now() < deadline) failed = !m_usb.Receive();
    ASSERT_TRUE(failed);
    EXPECT_TRUE(m_station->WaitForEnd(kGenerous));
    EXPECT_TRUE(m_station->IsClosed());
    EXPECT_FALSE(m_usb.Receive());
    // The half line that did arrive is not counted as received, so the analysis finds nothing and
    // still returns true.
    EXPECT_EQ(m_usb.GetReceivedCount(), 0u);
    EXPECT_TRUE(m_usb.AnalyzeReceived());
    EXPECT_TRUE(m_hub.Tables().empty());
    EXPECT_TRUE(m_usb.ClosePort());
    // Closing drops the request that was never answered.
    EXPECT_EQ(m_usb.GetSentCount(), 0u);
}

TEST_F(UsbStationTest, WorkerThreadPollingAndUiAnalysisRunTogether) {
    // As in the program: one thread writes and reads in a loop, the other queues, analyses and
    // runs the time-out pass.
    std::atomic<bool> polling = true;
    // No ASSERT may stand between here and the join: it would return from the test and destroy a
    // running std::thread, which ends the program.
    std::thread worker([&] {
        while (polling.load()) {
            m_usb.SendNext();
            m_usb.Receive();
        }
    });
    for (const uint16_t code : {0x0004, 0x2000, 0x7010}) m_usb.ReserveSend(code, {}, SendQueuePosition::Back);
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    while (m_hub.Tables().size() < 3 && std::chrono::steady_clock::now() < deadline) {
        m_usb.AnalyzeReceived();
        m_usb.CheckTimeout();
    }
    // Must come before the join, or the worker would loop on and the join would never return.
    polling = false;
    worker.join();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"0004", "2000", "7010"}));
    // Exactly three lines means no resend. The tick stands still, so no request grows overdue
    // however slowly the threads run.
    EXPECT_EQ(m_station->ReceivedLines().size(), 3u);
}

}  // namespace

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "comm/serial/ComManager.h"
#include "comm/serial/RecordingHub.h"
#include "comm/serial/UsbComMng.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/webapi/HttpComManager.h"
#include "data/RefusedWrite.h"
#include "platform/Clock.h"
#include "platform/CurlHttpTransport.h"
#include "sim/SerialStation.h"
#include "sim/WebStation.h"

namespace {

using std::chrono::milliseconds;
using testing::NiceMock;

constexpr milliseconds kGenerous{5000};  // a bound against hanging, never a speed goal
constexpr int kHeldUntilReleased = 600000;
// Later than a web request's time-out (1000 ms), within a serial one's (3000 ms).
constexpr uint32_t kTwoSecondsLate = 2000;
// The web transport waits for a silent station no longer than its command's time-out and the
// no-response limit; this bounds the test against hanging, far above that.
constexpr std::chrono::seconds kLinkEndBound{30};
constexpr uint32_t kClockStepMs = 500;
constexpr uint8_t kGivenUp = 3;
const CmdParamMap kSettingsWrite{{"Unit", "01"}, {"Pos", "0000"}, {"All", "0001"}, {"DATA", "00"}};

ksvsim::StationModel Sample() {
    std::string error;
    auto model = ksvsim::StationModel::LoadFile(KSV_SIM_STATIONS_DIR "/sample.json", error);
    EXPECT_TRUE(model) << error;
    return *model;
}

// Gives the first unit with inputs this input byte.
void SetFirstInput(ksvsim::StationModel& model, uint8_t value) {
    for (ksvsim::StationUnit& unit : model.Units()) {
        if (unit.input.empty()) continue;
        unit.input[0] = value;
        return;
    }
    ADD_FAILURE() << "the sample station has no unit with inputs";
}

// Both transports behind the switch with a hub that keeps every table, and one simulated station
// per road; each test runs over the road its parameter names.
class LinkFailuresE2eTest : public testing::TestWithParam<ComMode> {
protected:
    void SetUp() override {
        platform::Clock::SetFakeTick(1000);
        LogManager& status = LogManager::GetInstance();
        status.m_sendFailed = 0;
        status.m_linkLost = 0;
        m_switch.SetTransport(&m_usb, &m_http);
        m_switch.SetDataIF(&m_hub);
        StartStation();
    }
    void TearDown() override {
        m_switch.Disconnect();
        StopStation();
        platform::Clock::UseSystemClock();
        LogManager::GetInstance().m_sendFailed = 0;
        LogManager::GetInstance().m_linkLost = 0;
    }
    static bool Web() { return GetParam() == ComMode::Http; }

    // A fresh station on the road of the test, connected.
    void StartStation() {
        std::string error;
        m_linesSent = 0;
        if (Web()) {
            m_web = std::make_unique<ksvsim::WebStation>(Sample());
            ASSERT_TRUE(m_web->Start(error)) << error;
            ASSERT_TRUE(m_switch.Connect(m_web->Address(), ComMode::Http));
        } else {
            m_serial = std::make_unique<ksvsim::SerialStation>(Sample());
            ASSERT_TRUE(m_serial->Start(error)) << error;
            ASSERT_TRUE(m_switch.Connect(m_serial->SlavePath(), ComMode::Usb));
        }
    }
    // The station program ends: its port or its web server goes away.
    void StopStation() {
        if (m_web) m_web->Stop();
        if (m_serial) m_serial->Stop();
    }

    // Every reply of this command is held back until released.
    void HoldReplies(uint16_t code) {
        if (Web()) {
            ksvsim::WebFault late = ksvsim::WebFault::Of(ksvsim::WebFaultKind::Late, code);
            late.delayMs = kHeldUntilReleased;
            late.count = -1;
            m_web->AddFault(late);
        } else {
            ksvsim::FaultRule late = ksvsim::FaultRule::Make(ksvsim::FaultKind::Late, code, -1);
            late.delayMs = kHeldUntilReleased;
            m_serial->AddFault(late);
        }
    }
    void ChangeStation(const std::function<void(ksvsim::StationModel&)>& change) {
        if (Web())
            m_web->UpdateModel(change);
        else
            m_serial->UpdateModel(change);
    }
    // One queued request through send, read and analysis, its reply coming lateMs after it went
    // out (on the injected clock); false when a step failed.
    bool ExchangeLate(uint32_t lateMs) {
        const size_t tablesBefore = m_hub.Tables().size();
        auto sending = std::async(std::launch::async, [this] { return m_switch.SendNext(); });
        if (Web()) {
            if (!m_web->WaitForHeld(1, kGenerous)) return false;
        } else {
            if (!sending.get() || !m_serial->WaitForReceived(++m_linesSent, kGenerous)) return false;
        }
        platform::Clock::AdvanceFakeTick(lateMs);
        if (Web()) {
            m_web->ReleaseHeldReplies();
            if (!sending.get()) return false;
        } else {
            m_serial->ReleaseHeldReplies();
        }
        const auto deadline = std::chrono::steady_clock::now() + kGenerous;
        while (m_hub.Tables().size() == tablesBefore && std::chrono::steady_clock::now() < deadline) {
            m_switch.Receive();
            m_switch.AnalyzeReceived();
        }
        m_switch.CheckTimeout();  // sweeps the answered command, as the program's next tick does
        return m_hub.Tables().size() > tablesBefore;
    }
    // Polls as the program does, the injected clock running on by clockStepMs each pass, until
    // the link ends: a send failed, or a command was given up. False when it never does.
    bool RunUntilTheLinkEnds(uint32_t clockStepMs) {
        const auto deadline = std::chrono::steady_clock::now() + kLinkEndBound;
        while (std::chrono::steady_clock::now() < deadline) {
            m_switch.SendNext();
            m_switch.Receive();
            m_switch.AnalyzeReceived();
            if (static_cast<uint8_t>(m_switch.CheckTimeout()) == kGivenUp) return true;
            if (LogManager::GetInstance().m_sendFailed != 0) return true;
            platform::Clock::AdvanceFakeTick(clockStepMs);
        }
        return false;
    }
    // Polls until every queued request is answered and analysed.
    bool RunUntilAnswered() {
        const size_t tablesBefore = m_hub.Tables().size();
        const auto deadline = std::chrono::steady_clock::now() + kGenerous;
        while (m_hub.Tables().size() == tablesBefore) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_switch.SendNext();
            m_switch.Receive();
            m_switch.AnalyzeReceived();
            m_switch.CheckTimeout();
        }
        return true;
    }

    std::unique_ptr<ksvsim::SerialStation> m_serial;
    std::unique_ptr<ksvsim::WebStation> m_web;
    size_t m_linesSent = 0;  // lines the serial station has received
    platform::CurlHttpTransport m_transport;
    HttpComManager m_http{m_transport};
    UsbComMng m_usb;
    ComManager m_switch;
    NiceMock<RecordingHub> m_hub;
};

// A station that answers every request two seconds late: each reply carries the station's
// values of that moment, and the hub gets every one of them.
TEST_P(LinkFailuresE2eTest, StationAnsweringEveryRequestTwoSecondsLateUpdatesTheValues) {
    HoldReplies(0x6000);
    std::set<MemberValues> tables;
    for (const uint8_t input : {0x11, 0x22, 0x33}) {
        SCOPED_TRACE(input);
        ChangeStation([input](ksvsim::StationModel& model) { SetFirstInput(model, input); });
        ASSERT_TRUE(m_switch.ReserveSend(0x6000, {}, SendQueuePosition::Back));
        ASSERT_TRUE(ExchangeLate(kTwoSecondsLate));
        tables.insert(m_hub.Tables().back());
    }
    EXPECT_EQ(tables.size(), 3u) << "each late reply brought the values of its moment";
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 0);
}

// A refused write is told whenever its answer comes; over the web an HTTP 500 is the station's
// own error, a 400 its refusal.
TEST_P(LinkFailuresE2eTest, WriteRefusedAfterItsTimeOutIsStillTold) {
    struct Case {
        int status;
        RefusedWrite::Why why;
    };
    const std::vector<Case> cases = Web() ? std::vector<Case>{{400, RefusedWrite::Why::Refused},
                                                              {500, RefusedWrite::Why::StationError}}
                                          : std::vector<Case>{{0, RefusedWrite::Why::Refused}};
    HoldReplies(0x3110);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        if (Web())
            m_web->AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::ErrorStatus, 0x3110, c.status));
        else
            m_serial->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::ResNg, 0x3110));
        ASSERT_TRUE(m_switch.ReserveSend(0x3110, kSettingsWrite, SendQueuePosition::Back));
        ASSERT_TRUE(ExchangeLate(kTwoSecondsLate));
        const MemberValues& table = m_hub.Tables().back();
        std::vector<MemValSet> sets(table.size());
        for (size_t i = 0; i < table.size(); ++i) ASSERT_TRUE(sets[i].SetMemVal(table[i].first, table[i].second));
        const auto refused = RefusedWrite::FromReply(sets.data(), static_cast<int>(sets.size()));
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(*refused, (RefusedWrite{RefusedWrite::What::Settings, 1, c.why}));
    }
}

// A station that stops answering ends the link as one that does not answer: no-response, not lost.
TEST_P(LinkFailuresE2eTest, StationThatNeverAnswersEndsTheLinkAsNoResponse) {
    ASSERT_TRUE(m_switch.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    ASSERT_TRUE(RunUntilAnswered());
    HoldReplies(0x2000);
    ASSERT_TRUE(m_switch.ReserveSend(0x2000, {}, SendQueuePosition::Back));
    ASSERT_TRUE(RunUntilTheLinkEnds(kClockStepMs));
    EXPECT_EQ(LogManager::GetInstance().m_linkLost, 0);
}

// A station that has answered and then goes away (the program ended, the port or the connection
// closed) is told as a lost link, not as a silent one.
TEST_P(LinkFailuresE2eTest, StationGoneAfterAnsweringIsALostLink) {
    for (const bool ended : {true, false}) {
        SCOPED_TRACE(ended ? "station program ended" : "connection closed mid-reply");
        m_switch.Disconnect();
        StopStation();
        LogManager::GetInstance().m_sendFailed = 0;
        LogManager::GetInstance().m_linkLost = 0;
        StartStation();
        ASSERT_TRUE(m_switch.ReserveSend(0x0004, {}, SendQueuePosition::Back));
        ASSERT_TRUE(RunUntilAnswered());
        if (ended)
            StopStation();
        else if (Web())
            m_web->AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::CloseConnection));
        else
            m_serial->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::CloseMidReply));
        ASSERT_TRUE(m_switch.ReserveSend(0x2000, {}, SendQueuePosition::Back));
        ASSERT_TRUE(RunUntilTheLinkEnds(0));  // no time-out can end it
        EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 1);
        EXPECT_EQ(LogManager::GetInstance().m_linkLost, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(BothRoads, LinkFailuresE2eTest, testing::Values(ComMode::Usb, ComMode::Http),
                         [](const testing::TestParamInfo<ComMode>& info) {
                             return info.param == ComMode::Usb ? "Usb" : "Web";
                         });

}  // namespace

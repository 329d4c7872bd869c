#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "comm/serial/ComManager.h"
#include "comm/serial/TransportMocks.h"
#include "comm/serial/UsbComMng.h"
#include "comm/serial/trace/CommCounter.h"
#include "comm/serial/trace/LogManager.h"
#include "data/CDataMgr.h"
#include "data/RequestGroup.h"
#include "platform/Clock.h"
#include "sim/Hex.h"
#include "sim/SerialStation.h"

namespace {

constexpr std::chrono::milliseconds kGenerous{10000};  // a bound against hanging, never a speed goal
constexpr int kHeldUntilReleased = 600000;
constexpr uint32_t kPastTheTimeOut = 3001;

// 18 units: the terminal, sixteen units with channels (8-point inputs and 16-point outputs, the
// first output forced) and an end unit, which has no channel count.
ksvsim::StationModel EighteenUnits(const std::string& diagnosis) {
    std::string units = R"({"word": "07000000"})";
    for (int i = 1; i <= 16; ++i) {
        units += i % 2 == 1 ? R"(, {"word": "2B080100"})" : R"(, {"word": "2C100002"})";
    }
    units += R"(, {"word": "E7000000"})";
    std::string error;
    auto model = ksvsim::StationModel::LoadText(
        R"({"switches": "00000102", "diagnosis": ")" + diagnosis + R"(", "units": [)" + units + "]}", error);
    EXPECT_TRUE(model) << error;
    ksvsim::StationModel station = model.value_or(ksvsim::StationModel{});
    EXPECT_TRUE(station.SetForce(2, false, {0x00, 0x01}, {0x00, 0x01}));
    return station;
}

// The hub on the real switch and USB transport, on the simulated station's pty, driven as the
// main window drives it: the worker's send and receive steps, the UI's 100 ms analysis and
// time-out pass, and the error report after a resend.
class StartUpCount : public testing::Test {
public:
    CDataMgr& Hub() { return m_hub; }
    ksvsim::SerialStation& Station() { return *m_station; }

    // One round of the worker and the UI timer; false when the link would be given up.
    bool Pump() {
        if (!m_hub.SendNext()) return false;
        m_hub.Receive();
        if (m_usb.GetReceivedCount() > 0) m_hub.AnalyzeReceived();
        const int32_t timeout = m_hub.CheckTimeout();
        if (timeout == 3 || LogManager::GetInstance().m_sendFailed != 0) return false;
        if (timeout != 0) {
            ++m_resends;
            m_hub.RequestSequence(kGroupCommandError);
        }
        return true;
    }
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kGenerous;
        while (!done()) {
            if (!Pump() || std::chrono::steady_clock::now() > deadline) return false;
        }
        return true;
    }
    bool Quiet() {
        return m_usb.GetReservedCount() == 0 && m_usb.GetSentCount() == 0 && m_usb.GetReceivedCount() == 0;
    }
    bool RunUntilQuiet() {
        return RunUntil([this] { return Quiet(); });
    }
    // Lines the station received for a command code.
    std::vector<std::string> LinesOf(const std::string& code) const {
        std::vector<std::string> lines;
        for (const std::string& line : m_station->ReceivedLines()) {
            if (line.rfind("CMD:" + code + ",", 0) == 0) lines.push_back(line);
        }
        return lines;
    }
    bool StationGot(const std::string& code) const { return !LinesOf(code).empty(); }

protected:
    void SetUp() override {
        platform::Clock::SetFakeTick(1000);
        LogManager::GetInstance().m_comErr.Reset();
        LogManager::GetInstance().m_sendFailed = 0;
        m_hub.SetComManager(&m_switch, &m_usb, &m_http);
        m_switch.SetDataIF(&m_hub);
    }
    void TearDown() override {
        m_hub.Disconnect();
        if (m_station) m_station->Stop();
        CommCounter::GetInstance().Reset(0);
        platform::Clock::UseSystemClock();
    }

    void Connect(ksvsim::StationModel model) {
        m_station = std::make_unique<ksvsim::SerialStation>(std::move(model));
        std::string error;
        ASSERT_TRUE(m_station->Start(error)) << error;
        ASSERT_TRUE(m_hub.Connect(m_station->SlavePath(), ComMode::Usb));
        CommCounter::GetInstance().Reset(1);  // as at the start of communication
    }

    testing::NiceMock<MockHttpComMng> m_http;
    UsbComMng m_usb;
    ComManager m_switch;
    CDataMgr m_hub;
    std::unique_ptr<ksvsim::SerialStation> m_station;
    int m_resends = 0;
};

// One batch of requests, queued on a connected station; its last reply is held back.
struct Batch {
    const char* name;
    unsigned partChars;
    std::function<void(StartUpCount&)> queue;
    const char* lastCode;
    uint16_t expected;
    int resends;
};

void PrintTo(const Batch& batch, std::ostream* out) {
    *out << batch.name;
}

class StartUpCountBatch : public StartUpCount, public testing::WithParamInterface<Batch> {};

// Start-up: 0004, 2000, 7010; then 3010 and 0010 for each of the 18 units, 1010 for the first
// five and 1020 for the four of them with channels, 5001 and 5002 (in parts: a forced unit).
void StartUp(StartUpCount& test) {
    test.Hub().RequestSequence(kGroupOnConnect);
    ASSERT_TRUE(test.RunUntilQuiet());
    test.Hub().RequestSequence(kGroupUnitsKnown);
}

void OnConnectWithErrorReport(StartUpCount& test) {
    test.Hub().RequestSequence(kGroupOnConnect);
    test.Hub().RequestSequence(kGroupCommandError);  // it awaits no reply
}

void OnConnectWithOneResend(StartUpCount& test) {
    test.Station().AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, 0x2000));
    test.Hub().RequestSequence(kGroupOnConnect);
    ASSERT_TRUE(test.RunUntil([&] { return test.StationGot("2000"); }));
    platform::Clock::AdvanceFakeTick(kPastTheTimeOut);  // unanswered: the unit order is sent again
}

void SettingsWriteInTwoLines(StartUpCount& test) {
    test.Hub().RequestSequence(kGroupOnConnect);
    ASSERT_TRUE(test.RunUntilQuiet());
    // 256 bytes of the terminal's settings: two lines, the last of which awaits the write's reply.
    ASSERT_TRUE(test.Hub().ComSendData({3, 1, 1, 0}, SendCmdParams{256, 0, 0, 3}, SendQueuePosition::Front));
    ASSERT_TRUE(test.Hub().ComSendData({3, 0, 1, 0}, SendCmdParams{0, 0, 0, 0}, SendQueuePosition::Back));
}

// 256 data characters a line: each unit's settings (512 characters) come in two parts.
const Batch kBatches[] = {
    {"StartUpWithSettingsAndForceStateInParts", 256, StartUp, "5002", 50, 0},
    {"ErrorReportQueuedDuringTheBatch", 1024, OnConnectWithErrorReport, "7010", 3, 0},
    {"OneCommandResentOnceThenAnswered", 1024, OnConnectWithOneResend, "7010", 3, 1},
    {"MultiLineSettingsWriteAndReadBack", 1024, SettingsWriteInTwoLines, "3010", 5, 0},
};

TEST_P(StartUpCountBatch, AnsweredReachesExpectedExactlyWhenEveryReplyIsIn) {
    const Batch& batch = GetParam();
    ksvsim::StationModel station = EighteenUnits("00");
    station.SetPartChars(batch.partChars);
    Connect(std::move(station));
    ksvsim::FaultRule held = ksvsim::FaultRule::Make(
        ksvsim::FaultKind::Late, static_cast<uint16_t>(std::stoi(batch.lastCode, nullptr, 16)));
    held.delayMs = kHeldUntilReleased;
    m_station->AddFault(held);
    batch.queue(*this);

    // Everything is in but the held reply.
    ASSERT_TRUE(RunUntil([&] {
        return m_usb.GetReservedCount() == 0 && m_usb.GetReceivedCount() == 0 && StationGot(batch.lastCode);
    }));
    const CommCounter& counter = CommCounter::GetInstance();
    EXPECT_EQ(counter.GetExpected(), batch.expected);
    EXPECT_EQ(counter.GetAnswered(), batch.expected - 1);

    m_station->ReleaseHeldReplies();
    ASSERT_TRUE(RunUntilQuiet());
    EXPECT_EQ(counter.GetExpected(), batch.expected);
    EXPECT_EQ(counter.GetAnswered(), counter.GetExpected());
    EXPECT_EQ(counter.GetSent(), counter.GetAnswered());  // what the start-up waits for
    EXPECT_EQ(m_resends, batch.resends);
}

INSTANTIATE_TEST_SUITE_P(Batches, StartUpCountBatch, testing::ValuesIn(kBatches),
                         [](const testing::TestParamInfo<Batch>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StartUpCount, DiagnosisPassesNeverAskAUnitWithoutChannelsForItsChannelsAndTheLinkStaysUp) {
    Connect(EighteenUnits("01"));  // the station reports a diagnosis: every cyclic pass asks units
    m_hub.RequestSequence(kGroupOnConnect);
    ASSERT_TRUE(RunUntilQuiet());
    ASSERT_EQ(m_hub.GetUnitCount(), 18);
    m_hub.RequestSequence(kGroupUnitsKnown);
    ASSERT_TRUE(RunUntilQuiet());
    for (int pass = 0; pass < 8; ++pass) {
        m_hub.RequestSequence(kGroupCyclic);
        ASSERT_TRUE(RunUntilQuiet()) << "pass " << pass;
    }
    std::set<std::string> asked;
    for (const std::string& line : LinesOf("1020")) asked.insert(line.substr(line.find("UNIT:") + 5, 2));
    std::set<std::string> withChannels;
    for (int unit = 1; unit <= 16; ++unit) withChannels.insert(ksvsim::ToHex(static_cast<uint32_t>(unit), 2));
    EXPECT_EQ(asked, withChannels);  // never the terminal (00) or the end unit (11)
    EXPECT_EQ(m_resends, 0);
    EXPECT_EQ(LogManager::GetInstance().m_comErr.kind, ComErrInfo::kNone);
    EXPECT_TRUE(m_switch.IsConnected());
}

}  // namespace

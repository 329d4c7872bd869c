/*
 * Sends requests to a simulated station over real HTTP and checks both what reaches the hub and
 * what the station saw. A request is reserved in the queue of the transport behind ComManager,
 * then SendNext, Receive and AnalyzeReceived carry its reply to the hub, in that order. Time-outs
 * run on a fake tick that moves only when a test advances it, so a late reply needs no real
 * waiting. The last test puts the real data hub over serial and then over HTTP and holds both
 * against one table derived from the station model.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "HubReadings.h"
#include "comm/serial/ComManager.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/RecordingHub.h"
#include "comm/serial/UsbComMng.h"
#include "comm/webapi/HttpComManager.h"
#include "data/CDataMgr.h"
#include "data/RequestGroup.h"
#include "platform/Clock.h"
#include "platform/CurlHttpTransport.h"
#include "sim/SerialStation.h"
#include "sim/WebStation.h"

namespace {

using std::chrono::milliseconds;
using testing::NiceMock;

constexpr milliseconds kGenerous{5000};  // a bound against hanging, never a speed goal
constexpr std::chrono::seconds kStartUpBound{60};  // the same for a whole request group

// Loads the description anew on each call, so stations built from separate calls begin with equal
// models.
ksvsim::StationModel Sample() {
    std::string error;
    auto model = ksvsim::StationModel::LoadFile(KSV_SIM_STATIONS_DIR "/sample.json", error);
    EXPECT_TRUE(model) << error;
    return *model;
}

// The web-API transport behind the switch, on libcurl, against the simulated station.
class WebStationE2eTest : public testing::Test {
protected:
    // The station must run before Connect, which needs its address. A failed ASSERT here skips the
    // test body, but TearDown still runs.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_station.Start(error)) << error;
        // The tick stays at 1000 until a test advances it, so no request times out by accident on
        // a slow machine.
        platform::Clock::SetFakeTick(1000);
        // LogManager is one instance for the whole process, so a count left by an earlier test
        // would spoil the check for exactly one failed send.
        LogManager::GetInstance().m_sendFailed = 0;
        m_switch.SetTransport(&m_usb, &m_http);
        m_switch.SetDataIF(&m_hub);
        ASSERT_TRUE(m_switch.Connect(m_station.Address(), ComMode::Http));
    }
    // Disconnects while the station still runs. The clock is static and outlives the fixture, so
    // the system clock has to be put back for later tests.
    void TearDown() override {
        m_switch.Disconnect();
        m_station.Stop();
        platform::Clock::UseSystemClock();
    }
    // One request through send, read and analysis; the result of Receive.
    bool Exchange() {
        // ASSERT_TRUE works only in functions returning void, so a failed send is recorded here
        // and the receive and analysis still run.
        EXPECT_TRUE(m_switch.SendNext());
        // Kept aside because the analysis runs even when Receive gives false, as it does for a
        // refused login.
        const bool received = m_switch.Receive();
        m_switch.AnalyzeReceived();
        return received;
    }

    ksvsim::WebStation m_station{Sample()};
    // Declared before m_http, which is constructed with it; members are built in this order and
    // destroyed in reverse.
    platform::CurlHttpTransport m_transport;
    HttpComManager m_http{m_transport};
    UsbComMng m_usb;
    ComManager m_switch;
    NiceMock<RecordingHub> m_hub;
};

// The request is reserved once per mode. The first exchange is refused for lack of credentials,
// and the second sends the same request, still queued, with the login.
TEST_F(WebStationE2eTest, LoginChallengeIsAnsweredWithAHeaderTheStationAccepts) {
    for (const auto mode : {ksvsim::WebAuthMode::Basic, ksvsim::WebAuthMode::Digest}) {
        SCOPED_TRACE(static_cast<int>(mode));
        m_station.SetLogin(mode, "admin", "Circle Of Life");
        ASSERT_TRUE(m_switch.ReserveSend(0x0004, {}, SendQueuePosition::Back));
        EXPECT_FALSE(Exchange());  // the login case: the caller asks the user
        m_switch.SetUserAndPassword("admin", "Circle Of Life");
        EXPECT_TRUE(Exchange());
        // Both modes record into the same hub, so the newest table is the one that belongs to this
        // round.
        ASSERT_FALSE(m_hub.Tables().empty());
        EXPECT_EQ(m_hub.Tables().back(), (MemberValues{{"CMD", "0004"}, {"DATA", "00000102"}}));
        EXPECT_TRUE(m_station.Exchanges().back().loginAccepted);
        // The next mode expects its first exchange to be refused again, so it starts on a new
        // connection.
        m_switch.Disconnect();
        ASSERT_TRUE(m_switch.Connect(m_station.Address(), ComMode::Http));
    }
}

TEST_F(WebStationE2eTest, WrongPasswordIsRefusedAgainAndNeverLoopsOnItsOwn) {
    m_station.SetLogin(ksvsim::WebAuthMode::Digest, "admin", "right");
    ASSERT_TRUE(m_switch.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    EXPECT_FALSE(Exchange());
    m_switch.SetUserAndPassword("admin", "wrong");
    // One refusal without credentials plus these three with the wrong ones make the four exchanges
    // counted below.
    for (int round = 0; round < 3; ++round) EXPECT_FALSE(Exchange());
    // One request per call of the caller's loop, and the queue holds the one request.
    EXPECT_EQ(m_station.Exchanges().size(), 4u);
    EXPECT_EQ(m_http.SendQueue().GetCount(), 1);
    EXPECT_TRUE(m_hub.Tables().empty());
    // No new ReserveSend is needed: the refused request is still in the queue and goes out with
    // the right password.
    m_switch.SetUserAndPassword("admin", "right");
    EXPECT_TRUE(Exchange());
    EXPECT_EQ(m_hub.Tables().size(), 1u);
}

TEST_F(WebStationE2eTest, StaleNoncesAreAnsweredWithTheNewNonceWithoutAskingForTheLogin) {
    m_station.SetLogin(ksvsim::WebAuthMode::Digest, "admin", "pw");
    // A short lifetime makes nonces run out while polling. If each serves two requests, eight
    // answers use four nonces, which gives the three stale refusals required at the end.
    m_station.SetNonceLifetime(2);
    ASSERT_TRUE(m_switch.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    EXPECT_FALSE(Exchange());
    m_switch.SetUserAndPassword("admin", "pw");
    // Polling: every call of the caller's loop gets true, the stale refusals included.
    for (int round = 0; m_hub.Tables().size() < 8; ++round) {
        // Keeps a transport that is refused without end from hanging the test; eight answers and
        // three refusals would take eleven rounds.
        ASSERT_LT(round, 20);
        // After a stale refusal the request is still queued and must go out again itself, so a new
        // one is reserved only when the queue is empty.
        if (m_http.SendQueue().GetCount() == 0) {
            ASSERT_TRUE(m_switch.ReserveSend(0x0004, {}, SendQueuePosition::Back));
        }
        EXPECT_TRUE(Exchange());
    }
    const auto exchanges = m_station.Exchanges();
    size_t stale = 0;
    // Starts at 1 because exchange 0 is the refusal that came before any login was set.
    for (size_t i = 1; i < exchanges.size(); ++i) {
        if (exchanges[i].loginAccepted) continue;
        ++stale;
        // Answered once, by the same request with the new nonce, which the station takes.
        ASSERT_LT(i + 1, exchanges.size());
        EXPECT_TRUE(exchanges[i + 1].loginAccepted) << i;
        EXPECT_EQ(exchanges[i + 1].path, exchanges[i].path);
        const auto nonceOf = [](const std::string& header) {
            return ksvsim::WebLogin::DigestFields(header)["nonce"];
        };
        EXPECT_NE(nonceOf(exchanges[i + 1].authorization), nonceOf(exchanges[i].authorization));
    }
    EXPECT_GE(stale, 3u);
    EXPECT_EQ(exchanges.size(), 1 + 8 + stale);  // the first refusal came before any credentials
}

// A stale nonce is handled without the caller, so the exchange gives true, although no table
// arrives. When the resent request is refused too, the result is false, and the caller must set
// the login again, even if it is the same one.
TEST_F(WebStationE2eTest, RefusalOfTheRequestResentAfterAStaleNonceAsksForTheLogin) {
    m_station.SetLogin(ksvsim::WebAuthMode::Digest, "admin", "pw");
    ASSERT_TRUE(m_switch.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    EXPECT_FALSE(Exchange());
    m_switch.SetUserAndPassword("admin", "pw");
    m_station.AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::StaleNonce));
    EXPECT_TRUE(Exchange());
    // Added only now, after the stale refusal has been used up, so that it meets the resent
    // request.
    m_station.AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::RefuseLogin));
    EXPECT_FALSE(Exchange());
    EXPECT_TRUE(m_hub.Tables().empty());
    m_switch.SetUserAndPassword("admin", "pw");
    EXPECT_TRUE(Exchange());
    EXPECT_EQ(m_hub.Tables().size(), 1u);
}

TEST_F(WebStationE2eTest, RefusedLoginHeldBackPastTheTimeOutStillAsksForTheLogin) {
    m_station.SetLogin(ksvsim::WebAuthMode::Digest, "admin", "right");
    m_station.SetRefusalDelay(60000);  // released by the test once the time-out has passed
    // One request through send, read and analysis, its refusal held back past its time-out.
    const auto exchangeRefusedLate = [this] {
        // SendNext does not return while the station holds the reply, so it runs on a second
        // thread and this one moves the clock.
        auto sending = std::async(std::launch::async, [this] { return m_switch.SendNext(); });
        // The tick may advance only once the station has the request; earlier, the send could be
        // stamped with the later time and never be overdue.
        EXPECT_TRUE(m_station.WaitForHeld(1, kGenerous));
        platform::Clock::AdvanceFakeTick(5000);
        m_station.ReleaseHeldReplies();
        // Waits for the sending thread to finish, so the switch is not used by two threads during
        // the receive and analysis.
        EXPECT_TRUE(sending.get());
        const bool received = m_switch.Receive();
        m_switch.AnalyzeReceived();
        return received;
    };
    ASSERT_TRUE(m_switch.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    EXPECT_FALSE(exchangeRefusedLate());
    for (const std::string password : {"wrong", "still wrong"}) {
        m_switch.SetUserAndPassword("admin", password);
        EXPECT_FALSE(exchangeRefusedLate());
        // Nothing goes out again until the caller brings new credentials.
        EXPECT_EQ(m_http.SendQueue().GetCount(), 1);
        EXPECT_EQ(m_http.SentList().GetCount(), 0);
    }
    // One refusal without credentials and one for each of the two wrong passwords: nothing was
    // sent in between.
    EXPECT_EQ(m_station.Exchanges().size(), 3u);
    m_switch.SetUserAndPassword("admin", "right");
    // A plain exchange is enough although the delay is still set, since the delay holds back
    // refusals and this login is accepted.
    EXPECT_TRUE(Exchange());
    ASSERT_EQ(m_hub.Tables().size(), 1u);
    EXPECT_EQ(m_hub.Tables()[0], (MemberValues{{"CMD", "0004"}, {"DATA", "00000102"}}));
}

TEST_F(WebStationE2eTest, ErrorStatusMalformedReplyAndClosedConnection) {
    // The fault is bound to command 0x7010 and answers it with status 500. The exchange itself
    // counts as received, and the command is noted in m_comErr.
    m_station.AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::ErrorStatus, 0x7010, 500));
    ASSERT_TRUE(m_switch.ReserveSend(0x7010, {}, SendQueuePosition::Back));
    EXPECT_TRUE(Exchange());
    EXPECT_TRUE(m_hub.Tables().empty());  // a status instead of the data overwrites nothing
    EXPECT_EQ(LogManager::GetInstance().m_comErr.code, 0x7010);

    // A reply that cannot be parsed also counts as received, but its request ends in the failed
    // list and the hub gets nothing.
    m_station.AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::BrokenJson));
    ASSERT_TRUE(m_switch.ReserveSend(0x2000, {}, SendQueuePosition::Back));
    EXPECT_TRUE(Exchange());
    EXPECT_TRUE(m_hub.Tables().empty());
    EXPECT_EQ(m_http.FailedList().GetCount(), 1);

    m_station.AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::CloseConnection));
    ASSERT_TRUE(m_switch.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    // Calls SendNext directly because Exchange expects the send to succeed.
    EXPECT_FALSE(m_switch.SendNext());
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 1);
}

// A reply after its time-out to the newest request of its command is taken, once, and the next
// request gets its own reply.
TEST_F(WebStationE2eTest, SlowReplyIsTakenNotResentAndNotTakenForTheNextRequest) {
    m_station.AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::Late, 0x2000));
    ASSERT_TRUE(m_switch.ReserveSend(0x2000, {}, SendQueuePosition::Back));
    // Queued before the first send, so this request is already waiting while the reply to 0x2000
    // is overdue.
    ASSERT_TRUE(m_switch.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    auto sending = std::async(std::launch::async, [this] { return m_switch.SendNext(); });
    ASSERT_TRUE(m_station.WaitForHeld(1, kGenerous));
    platform::Clock::AdvanceFakeTick(1500);  // the station answers after the 1000 ms time-out
    m_station.ReleaseHeldReplies();
    EXPECT_TRUE(sending.get());
    EXPECT_TRUE(m_switch.Receive());
    m_switch.AnalyzeReceived();
    // Must send 0x0004. Had the late request gone back to the queue, 0x2000 would go out a second
    // time.
    EXPECT_TRUE(Exchange());
    ASSERT_EQ(m_hub.Tables().size(), 2u);
    EXPECT_EQ(m_hub.Tables()[0].front(), (std::pair<std::string, std::string>{"CMD", "2000"}));
    EXPECT_EQ(m_hub.Tables()[1], (MemberValues{{"CMD", "0004"}, {"DATA", "00000102"}}));
    // With nothing left to send this still gives true, and the station's count stays at two.
    EXPECT_TRUE(m_switch.SendNext());
    EXPECT_EQ(m_station.Exchanges().size(), 2u);  // 2000 went out once
}

// The data hub connected over either road reads the same station.
// The hub keeps the unit words as numbers of this machine.
std::vector<uint8_t> UnitWordsAsHeld(const ksvsim::StationModel& model) {
    std::vector<uint8_t> words;
    for (const ksvsim::StationUnit& unit : model.Units()) {
        // The local copy fixes the width at four bytes. On a little-endian machine the word
        // 0x00000102 becomes the bytes 02 01 00 00.
        const uint32_t word = unit.word;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&word);
        words.insert(words.end(), bytes, bytes + sizeof word);
    }
    return words;
}

// One row of what the hub must hold after the start-up groups and one cyclic pass: what it
// reads from the hub and what the station description says it must be.
struct Expectation {
    std::string name;
    std::function<std::vector<uint8_t>(CDataMgr&)> held;
    std::function<std::vector<uint8_t>(const ksvsim::StationModel&)> expected;
};

// Gives three rows for the station and three for each unit in the model. The hub and model are
// arguments of the row functions, so the same rows serve both roads.
std::vector<Expectation> ExpectationsFor(const ksvsim::StationModel& model) {
    std::vector<Expectation> rows = {
        {"unit count", [](CDataMgr& hub) { return std::vector<uint8_t>{static_cast<uint8_t>(hub.GetUnitCount())}; },
         [](const ksvsim::StationModel& m) { return std::vector<uint8_t>{static_cast<uint8_t>(m.Units().size())}; }},
        {"read-only data", [](CDataMgr& hub) { return StationBytes(hub, kStationReadOnlyData); },
         [](const ksvsim::StationModel& m) { return m.ReadOnlyData(); }},
        {"unit words", [](CDataMgr& hub) { return StationBytes(hub, kStationUnitWords); }, UnitWordsAsHeld},
    };
    for (int32_t index = 0; index < static_cast<int32_t>(model.Units().size()); ++index) {
        const std::string unit = "unit " + std::to_string(index) + " ";
        // The index is captured by value because the functions are called long after this loop has
        // ended.
        rows.push_back({unit + "version",
                        [index](CDataMgr& hub) { return UnitBytes(hub, index, kUnitVersion); },
                        [index](const ksvsim::StationModel& m) { return m.Units()[index].version; }});
        // Settings are read with the device selector, unlike the version and input rows, which
        // leave the selector at its default.
        rows.push_back({unit + "settings",
                        [index](CDataMgr& hub) { return UnitBytes(hub, index, kUnitSettings, DataBlock::kSelectorDevice); },
                        [index](const ksvsim::StationModel& m) { return m.Units()[index].settings; }});
        rows.push_back({unit + "input data",
                        [index](CDataMgr& hub) { return UnitBytes(hub, index, kUnitInputData); },
                        [index](const ksvsim::StationModel& m) {
                            // The expected input is not the raw bytes of the model but what
                            // KeptInput makes of them for this unit word.
                            const ksvsim::StationUnit& unit = m.Units()[index];
                            return KeptInput(unit.word, std::vector<uint8_t>(unit.input.begin(), unit.input.end()));
                        }});
    }
    return rows;
}

// Every request either transport queued has been answered, analysed and swept.
bool Quiet(UsbComMng& usb, const HttpComManager& http) {
    // The sent and received lists count too: a request that has left the queue is not finished
    // until its reply is analysed. Both transports are asked, so the check is the same for either
    // road.
    return usb.GetReservedCount() == 0 && usb.GetSentCount() == 0 && usb.GetReceivedCount() == 0 &&
           http.SendQueue().GetCount() == 0 && http.SentList().GetCount() == 0 &&
           http.ReceivedList().GetCount() == 0;
}

// Runs the connect groups, then one cyclic pass, each until the link is quiet again.
void RunStartUp(CDataMgr& hub, UsbComMng& usb, const HttpComManager& http, const std::string& target,
                ComMode mode) {
    ASSERT_TRUE(hub.Connect(target, mode));
    // The order matters: the first group must yield the unit count before the groups that deal
    // with units are requested.
    for (const RequestGroup group : {kGroupOnConnect, kGroupUnitsKnown, kGroupCyclic}) {
        hub.RequestSequence(group);
        // Uses the real clock, since the fake tick stands still and would never reach a deadline.
        // Each group gets its own bound.
        const auto deadline = std::chrono::steady_clock::now() + kStartUpBound;
        do {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "group " << group << " never finished";
            ASSERT_TRUE(hub.SendNext()) << group;
            hub.Receive();
            hub.AnalyzeReceived();
            // The tick does not move during start-up, so no request may be reported as timed out.
            ASSERT_EQ(hub.CheckTimeout(), 0) << group;
        } while (!Quiet(usb, http));
        if (group == kGroupOnConnect) {
            ASSERT_GT(hub.GetUnitCount(), 0);
        }
    }
}

TEST(HubOverBothRoadsTest, OneTableOfExpectationsHoldsOverSerialAndHttp) {
    const ksvsim::StationModel model = Sample();
    const std::vector<Expectation> expectations = ExpectationsFor(model);
    for (const ComMode mode : {ComMode::Usb, ComMode::Http}) {
        SCOPED_TRACE(mode == ComMode::Usb ? "serial" : "web API");
        platform::Clock::SetFakeTick(1000);
        // Stations, transports and hub are all rebuilt for each mode, so the second road cannot
        // pass on data left by the first.
        ksvsim::SerialStation serial(Sample());
        ksvsim::WebStation web(Sample());
        std::string error;
        ASSERT_TRUE(serial.Start(error)) << error;
        ASSERT_TRUE(web.Start(error)) << error;
        platform::CurlHttpTransport transport;
        HttpComManager http(transport);
        UsbComMng usb;
        ComManager link;
        CDataMgr hub;
        // The links between switch, transports and hub must be in place before RunStartUp
        // connects.
        link.SetTransport(&usb, &http);
        hub.SetComManager(&link, &usb, &http);
        link.SetDataIF(&hub);
        RunStartUp(hub, usb, http, mode == ComMode::Usb ? serial.SlavePath() : web.Address(), mode);
        for (const Expectation& row : expectations) EXPECT_EQ(row.held(hub), row.expected(model)) << row.name;
        hub.Disconnect();
        platform::Clock::UseSystemClock();
    }
}

}  // namespace

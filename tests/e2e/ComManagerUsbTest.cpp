/*
 * Drives ComManager, the switch between transports, with a real USB transport talking to a
 * simulated station over a pty and a mock on the HTTP side. A request goes from the switch into
 * the USB queue, out to the station, back through Receive and AnalyzeReceived, and ends as a table
 * in the recording hub. The tests also follow the mode and the port when a connection is made,
 * replaced or refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "comm/serial/ComManager.h"
#include "comm/serial/RecordingHub.h"
#include "comm/serial/TransportMocks.h"
#include "comm/serial/UsbComMng.h"
#include "sim/SerialStation.h"

namespace {

using testing::_;
using testing::NiceMock;
using testing::StrictMock;

constexpr std::chrono::milliseconds kGenerous{5000};  // a bound against hanging, never a speed goal

// The switch with the real USB transport on the simulated station's pty and a fake web-API side.
class ComManagerUsbTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto model = ksvsim::StationModel::LoadFile(KSV_SIM_STATIONS_DIR "/sample.json", error);
        ASSERT_TRUE(model) << error;
        m_station = std::make_unique<ksvsim::SerialStation>(std::move(*model));
        ASSERT_TRUE(m_station->Start(error)) << error;
        // The mock is strict, so this call has to be announced before SetDataIF below passes the
        // hub on to it.
        EXPECT_CALL(m_http, SetDataIF(&m_hub));
        m_switch.SetTransport(&m_usb, &m_http);
        m_switch.SetDataIF(&m_hub);
    }
    void TearDown() override {
        // The port is closed while the station still runs, because the station owns the other end
        // of the pty.
        if (m_usb.IsPortOpen()) m_usb.ClosePort();
        m_station->Stop();
    }

    std::unique_ptr<ksvsim::SerialStation> m_station;
    NiceMock<RecordingHub> m_hub;
    // Strict, so an HTTP call that a test did not announce fails it; a USB request that strays to
    // this side is caught that way.
    StrictMock<MockHttpComMng> m_http;
    UsbComMng m_usb;
    // Declared after the transports whose pointers it is given, so it is destroyed before them.
    ComManager m_switch;
};

TEST_F(ComManagerUsbTest, UsbConnectionCarriesARequestToTheHub) {
    ASSERT_TRUE(m_switch.Connect(m_station->SlavePath(), ComMode::Usb));
    EXPECT_EQ(m_switch.GetComMode(), ComMode::Usb);
    EXPECT_TRUE(m_usb.IsPortOpen());

    ASSERT_TRUE(m_switch.ReserveSend(0x0004, {}, SendQueuePosition::Back));
    EXPECT_EQ(m_usb.GetReservedCount(), 1u);
    ASSERT_TRUE(m_switch.SendNext());
    // The station answers in its own time, so Receive is polled until a reply is in. If the bound
    // passes first, the loop simply ends and the check on the hub's tables fails further down.
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    while (m_usb.GetReceivedCount() == 0 && std::chrono::steady_clock::now() < deadline) ASSERT_TRUE(m_switch.Receive());
    EXPECT_TRUE(m_switch.AnalyzeReceived());
    EXPECT_EQ(m_switch.CheckTimeout(), 0);
    ASSERT_EQ(m_hub.Tables().size(), 1u);
    EXPECT_EQ(m_hub.Tables()[0].at(0).second, "0004");
}

TEST_F(ComManagerUsbTest, ConnectingToANetworkAddressClosesTheOpenPortAndQueuingFollowsThePort) {
    ASSERT_TRUE(m_switch.Connect(m_station->SlavePath(), ComMode::Usb));
    // Left unsent, so the change of connection has a queued request to drop.
    ASSERT_TRUE(m_switch.ReserveSend(0x2000, {}, SendQueuePosition::Back));
    ASSERT_EQ(m_usb.GetReservedCount(), 1u);

    EXPECT_CALL(m_http, SetAddress("127.0.0.1:8080"));
    ASSERT_TRUE(m_switch.Connect("127.0.0.1:8080", ComMode::Http));
    EXPECT_EQ(m_switch.GetComMode(), ComMode::Http);
    EXPECT_FALSE(m_usb.IsPortOpen());
    EXPECT_EQ(m_usb.GetReservedCount(), 0u);

    // In HTTP mode the same call must land in the mock with its code and position, leaving the USB
    // queue at 0.
    EXPECT_CALL(m_http, ReserveSend(0x0004, _, SendQueuePosition::Front, _, _)).WillOnce(testing::Return(true));
    EXPECT_TRUE(m_switch.ReserveSend(0x0004, {}, SendQueuePosition::Front));
    EXPECT_EQ(m_usb.GetReservedCount(), 0u);
}

TEST_F(ComManagerUsbTest, APortThatDoesNotOpenLeavesTheSwitchClosed) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_switch.Connect("/dev/ksv-no-such-port", ComMode::Usb));
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("ポート接続できなかった。"), std::string::npos) << trace;
    EXPECT_EQ(m_switch.GetComMode(), ComMode::Closed);
    EXPECT_FALSE(m_usb.IsPortOpen());

    // A connect while the port is open closes it first: the station's port opens again, and a
    // port that does not open leaves none open behind a closed switch.
    ASSERT_TRUE(m_switch.Connect(m_station->SlavePath(), ComMode::Usb));
    EXPECT_TRUE(m_switch.Connect(m_station->SlavePath(), ComMode::Usb));
    EXPECT_EQ(m_switch.GetComMode(), ComMode::Usb);
    EXPECT_TRUE(m_usb.IsPortOpen());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_switch.Connect("/dev/ksv-no-such-port", ComMode::Usb));
    // The text is not compared here, but the capture has to be ended before stderr can be captured
    // again.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_switch.GetComMode(), ComMode::Closed);
    EXPECT_FALSE(m_usb.IsPortOpen());
    EXPECT_TRUE(m_switch.Connect(m_station->SlavePath(), ComMode::Usb));
}

}  // namespace

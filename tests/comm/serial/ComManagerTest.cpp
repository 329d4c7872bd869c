/*
 * Checks the switch between a USB and an HTTP transport: which of the two mocks a call reaches, in
 * which ComMode the switch ends, and what it returns. Connect sets the mode and Disconnect takes
 * it back to Closed; sending, receiving and time-out checks are routed by that mode. The fixture
 * gives m_switch a USB mock whose port opens and closes successfully, while the table-driven tests
 * build a new switch and new mocks per case so that expectations do not carry over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "comm/serial/ComManager.h"
#include "TransportMocks.h"

using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;

namespace {

class ComManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_switch.SetTransport(&m_usb, &m_http);
        ON_CALL(m_usb, OpenPort(_)).WillByDefault(Return(true));
        ON_CALL(m_usb, ClosePort()).WillByDefault(Return(true));
    }
    // Brings the switch into a mode the way the program does.
    void EnterMode(ComMode mode) {
        // Closed does nothing here. A failed ASSERT leaves only this helper, so the calling test
        // records the failure but goes on.
        if (mode == ComMode::Usb) {
            ASSERT_TRUE(m_switch.Connect("ttyACM0", ComMode::Usb));
        } else if (mode == ComMode::Http) {
            ASSERT_TRUE(m_switch.Connect("127.0.0.1:80", ComMode::Http));
        }
    }

    // Declared before m_switch, so they are destroyed after it and outlive the switch that was
    // given their addresses.
    NiceMock<MockUsbComMng> m_usb;
    NiceMock<MockHttpComMng> m_http;
    ComManager m_switch;
};

TEST_F(ComManagerTest, StartsClosed) {
    EXPECT_FALSE(m_switch.IsConnected());
    EXPECT_EQ(m_switch.GetComMode(), ComMode::Closed);
}

TEST_F(ComManagerTest, RoutesEachOperationByMode) {
    // Which transport each operation reaches, and what comes back, per mode.
    enum Target { Usb, Http, Neither };
    // With no link up, Receive answers true and AnalyzeReceived false without touching a
    // transport, while SendNext and CheckTimeout still go to HTTP.
    const struct {
        ComMode mode;
        Target receive, analyze, sendNext, timeout;
        bool receiveResult, analyzeResult;
    } cases[] = {
        {ComMode::Usb, Usb, Usb, Usb, Usb, true, true},
        {ComMode::Http, Http, Http, Http, Http, false, true},
        {ComMode::Closed, Neither, Neither, Http, Http, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ComManager routed;
        NiceMock<MockUsbComMng> usb;
        NiceMock<MockHttpComMng> http;
        routed.SetTransport(&usb, &http);
        // An unset mock answers false, which would make the USB connect fail.
        ON_CALL(usb, OpenPort(_)).WillByDefault(Return(true));
        // Connect with Closed returns false, so that case stays with the switch's initial mode.
        if (c.mode != ComMode::Closed) {
            ASSERT_TRUE(routed.Connect("x", c.mode));
        }

        // The USB receive result is never passed on; the HTTP one is.
        ON_CALL(usb, Receive()).WillByDefault(Return(false));
        ON_CALL(http, Receive()).WillByDefault(Return(false));
        ON_CALL(usb, AnalyzeReceived()).WillByDefault(Return(true));
        ON_CALL(http, AnalyzeReceived()).WillByDefault(Return(true));
        // Different counts show in the final check which transport gave the answer: 3 for USB, 4
        // for HTTP, also when Closed.
        ON_CALL(usb, CheckTimeout()).WillByDefault(Return(3));
        ON_CALL(http, CheckTimeout()).WillByDefault(Return(4));

        // These expectations name no action, so a call still gets the ON_CALL value set above.
        EXPECT_CALL(usb, Receive()).Times(c.receive == Usb ? 1 : 0);
        EXPECT_CALL(http, Receive()).Times(c.receive == Http ? 1 : 0);
        EXPECT_CALL(usb, AnalyzeReceived()).Times(c.analyze == Usb ? 1 : 0);
        EXPECT_CALL(http, AnalyzeReceived()).Times(c.analyze == Http ? 1 : 0);
        EXPECT_CALL(usb, SendNext()).Times(c.sendNext == Usb ? 1 : 0);
        EXPECT_CALL(http, SendNext()).Times(c.sendNext == Http ? 1 : 0);
        EXPECT_CALL(usb, CheckTimeout()).Times(c.timeout == Usb ? 1 : 0);
        EXPECT_CALL(http, CheckTimeout()).Times(c.timeout == Http ? 1 : 0);

        EXPECT_EQ(routed.Receive(), c.receiveResult);
        EXPECT_EQ(routed.AnalyzeReceived(), c.analyzeResult);
        routed.SendNext();
        EXPECT_EQ(routed.CheckTimeout(), c.timeout == Usb ? 3 : 4);
    }
}

// A request goes to the transport of the link that is up, whatever the port says; with no link
// up it is queued nowhere, and none is withdrawn.
TEST_F(ComManagerTest, ReserveSendFollowsTheLinkThatIsUp) {
    const struct {
        bool portOpen;
        ComMode mode;
        bool toUsb, toHttp;
    } cases[] = {
        {true, ComMode::Usb, true, false},    {false, ComMode::Usb, true, false},
        {true, ComMode::Http, false, true},   {false, ComMode::Http, false, true},
        {true, ComMode::Closed, false, false}, {false, ComMode::Closed, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.portOpen << " " << static_cast<int>(c.mode));
        ComManager routed;
        NiceMock<MockUsbComMng> usb;
        NiceMock<MockHttpComMng> http;
        routed.SetTransport(&usb, &http);
        ON_CALL(usb, OpenPort(_)).WillByDefault(Return(true));
        // The port must look shut during Connect, or the switch would close it first; the value
        // under test is set afterwards and replaces this one.
        ON_CALL(usb, IsPortOpen()).WillByDefault(Return(false));
        if (c.mode != ComMode::Closed) routed.Connect("x", c.mode);
        ON_CALL(usb, IsPortOpen()).WillByDefault(Return(c.portOpen));
        ON_CALL(usb, ReserveSend(_, _, _, _, _)).WillByDefault(Return(true));
        ON_CALL(http, ReserveSend(_, _, _, _, _)).WillByDefault(Return(true));
        // The counts differ so that the result names the transport, and 0 is left to mean that
        // none was asked.
        ON_CALL(usb, WithdrawQueuedReads(7u)).WillByDefault(Return(1));
        ON_CALL(http, WithdrawQueuedReads(7u)).WillByDefault(Return(2));

        const CmdParamMap params{{"UNIT", "01"}};
        // The call below passes three arguments while the mock takes five, so the last two are not
        // checked.
        EXPECT_CALL(usb, ReserveSend(0x0010, params, SendQueuePosition::Back, _, _)).Times(c.toUsb ? 1 : 0);
        EXPECT_CALL(http, ReserveSend(0x0010, params, SendQueuePosition::Back, _, _)).Times(c.toHttp ? 1 : 0);

        EXPECT_EQ(routed.ReserveSend(0x0010, params, SendQueuePosition::Back), c.toUsb || c.toHttp);
        EXPECT_EQ(routed.WithdrawQueuedReads(7u), c.toUsb ? 1u : c.toHttp ? 2u : 0u);
    }
}

// After a USB link ends, the reads the pages go on asking are queued nowhere: the next web link
// gets only what is asked once it is up.
TEST_F(ComManagerTest, ReadsAskedAfterAUsbDisconnectNeverReachTheWebTransport) {
    EnterMode(ComMode::Usb);
    ON_CALL(m_usb, IsPortOpen()).WillByDefault(Return(false));
    m_switch.Disconnect();
    const CmdParamMap unit{{"UNIT", "01"}};
    EXPECT_CALL(m_usb, ReserveSend(_, _, _, _, _)).Times(0);
    // 0x6000 matches neither HTTP expectation, so reaching the web transport with it would fail as
    // an unexpected call, NiceMock or not.
    EXPECT_CALL(m_http, ReserveSend(0x3010, _, _, _, _)).Times(0);
    EXPECT_CALL(m_http, ReserveSend(0x0004, _, _, _, _)).WillOnce(Return(true));
    EXPECT_FALSE(m_switch.ReserveSend(0x3010, unit, SendQueuePosition::Back));
    EXPECT_FALSE(m_switch.ReserveSend(0x6000, {}, SendQueuePosition::Back));

    EnterMode(ComMode::Http);
    EXPECT_TRUE(m_switch.ReserveSend(0x0004, {}, SendQueuePosition::Back));
}

TEST_F(ComManagerTest, HttpConnectClosesAnOpenPortAndKeepsTheAddress) {
    // The switch is still Closed here, so it is the port's own state and not the mode that leads
    // to the close. WillOnce also allows just one query.
    EXPECT_CALL(m_usb, IsPortOpen()).WillOnce(Return(true));
    EXPECT_CALL(m_usb, ClosePort()).WillOnce(Return(true));
    EXPECT_CALL(m_http, SetAddress("192.0.2.10:8080"));
    EXPECT_TRUE(m_switch.Connect("192.0.2.10:8080", ComMode::Http));
    EXPECT_EQ(m_switch.GetComMode(), ComMode::Http);
    EXPECT_TRUE(m_switch.IsConnected());
}

TEST_F(ComManagerTest, FailedOrUnknownConnectLeavesClosed) {
    EXPECT_CALL(m_usb, OpenPort("/dev/missing")).WillOnce(Return(false));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_switch.Connect("/dev/missing", ComMode::Usb));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "  FATAL : ポート接続できなかった。");
    EXPECT_FALSE(m_switch.IsConnected());

    EXPECT_CALL(m_usb, OpenPort("ttyACM0")).WillOnce(Return(true));
    EnterMode(ComMode::Usb);
    // Asking for Closed counts as a failed connect and also ends the USB mode that was up.
    EXPECT_FALSE(m_switch.Connect("x", ComMode::Closed));
    EXPECT_EQ(m_switch.GetComMode(), ComMode::Closed);
}

// A connect while the port is open (a Retry answered as a later link is up) closes the port
// before anything else, whether the connect then succeeds or not: no mode is left with the port
// open and nothing to close it.
TEST_F(ComManagerTest, ConnectOnAnOpenPortClosesItFirst) {
    struct Case {
        ComMode mode;
        bool opens;
        ComMode after;
    };
    for (const Case c : {Case{ComMode::Usb, true, ComMode::Usb}, Case{ComMode::Usb, false, ComMode::Closed},
                         Case{ComMode::Closed, false, ComMode::Closed}}) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.opens));
        NiceMock<MockUsbComMng> usb;
        NiceMock<MockHttpComMng> http;
        ComManager routed;
        routed.SetTransport(&usb, &http);
        ON_CALL(usb, IsPortOpen()).WillByDefault(Return(true));
        // Joining both expectations to one sequence makes an OpenPort before ClosePort fail;
        // without it the order would go unnoticed.
        testing::Sequence order;
        EXPECT_CALL(usb, ClosePort()).InSequence(order).WillOnce(Return(true));
        if (c.mode == ComMode::Usb)
            EXPECT_CALL(usb, OpenPort("ttyACM0")).InSequence(order).WillOnce(Return(c.opens));
        else
            EXPECT_CALL(usb, OpenPort(_)).Times(0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(routed.Connect("ttyACM0", c.mode), c.opens);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(routed.GetComMode(), c.after);
    }
}

TEST_F(ComManagerTest, DisconnectClosesTheActiveTransportOnly) {
    EnterMode(ComMode::Usb);
    // A close that fails is reported, yet the mode still becomes Closed.
    EXPECT_CALL(m_usb, ClosePort()).WillOnce(Return(false));
    EXPECT_CALL(m_http, Close()).Times(0);
    testing::internal::CaptureStderr();
    m_switch.Disconnect();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "  FATAL : ポートが閉じれなかった。");
    EXPECT_EQ(m_switch.GetComMode(), ComMode::Closed);

    EnterMode(ComMode::Http);
    // gMock tries the newest matching expectation first, so this one takes the call and the
    // earlier Times(0) on Close is not violated.
    EXPECT_CALL(m_http, Close()).Times(1);
    m_switch.Disconnect();
    EXPECT_EQ(m_switch.GetComMode(), ComMode::Closed);

    // Newer again than the expectations above, these catch a close made when no link is up.
    EXPECT_CALL(m_usb, ClosePort()).Times(0);
    EXPECT_CALL(m_http, Close()).Times(0);
    m_switch.Disconnect();
}

TEST_F(ComManagerTest, DataInterfaceAndCredentialsReachTheTransports) {
    // An address that is passed on and compared but never dereferenced; no hub exists behind it.
    CComToDataIF* hub = reinterpret_cast<CComToDataIF*>(0x10);
    EXPECT_CALL(m_usb, SetDataIF(hub));
    EXPECT_CALL(m_http, SetDataIF(hub));
    m_switch.SetDataIF(hub);
    // Only the HTTP mock is expected to get the credentials; the non-ASCII letter shows that the
    // text arrives unchanged.
    EXPECT_CALL(m_http, SetUserAndPassword("admin", "pässword"));
    m_switch.SetUserAndPassword("admin", "pässword");
}

}  // namespace

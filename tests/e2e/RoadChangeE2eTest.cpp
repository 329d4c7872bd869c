#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunUntilQuiet.h"
#include "comm/serial/ComManager.h"
#include "comm/serial/UsbComMng.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/webapi/HttpComManager.h"
#include "data/CDataMgr.h"
#include "data/RequestGroup.h"
#include "platform/Clock.h"
#include "platform/CurlHttpTransport.h"
#include "sim/SerialStation.h"
#include "sim/WebStation.h"

namespace {

ksvsim::StationModel Sample() {
    std::string error;
    auto model = ksvsim::StationModel::LoadFile(KSV_SIM_STATIONS_DIR "/sample.json", error);
    EXPECT_TRUE(model) << error;
    return *model;
}

// The hub on both transports behind the switch, as the program wires them, and one station
// served on both roads.
class RoadChangeE2eTest : public testing::Test {
protected:
    void SetUp() override {
        platform::Clock::SetFakeTick(1000);
        LogManager::GetInstance().m_sendFailed = 0;
        std::string error;
        ASSERT_TRUE(m_serial.Start(error)) << error;
        ASSERT_TRUE(m_web.Start(error)) << error;
        m_switch.SetTransport(&m_usb, &m_http);
        m_hub.SetComManager(&m_switch, &m_usb, &m_http);
        m_switch.SetDataIF(&m_hub);
    }
    void TearDown() override {
        m_hub.Disconnect();
        m_serial.Stop();
        m_web.Stop();
        platform::Clock::UseSystemClock();
    }
    // A connect as the program makes it: the start-up's reads, answered.
    void ConnectAndStartUp(const std::string& target, ComMode mode) {
        ASSERT_TRUE(m_hub.Connect(target, mode));
        m_hub.RequestSequence(kGroupOnConnect);
        ASSERT_TRUE(mode == ComMode::Usb ? RunUntilQuiet(m_hub, m_usb) : RunUntilQuiet(m_hub, m_http));
        ASSERT_GT(m_hub.GetUnitCount(), 0);
    }

    ksvsim::SerialStation m_serial{Sample()};
    ksvsim::WebStation m_web{Sample()};
    platform::CurlHttpTransport m_transport;
    HttpComManager m_http{m_transport};
    UsbComMng m_usb;
    ComManager m_switch;
    CDataMgr m_hub;
};

// The user worked over the web, then over USB, and disconnected; the pages go on asking their
// reads, and the user connects over the web again. The station's record of that link starts with
// the link's own start-up: no read asked while no link was up goes out on it.
TEST_F(RoadChangeE2eTest, ReadsAskedAfterAUsbDisconnectNeverGoOutOnALaterWebLink) {
    ConnectAndStartUp(m_web.Address(), ComMode::Http);
    m_hub.Disconnect();
    ConnectAndStartUp(m_serial.SlavePath(), ComMode::Usb);
    m_hub.Disconnect();

    // What the pages' timers ask: the cyclic reads, the keep-alive, a unit's settings.
    m_hub.RequestSequence(kGroupCyclic);
    m_hub.RequestSequence(kGroupKeepAlive);
    SendCmdParams unitOne;
    unitOne.dwP2 = 1;
    EXPECT_FALSE(m_hub.ComSendData({3, 0, 1, 0}, unitOne, SendQueuePosition::Back));

    const size_t before = m_web.Exchanges().size();
    ConnectAndStartUp(m_web.Address(), ComMode::Http);
    const std::vector<ksvsim::WebStation::Exchange> exchanges = m_web.Exchanges();
    std::vector<std::string> received;
    for (size_t index = before; index < exchanges.size(); ++index) received.push_back(exchanges[index].path);
    ASSERT_EQ(received.size(), 3u) << testing::PrintToString(received);
    EXPECT_NE(received.front().find("dipsw"), std::string::npos) << received.front();
}

}  // namespace

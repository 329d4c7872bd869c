#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/serial/ComManager.h"
#include "comm/serial/TransportMocks.h"
#include "comm/serial/UsbComMng.h"
#include "comm/webapi/HttpComManager.h"
#include "data/CDataMgr.h"
#include "platform/CurlHttpTransport.h"
#include "sim/SerialStation.h"
#include "sim/WebStation.h"
#include "ui/kit/GuiTest.h"

class CDlgTmpTab;

// The hub wired as at start-up to the simulated station over a pseudo-terminal (or over its web
// API on 127.0.0.1, when m_road is ComMode::Http before Connect), connected and
// with the station's units, settings, status words and process data read; IO-Link pages of the
// station's master (unit 1) are shown over it.
class IolinkStationFixture : public GuiTest {
protected:
    static constexpr uint8_t kMaster = 1;

    void Connect(const std::string& stationFile);
    void TearDown() override;

    // The worker's send and receive steps and the UI's 100 ms steps, until every queued request
    // has been answered.
    bool RunUntilQuiet();
    // The same until no more than that many requests wait in the queue, the rest answered.
    bool RunUntilQueued(size_t left);
    // The station leaves the mail on the line unanswered (USB): the link sends it again at each of
    // its time-outs and then gives up, and the program ends the link, as before its link-end box.
    void LinkGivesUp();
    // Connected again to the same station (USB), the units kept, as Retry does.
    void ConnectAgain();
    void Show(CDlgTmpTab& page, uint32_t unitWord);
    void Hide(CDlgTmpTab& page);
    // The lines the station received since the last call, as sent (over the pseudo-terminal).
    std::vector<std::string> NewLines();
    // The first member value of a line ("" when it has none).
    static std::string Member(const std::string& line, const std::string& name);

    testing::NiceMock<MockHttpComMng> m_http;
    UsbComMng m_usb;
    ComManager m_switch;
    CDataMgr m_hub;
    std::unique_ptr<ksvsim::SerialStation> m_station;
    size_t m_seenLines = 0;
    ComMode m_road = ComMode::Usb;
    std::unique_ptr<ksvsim::WebStation> m_webStation;
    platform::CurlHttpTransport m_transport;
    HttpComManager m_webHttp{m_transport};
};

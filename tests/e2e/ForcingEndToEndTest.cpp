/*
 * Follows one forced output point from a click on the page to the simulated station and back into
 * three pages, once over USB and once over the web API. Clicks change the page's edit list; the
 * apply button leads to a write and a read-back, RunUntilQuiet carries them, and the device list,
 * status page and monitor then show what came back. Cancelling the forcing must clear the same
 * places. The pages are refreshed by hand, so an update comes before the checks on what they show.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/serial/ComManager.h"
#include "comm/serial/UsbComMng.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/webapi/HttpComManager.h"
#include "data/CDataMgr.h"
#include "data/RequestGroup.h"
#include "platform/CurlHttpTransport.h"
#include "sim/SerialStation.h"
#include "sim/SimStationFile.h"
#include "sim/WebStation.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CFakeClockScope.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/ForceCells.h"
#include "ui/kit/GuiTest.h"
#include "ui/pages/CForceDlg.h"
#include "ui/pages/CForceList.h"
#include "ui/pages/CIOList.h"
#include "ui/pages/CNowUnit.h"
#include "ui/pages/CTabIOMntr.h"
#include "ui/texts/CLanguage.h"

namespace {

// Index of the output unit in the station model and its number on the pages; the low byte 2 of its
// word is two output bytes, 16 points.
constexpr uint8_t kOutput16 = 1;
constexpr uint32_t kOutput16Word = 0x2C100002;

// Forcing an output point of the simulated station's 16-point output unit through the forced
// I/O page, over the real hub and transports: USB on the station's pty, or its web API on
// 127.0.0.1.
class ForcingEndToEnd : public GuiTest, public testing::WithParamInterface<ComMode> {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        GetLanguageHolder().SetUiLanguage(0x0009);
        // The log manager is a singleton that outlives a test, so error state left by an earlier
        // run is cleared.
        LogManager::GetInstance().m_comErr.Reset();
        m_switch.SetTransport(&m_usb, &m_http);
        m_hub.SetComManager(&m_switch, &m_usb, &m_http);
        m_switch.SetDataIF(&m_hub);
        std::string error;
        ASSERT_TRUE(m_serial.Start(error)) << error;
        ASSERT_TRUE(m_web.Start(error)) << error;
        ASSERT_TRUE(m_hub.Connect(IsUsb() ? m_serial.SlavePath() : m_web.Address(), GetParam()));
        // Each group is answered in full before the next is queued, so later requests can rest on
        // what the station has told already.
        for (const int32_t group : {kGroupOnConnect, kGroupUnitsKnown, kGroupCyclic}) {
            m_hub.RequestSequence(group);
            ASSERT_TRUE(RunUntilQuiet()) << group;
        }
        ASSERT_EQ(m_hub.GetUnitCount(), 2);
    }
    void TearDown() override {
        // The pages were given the hub, so they go before it disconnects; the casts give the list
        // one element type.
        for (CDlgTmpTab* page : {static_cast<CDlgTmpTab*>(&m_force), static_cast<CDlgTmpTab*>(&m_status),
                                 static_cast<CDlgTmpTab*>(&m_monitor)})
            page->DestroyWindow();
        m_hub.Disconnect();
        m_serial.Stop();
        m_web.Stop();
        GuiTest::TearDown();
    }

    bool IsUsb() const { return GetParam() == ComMode::Usb; }
    bool IsQuiet() {
        // A request passes through three places, reserved, sent and received, and the road is
        // quiet when all three are empty.
        if (IsUsb())
            return m_usb.GetReservedCount() == 0 && m_usb.GetSentCount() == 0 &&
                   m_usb.GetReceivedCount() == 0;
        return m_http.SendQueue().GetCount() == 0 && m_http.SentList().GetCount() == 0 &&
               m_http.ReceivedList().GetCount() == 0;
    }
    ksvsim::Bytes StationMasks() const {
        const ksvsim::StationModel model = IsUsb() ? m_serial.ModelSnapshot() : m_web.ModelSnapshot();
        return model.Units()[kOutput16].outputForce.masks;
    }
    // The codes the station was asked for since the count-th request, in order.
    std::vector<std::string> CodesSince(size_t count) const {
        std::vector<std::string> codes;
        if (IsUsb()) {
            // Skips the leading CMD: and keeps the four-character code, so a line starting
            // CMD:5122 gives 5122; over the web the whole path stands in for the code.
            for (const std::string& line : m_serial.ReceivedLines()) codes.push_back(line.substr(4, 4));
        } else {
            for (const ksvsim::WebStation::Exchange& exchange : m_web.Exchanges())
                codes.push_back(exchange.path);
        }
        // Clamped to the size, so a count beyond the end gives an empty list; with 14 requests and
        // a count of 12 the last two remain.
        codes.erase(codes.begin(), codes.begin() + static_cast<long>(std::min(count, codes.size())));
        return codes;
    }
    size_t RequestCount() const {
        return IsUsb() ? m_serial.ReceivedLines().size() : m_web.Exchanges().size();
    }

    // The worker's and the UI's steps until every request has been answered and swept; false
    // when a step fails or the generous bound against hanging (never a speed goal) passes.
    bool RunUntilQuiet() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!IsQuiet()) {
            if (!m_hub.SendNext()) return false;
            m_hub.Receive();
            m_hub.AnalyzeReceived();
            if (m_hub.CheckTimeout() != 0 || std::chrono::steady_clock::now() > deadline) return false;
        }
        return true;
    }
    void Show(CDlgTmpTab& page) {
        page.SetDataIF(&m_hub);
        page.CreateWindow();
        page.NotifyState(0, 1);
        page.SetUnit(kOutput16Word, kOutput16);
        page.Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.Window()));
    }
    void Refresh(CForceDlg& page) {
        page.UpdateView();
        // repaint() paints at once instead of waiting for the event loop, before a test looks up
        // cell areas.
        page.EditList()->viewport()->repaint();
        page.DeviceList()->viewport()->repaint();
    }
    // The lines of the code the station received over the pty, in order.
    std::vector<std::string> Received(const std::string& code) const {
        std::vector<std::string> lines;
        for (const std::string& line : m_serial.ReceivedLines())
            if (line.rfind("CMD:" + code, 0) == 0) lines.push_back(line);
        return lines;
    }

    // First member of this class, so the fake clock is in place before the stations and the hub
    // are built and goes away after them.
    CFakeClockScope m_clock{1000, platform::LocalTime{2024, 8, 22, 10, 15, 30, 0, 4}};
    // Both stations load the same file, so the two runs share their expected values.
    ksvsim::SerialStation m_serial{SimStationFromFile("forcing16.json")};
    ksvsim::WebStation m_web{SimStationFromFile("forcing16.json")};
    // Stands before m_http, which is constructed from it.
    platform::CurlHttpTransport m_transport;
    HttpComManager m_http{m_transport};
    UsbComMng m_usb;
    ComManager m_switch;
    CDataMgr m_hub;
    CForceDlg m_force;
    CNowUnit m_status;
    CTabIOMntr m_monitor{nullptr};
};

TEST_P(ForcingEndToEnd, AForcedOutputPointReachesTheStationAndComesBackEverywhere) {
    CForceDlg& force = m_force;
    Show(force);
    Refresh(force);
    // Two clicks take point 2 to forced ON, with a refresh after each so the next click meets the
    // current cell.
    for (int click = 0; click < 2; ++click) {
        ASSERT_TRUE(ClickForceCell(*force.EditList(), 2));
        Refresh(force);
    }
    const std::optional<ForceCellArea> edited = FindForceCell(force.EditList()->GetCellAreas(), 2);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->forced, 1);
    EXPECT_EQ(edited->style & CForceList::kStyleOn, CForceList::kStyleOn);
    EXPECT_EQ(FindForceCell(force.DeviceList()->GetCellAreas(), 2).value_or(ForceCellArea{}).forced, 0)
        << "not before the read-back";

    // Taken before the click, so CodesSince returns the traffic of this apply and not that of the
    // connect.
    const size_t before = RequestCount();
    {
        CMsgBoxAnswerer answerer;
        // The answer is laid ready before the click, since the question comes up while the click
        // is being handled.
        answerer.Answer(IDYES);
        QTest::mouseClick(static_cast<QPushButton*>(force.GetDlgItem(CForceDlg::kApplyButton)),
                          Qt::LeftButton);
    }
    ASSERT_TRUE(RunUntilQuiet());
    const std::vector<std::string> codes = CodesSince(before);
    ASSERT_EQ(codes.size(), 2u);
    if (IsUsb()) {
        // The write comes first and the read-back second, so the pages end up showing the
        // station's own state.
        EXPECT_EQ(codes, (std::vector<std::string>{"5122", "5022"}));
        const std::vector<std::string> writes = Received("5122");
        ASSERT_EQ(writes.size(), 1u);
        // A 16-point unit's halves travel byte-reversed from what the page shows.
        EXPECT_NE(writes[0].find(",DATA:0400,"), std::string::npos) << writes[0];
        EXPECT_NE(writes[0].find(",DATA2:0400,"), std::string::npos) << writes[0];
        EXPECT_NE(writes[0].find(",RES:OFF,"), std::string::npos) << writes[0];
    }
    // Point 2 is bit 2, 1 << 2 = 0x04, in the station's first byte, which covers points 0 to 7.
    EXPECT_EQ(StationMasks(), (ksvsim::Bytes{0x04, 0x00}));

    Refresh(force);
    const std::optional<ForceCellArea> device = FindForceCell(force.DeviceList()->GetCellAreas(), 2);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->forced, 1);
    EXPECT_EQ(device->style & CForceList::kStyleOn, CForceList::kStyleOn);

    CNowUnit& status = m_status;
    Show(status);
    status.UpdateView();
    EXPECT_TRUE(status.GetDlgItem(CNowUnit::kForcedLabel)->isVisible());

    CTabIOMntr& monitor = m_monitor;
    // Set up without Show, which would bind the page to one unit; the rows here are told apart by
    // unit number below.
    monitor.SetDataIF(&m_hub);
    monitor.CreateWindow();
    monitor.Window()->show();
    monitor.UpdateView();
    bool marked = false;
    for (int row = 0; row < monitor.List()->GetItemCount(); ++row) {
        const IoListRow& shown = monitor.List()->Row(row);
        // The mask lies the other way round here: point 2 is in byte 1, where StationMasks has it
        // in byte 0.
        if (shown.byUnitNumber == kOutput16 && shown.parts[0].IsUsed())
            marked = (shown.parts[0].forceMask[1] & 0x04) != 0;
    }
    EXPECT_TRUE(marked);

    {
        CMsgBoxAnswerer answerer;
        answerer.Answer(IDYES);
        QTest::mouseClick(static_cast<QPushButton*>(force.GetDlgItem(CForceDlg::kAllUnitCancelButton)),
                          Qt::LeftButton);
    }
    ASSERT_TRUE(RunUntilQuiet());
    EXPECT_EQ(StationMasks(), (ksvsim::Bytes{0x00, 0x00}));
    Refresh(force);
    EXPECT_EQ(FindForceCell(force.DeviceList()->GetCellAreas(), 2).value_or(ForceCellArea{}).forced, 0);
    status.UpdateView();
    EXPECT_FALSE(status.GetDlgItem(CNowUnit::kForcedLabel)->isVisible());
    monitor.UpdateView();
    for (int row = 0; row < monitor.List()->GetItemCount(); ++row) {
        const IoListRow& shown = monitor.List()->Row(row);
        if (shown.byUnitNumber == kOutput16) {
            // Checked on each row of the unit, so a leftover mark in one of them fails.
            EXPECT_EQ(shown.parts[0].forceMask[1], 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothRoads, ForcingEndToEnd, testing::Values(ComMode::Usb, ComMode::Http),
                         [](const testing::TestParamInfo<ComMode>& info) {
                             // GoogleTest takes letters, digits and underscores in this suffix,
                             // and it has to differ between the parameters.
                             return info.param == ComMode::Usb ? std::string("Usb") : std::string("WebApi");
                         });

}  // namespace

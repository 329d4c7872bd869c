/*
 * Runs the real hub against a simulated station and shows IO-Link pages over it. The road chosen
 * before connecting decides which station is started and which transport the queue is drained
 * through. Time is a fake tick from connecting until tear-down, so time-outs come only when the
 * clock is advanced by hand. Received lines are handed out through a running count, which
 * connecting moves past its own traffic.
 */
#include "IolinkStationFixture.h"

#include <QTest>
#include <QWidget>

#include "RunUntilQuiet.h"

#include "comm/serial/CCmdTimeout.h"
#include "comm/serial/trace/LogManager.h"
#include "data/RequestGroup.h"
#include "platform/Clock.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/CDlgTmpTab.h"

void IolinkStationFixture::Connect(const std::string& stationFile) {
    // The log manager is a singleton, so its error state and send-failure count would otherwise
    // carry over from an earlier test in the same process.
    platform::Clock::SetFakeTick(1000);
    LogManager::GetInstance().m_comErr.Reset();
    LogManager::GetInstance().m_sendFailed = 0;
    // The cast gives both branches of the conditional one pointer type; the mock and the real
    // manager are unrelated classes otherwise.
    m_hub.SetComManager(&m_switch, &m_usb, m_road == ComMode::Http ? static_cast<HttpComMngIF*>(&m_webHttp) : &m_http);
    m_switch.SetDataIF(&m_hub);
    std::string error;
    auto model = ksvsim::StationModel::LoadFile(std::string(KSV_SIM_STATIONS_DIR) + "/" + stationFile, error);
    ASSERT_TRUE(model) << error;
    if (m_road == ComMode::Http) {
        m_webStation = std::make_unique<ksvsim::WebStation>(std::move(*model));
        ASSERT_TRUE(m_webStation->Start(error)) << error;
        ASSERT_TRUE(m_hub.Connect(m_webStation->Address(), ComMode::Http));
    } else {
        m_station = std::make_unique<ksvsim::SerialStation>(std::move(*model));
        ASSERT_TRUE(m_station->Start(error)) << error;
        ASSERT_TRUE(m_hub.Connect(m_station->SlavePath(), ComMode::Usb));
    }
    // Each group is answered in full before the next is queued.
    for (RequestGroup group : {kGroupOnConnect, kGroupUnitsKnown, kGroupCyclic}) {
        m_hub.RequestSequence(group);
        ASSERT_TRUE(RunUntilQuiet()) << "group " << group;
    }
    NewLines();
}

void IolinkStationFixture::LinkGivesUp() {
    // The link waits for a mail's answer its DATA2 (6) seconds and two more.
    constexpr uint32_t kPastTheMailsTimeOut = 8001;
    // A count up to the limit sends the mail again; the first count above it ends the loop without
    // a send. A count of 0 would keep the loop going, so the assertion leaves the function.
    for (int32_t resends = 0; resends <= CCmdTimeout::kResendLimit;) {
        platform::Clock::AdvanceFakeTick(kPastTheMailsTimeOut);
        resends = m_hub.CheckTimeout();
        ASSERT_GT(resends, 0) << "nothing was waiting for its answer";
        if (resends <= CCmdTimeout::kResendLimit) {
            ASSERT_TRUE(m_hub.SendNext());
        }
    }
    m_hub.Disconnect();
}

void IolinkStationFixture::ConnectAgain() {
    // Needs an earlier USB connect, since the station is dereferenced unchecked.
    ASSERT_TRUE(m_hub.ConnectOnly(m_station->SlavePath(), ComMode::Usb));
    NewLines();
}

void IolinkStationFixture::TearDown() {
    m_hub.Disconnect();
    // Either pointer may be null: one road makes one station, and a failed connect may make none.
    if (m_station) m_station->Stop();
    if (m_webStation) m_webStation->Stop();
    platform::Clock::UseSystemClock();
    GuiTest::TearDown();
}

bool IolinkStationFixture::RunUntilQuiet() { return RunUntilQueued(0); }

bool IolinkStationFixture::RunUntilQueued(size_t left) {
    // The leading :: reaches the free functions, which the member of the same name hides.
    return m_road == ComMode::Http ? ::RunUntilQueued(m_hub, m_webHttp, left) : ::RunUntilQueued(m_hub, m_usb, left);
}

void IolinkStationFixture::Show(CDlgTmpTab& page, uint32_t unitWord) {
    page.SetDataIF(&m_hub);
    page.SetUnit(unitWord, kMaster);
    page.CreateWindow();
    page.NotifyState(0, 1);
    // The size is in dialog units of the window's font, so the window must exist first.
    const CDialogUnits units(page.Window()->font());
    page.Window()->resize(units.X(292), units.Y(252));
    page.Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.Window()));
}

void IolinkStationFixture::Hide(CDlgTmpTab& page) {
    if (page.HasWindow()) page.Window()->hide();
    page.DestroyWindow();
}

std::vector<std::string> IolinkStationFixture::NewLines() {
    if (!m_station) return {};
    const std::vector<std::string> all = m_station->ReceivedLines();
    // With 5 lines seen and 8 received, the last 3 are returned. The min keeps the start within
    // the list if it has become shorter.
    std::vector<std::string> fresh(
        all.begin() + static_cast<std::ptrdiff_t>(std::min(m_seenLines, all.size())), all.end());
    m_seenLines = all.size();
    return fresh;
}

std::string IolinkStationFixture::Member(const std::string& line, const std::string& name) {
    const std::string key = name + ":";
    // The name must open the line or follow a comma, so "B" does not match inside "AB:1". In
    // "A:1,B:2" the comma is at 3, and adding 2 for "B:" and 1 for the comma starts the value at
    // 6.
    size_t at = line.rfind(key, 0) == 0 ? 0 : line.find("," + key);
    if (at == std::string::npos) return std::string();
    at += at == 0 ? key.size() : key.size() + 1;
    const size_t end = line.find_first_of(",\r\n", at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

#include <QTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "IolinkStationFixture.h"
#include "comm/serial/trace/CommCounter.h"
#include "data/RequestGroup.h"
#include "iodd/IoddDocument.h"
#include "sim/FaultPlan.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/iolink/registration/IolinkDevicePortsList.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/WaitUntil.h"
#include "ui/kit/CTempUserFolder.h"
#include "ui/kit/ProgressScript.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kMasterWord = 0xD3000D05;

std::string Shared(const std::string& relative) {
    return std::string(KSV_SHARED_DIR) + "/iodd/" + relative;
}

// The registration page of the simulated station's master, with example 09 and the 1.0.1 sensor
// registered.
class IolinkScanFixture : public IolinkStationFixture {
protected:
    void Prepare(ComMode road, const std::string& stationFile) {
        // The registered files: example 09 and the 1.0.1 sensor.
        const fs::path store = user.UserFolder() + "iodd_ksvtools";
        fs::create_directories(store);
        for (const char* file :
             {"community-examples/IO-Link-09-AllSimpleDatatypesDevice-20211215-IODD1.1.xml",
              "devices/ifm-000317-20170707-IODD1.0.1.xml"})
            fs::copy_file(Shared(file), store / fs::path(file).filename());
        ASSERT_TRUE(standard10.Load(std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions1.0.1.xml"));
        ASSERT_TRUE(standard11.Load(std::string(KSV_SOURCE_DIR) + "/res/IODD-StandardDefinitions1.1.xml"));
        m_road = road;
        Connect(stationFile);
        std::array<IoddDocument*, 8> pointers{};
        for (size_t port = 0; port < 8; ++port) pointers[port] = &documents[port];
        page.SetIoddDocuments(pointers.data(), 8);
        page.SetStandardDefinitions({{"1.0", &standard10}, {"1.1", &standard11}});
        Show(page, kMasterWord);
    }
    void TearDown() override {
        Hide(page);
        IolinkStationFixture::TearDown();
    }
    // The page's scan timer, when it runs: in the first wait it looks for the master's settings.
    void FireScanTimer() {
        if (page.Timers().IsRunning(IolinkDeviceSubDlg::kStepTimer))
            page.Timers().Fire(IolinkDeviceSubDlg::kStepTimer);
    }
    std::vector<int> LoadedPorts() {
        std::vector<int> loaded;
        for (int port = 0; port < 8; ++port)
            if (documents[port].IsLoaded()) loaded.push_back(port);
        return loaded;
    }

    CTempUserFolder user;
    IoddDocument standard10;
    IoddDocument standard11;
    std::array<IoddDocument, 8> documents;
    IolinkDeviceSubDlg page{nullptr};
};

class IolinkScanEndToEnd : public IolinkScanFixture {
protected:
    void SetUp() override {
        IolinkScanFixture::SetUp();
        Prepare(ComMode::Usb, "iolink-scan.json");
    }
    // Lets the link carry what is queued, then ticks the progress dialog.
    void AnswerAndTick() {
        EXPECT_TRUE(RunUntilQuiet());
        page.Progress().Timers().Fire(CProgDlg::kPollTimer);
    }
    // Answers the question; firstWait 2 cancels the first wait.
    void Scan(int answer, int firstWait) {
        ProgressScript progress(page.Progress(), CProgDlg::kPollTimer);
        CMsgBoxAnswerer answerer;
        answerer.Answer(answer);
        if (answer == 6) {
            if (firstWait == 2) {
                progress.Then([this] { page.Progress().EndDialog(2); });
            } else {
                progress.Then([this] {
                    EXPECT_TRUE(RunUntilQuiet());
                    scanLines = NewLines();
                    FireScanTimer();
                    EXPECT_EQ(CommCounter::GetInstance().GetExpected(),
                              CommCounter::GetInstance().GetReceived());
                    page.Progress().Timers().Fire(CProgDlg::kPollTimer);
                    if (page.Progress().Window()->isVisible()) {
                        ADD_FAILURE() << "the first wait did not end once everything was carried";
                        page.Progress().EndDialog(2);
                    }
                });
            }
            // The worker goes on sending while a wait runs: after a cancel the scan mail is still
            // carried before the port steps.
            progress.Then([this] {
                EXPECT_TRUE(RunUntilQuiet());
                for (int port = 0; port < 8; ++port) page.Timers().Fire(IolinkDeviceSubDlg::kStepTimer);
                page.Progress().Timers().Fire(CProgDlg::kPollTimer);
            });
            progress.Then([this] { AnswerAndTick(); });
            answerer.Answer(1);
        }
        QTest::mouseClick(page.GetDlgItem(IolinkDeviceSubDlg::kScanButton), Qt::LeftButton);
        // The scan's report opens once its waits have ended.
        EXPECT_TRUE(WaitUntil([&answerer] { return answerer.Pending() == 0; }));
        seen = answerer.Seen();
        runs = progress.Runs();
    }
    void Refresh() {
        page.Timers().Fire(200);
        ASSERT_TRUE(RunUntilQuiet());
        page.Timers().Fire(200);
    }
    bool HubKnows(uint8_t port, const std::string& variable) {
        DatatypeSizeInfo size;
        IolinkDeviceQuery query;
        return m_hub.GetIolinkdevice(kMaster, port, variable, &size, &query, 3);
    }
    void ClickPort(int row) {
        IolinkDevicePortsList* list = page.PortList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(row, 2).center());
        page.Timers().Fire(200);
    }
    int FilledRows(CListCtrl_Base* list) {
        int filled = 0;
        for (int row = 0; row < list->GetItemCount(); ++row)
            filled += list->GetItemText(row, 1).isEmpty() ? 0 : 1;
        return filled;
    }
    std::string Cell(CListCtrl_Base* list, int row, int column) {
        return list->GetItemText(row, column).toStdString();
    }

    std::vector<std::string> scanLines;
    std::vector<SeenMsgBox> seen;
    int runs = 0;
};

TEST_F(IolinkScanEndToEnd, TheScanLoadsTheRegisteredDevicesAndTheListShowsTheirNames) {
    ASSERT_TRUE(page.GetDlgItem(IolinkDeviceSubDlg::kScanButton)->isEnabled());
    Scan(6, 1);
    ASSERT_GE(scanLines.size(), 2u);
    EXPECT_EQ(Member(scanLines[0], "CMD"), "E210");
    EXPECT_EQ(Member(scanLines[0], "DATA"), "535701FF00000000");
    EXPECT_EQ(Member(scanLines[0], "RES"), "OFF");
    EXPECT_EQ(Member(scanLines[1], "CMD"), "3010");
    EXPECT_EQ(runs, 3);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].text.indexOf("\nTarget port\n2\n"), -1) << seen[1].text.toStdString();
    for (const char* variable : {"V_VendorName", "V_ProductName"}) {
        EXPECT_TRUE(HubKnows(0, variable));
        EXPECT_TRUE(HubKnows(1, variable));
        for (uint8_t port = 2; port < 8; ++port) EXPECT_FALSE(HubKnows(port, variable)) << int(port);
    }
    // Each file found the standard definitions of its own revision: "1.1" for example 09, "1.0" for
    // the sensor's "1.00"; each names a standard variable that only its own revision has.
    EXPECT_TRUE(HubKnows(0, "V_ApplicationSpecificTag"));
    EXPECT_TRUE(HubKnows(1, "V_ApplicationSpecificName"));
    Refresh();
    IolinkDevicePortsList* list = page.PortList();
    EXPECT_EQ(Cell(list, 0, 1), "IO-Link mode");
    EXPECT_EQ(Cell(list, 0, 2), "IO-Link Community");
    EXPECT_EQ(Cell(list, 0, 3), "All Simple Datatypes Device");
    EXPECT_EQ(Cell(list, 1, 2), "ifm electronic gmbh");
    EXPECT_EQ(Cell(list, 1, 3), "IF6123");
    EXPECT_EQ(Cell(list, 2, 2), "IODD file is not registered");
    EXPECT_EQ(Cell(list, 3, 1), "DI (PNP)");
    EXPECT_EQ(Cell(list, 4, 2), "(IO-Link communication is invalid.)");
    EXPECT_EQ(Cell(list, 0, 4), "4");
    EXPECT_EQ(Cell(list, 0, 5), "2");
    EXPECT_EQ(Cell(list, 2, 4), "1");
    EXPECT_TRUE(page.GetDlgItem(IolinkDeviceSubDlg::kSettingsButton)->isEnabled());
    // Port 0's identification, then port 1's: its product id names no variant, so it has fewer rows
    // and none of port 0's stay below them.
    CListCtrl_Base* details = page.DetailsList();
    EXPECT_EQ(Cell(details, 0, 0), "1");
    EXPECT_EQ(Cell(details, 0, 2), "9");
    const int port0Rows = FilledRows(details);
    ClickPort(1);
    const int port1Rows = FilledRows(details);
    EXPECT_GT(port1Rows, 0);
    EXPECT_LT(port1Rows, port0Rows);
    for (int row = port1Rows; row < IolinkDeviceSubDlg::kDetailRows; ++row)
        EXPECT_EQ(Cell(details, row, 2), "");
    ClickPort(2);
    EXPECT_FALSE(page.GetDlgItem(IolinkDeviceSubDlg::kSettingsButton)->isEnabled());
    // No refresh sends a mail for port 2, whose names the hub does not know.
    NewLines();
    for (int tick = 0; tick < 3; ++tick) Refresh();
    for (const std::string& line : NewLines()) EXPECT_NE(Member(line, "DATA").substr(0, 6), "495302") << line;
}

// Another window's ISDU read of the master waits when the scan is confirmed: it leaves behind the
// scan mail and its settings read, and its answer comes before the page looks again. The settings
// read after the scan mail still ends the first wait.
TEST_F(IolinkScanEndToEnd, AReadOfAnotherWindowAnsweredBeforeThePageLooksEndsTheFirstWaitToo) {
    Scan(6, 1);
    ASSERT_TRUE(documents[0].IsLoaded());
    Refresh();
    uint16_t mailLength = 0;
    ASSERT_TRUE(m_hub.SendIsduRequest(kMaster, 0, "V_ProductName", std::string(), true, &mailLength));
    SendCmdParams read;
    read.wP1 = mailLength;
    read.dwP2 = kMaster;
    read.wP3 = 1;
    ASSERT_TRUE(m_hub.ComSendData(SendCmdCode{14, 2, 1, 0}, read, SendQueuePosition::Front));
    Scan(6, 1);
    EXPECT_EQ(runs, 3);
    // On the line: the scan mail, its settings read, and later the read that waited before them.
    const auto sentFrom = [this](std::vector<std::string>::iterator from, const std::string& data) {
        return std::find_if(from, scanLines.end(),
                            [&data](const std::string& line) { return Member(line, "DATA") == data; });
    };
    const auto scanMail = sentFrom(scanLines.begin(), "535701FF00000000");
    ASSERT_NE(scanMail, scanLines.end());
    ASSERT_NE(scanMail + 1, scanLines.end());
    EXPECT_EQ(Member(*(scanMail + 1), "CMD"), "3010");
    EXPECT_NE(sentFrom(scanMail + 1, "4953000012000000"), scanLines.end());
    EXPECT_TRUE(documents[0].IsLoaded());
}

TEST_F(IolinkScanEndToEnd, ACancelInTheFirstWaitStillRunsThePortsAndTheNames) {
    Scan(6, 2);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(documents[0].IsLoaded());
    EXPECT_TRUE(documents[1].IsLoaded());
    Refresh();
    EXPECT_EQ(Cell(page.PortList(), 0, 2), "IO-Link Community");
}

// The link ended while the page stayed open: a scan confirmed then is told as not sent.
TEST_F(IolinkScanEndToEnd, AScanConfirmedWithNoLinkIsToldAsNotSentAndSendsNothing) {
    page.NotifyState(0, 0);
    NewLines();
    Scan(6, 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, QStringLiteral("The device scan was not sent: there is no link to the KS."));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(RunUntilQuiet());
    EXPECT_TRUE(NewLines().empty());
}

TEST_F(IolinkScanEndToEnd, NoSendsNothing) {
    NewLines();
    Scan(7, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(RunUntilQuiet());
    EXPECT_TRUE(NewLines().empty());
}

const char* const kPort2NotRegistered =
    "IODD file corresponding to device ID/vendor ID is not registered in KSVTools\nTarget port\n2\n\n"
    "Click on the \"Load IODD File\" button to register the IODD file.";

std::string NotIdentified(const std::string& ports) {
    return "The device could not be identified (no answer, refused, or the link was busy).\nTarget port\n" +
           ports + "\n\nCheck the device and its cable, then click the \"Device scan\" button again.";
}

// What happens on the link while the scan's first wait runs. In every case the start-up cycle has
// queued the settings read of every unit (no check values read yet) when the user confirms.
enum class FirstWait {
    Carried,          // the link carries one request after the other until the wait ends
    ScanMailRefused,  // the same, and the station refuses the scan mail: no port is scanned
    Cancelled,        // the user ends the wait before anything was carried
    MasterReadOnTheLine,  // the master's own settings read is on the line when the user confirms
};

struct BusyScanCase {
    const char* name;
    ComMode road;
    const char* station;
    FirstWait firstWait;
    std::vector<int> loaded;
    std::string message;  // the one box after the port steps; empty: none
};

class IolinkScanWhileBusy : public IolinkScanFixture, public testing::WithParamInterface<BusyScanCase> {
protected:
    void SetUp() override {
        IolinkScanFixture::SetUp();
        Prepare(GetParam().road, GetParam().station);
    }
    // Sends the next queued request and takes its reply; false when nothing was queued or the
    // link failed.
    bool CarryOne() { return StartOne() && FinishOne(); }
    // Takes the reply to the request on the line; false when the link failed.
    bool TakeTheReply() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const auto busy = [this] {
            return m_road == ComMode::Http
                       ? m_webHttp.SentList().GetCount() > 0 || m_webHttp.ReceivedList().GetCount() > 0
                       : m_usb.GetSentCount() > 0 || m_usb.GetReceivedCount() > 0;
        };
        while (busy()) {
            m_hub.Receive();
            m_hub.AnalyzeReceived();
            if (m_road == ComMode::Usb && m_hub.CheckTimeout() != 0) return false;
            if (std::chrono::steady_clock::now() > deadline) return false;
        }
        return true;
    }
    // Carries the cycle until the master's own settings read is on the line: the station has it
    // and its reply is not yet taken. Over the web the worker sends and waits in one call, so the
    // send runs on a thread of its own and the station holds every settings reply until released.
    bool SendUntilTheMastersSettingsReadIsOnTheLine() {
        if (m_road == ComMode::Http)
            m_webStation->AddFault(ksvsim::WebFault{ksvsim::WebFaultKind::Late, 0x3010, -1, 0, 60000});
        for (size_t seen = RequestsSeen(); StartOne(); ) {
            if (!WaitForRequests(++seen)) return false;
            const std::string request = LastRequest();
            if (request == "3010 01") {
                if (m_road == ComMode::Http) m_webStation->ClearFaults();
                return true;
            }
            if (m_road == ComMode::Http && request.starts_with("3010")) m_webStation->ReleaseHeldReplies();
            if (!FinishOne()) return false;
        }
        return false;
    }
    bool StartOne() {
        const size_t queued = m_road == ComMode::Http ? m_webHttp.SendQueue().GetCount() : m_usb.GetReservedCount();
        if (queued == 0) return false;
        if (m_road == ComMode::Usb) return m_hub.SendNext();
        m_sending = std::thread([this] { m_sent = m_hub.SendNext(); });
        return true;
    }
    // Ends the send of StartOne and takes its reply; false when the link failed.
    bool FinishOne() {
        if (m_sending.joinable()) m_sending.join();
        return m_sent && TakeTheReply();
    }
    size_t RequestsSeen() const {
        return m_road == ComMode::Http ? m_webStation->Exchanges().size() : m_station->ReceivedLines().size();
    }
    bool WaitForRequests(size_t count) const {
        const auto timeout = std::chrono::seconds(10);
        return m_road == ComMode::Http ? m_webStation->WaitForExchanges(count, timeout)
                                       : m_station->WaitForReceived(count, timeout);
    }
    // The command code and unit of the last request the station saw, as "3010 01".
    std::string LastRequest() const {
        if (m_road == ComMode::Usb) {
            const std::string line = m_station->ReceivedLines().back();
            return Member(line, "CMD") + " " + Member(line, "UNIT");
        }
        const std::string path = m_webStation->Exchanges().back().path;
        const size_t config = path.rfind("config/");
        return config == std::string::npos ? path : "3010 " + path.substr(config + 7);
    }
    void TearDown() override {
        if (m_road == ComMode::Http) m_webStation->ReleaseHeldReplies();
        if (m_sending.joinable()) m_sending.join();
        IolinkScanFixture::TearDown();
    }

    std::thread m_sending;
    bool m_sent = true;
    // One request at a time, the page's and the dialog's timers ticking after each, until the
    // dialog ends by itself.
    void CarryUntilTheFirstWaitEnds() {
        for (int carried = 0; page.Progress().Window()->isVisible(); ++carried) {
            if (!CarryOne()) {
                ADD_FAILURE() << "the first wait did not end after " << carried << " requests";
                page.Progress().EndDialog(2);
                return;
            }
            FireScanTimer();
            page.Progress().Timers().Fire(CProgDlg::kPollTimer);
        }
    }
};

TEST_P(IolinkScanWhileBusy, EveryPortIsIdentifiedOrNamedInOneMessage) {
    const BusyScanCase& c = GetParam();
    // RES:NG alone over the USB port, a 4xx status over the web (a 5xx is the station's own error).
    const bool refused = c.firstWait == FirstWait::ScanMailRefused;
    if (refused && m_road == ComMode::Http)
        m_webStation->AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::ErrorStatus, 0xE210, 400));
    if (refused && m_road == ComMode::Usb)
        m_station->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::ResNg, 0xE210, -1));
    m_hub.RequestSequence(kGroupCyclic);
    if (c.firstWait == FirstWait::MasterReadOnTheLine) {
        ASSERT_TRUE(SendUntilTheMastersSettingsReadIsOnTheLine());
    }
    ProgressScript progress(page.Progress(), CProgDlg::kPollTimer);
    CMsgBoxAnswerer answerer;
    answerer.Answer(6);
    if (c.firstWait == FirstWait::Cancelled)
        progress.Then([this] { page.Progress().EndDialog(2); });
    else if (c.firstWait == FirstWait::MasterReadOnTheLine)
        progress.Then([this] {
            // That reply tells the settings as they were before the scan.
            if (m_road == ComMode::Http) m_webStation->ReleaseHeldReplies();
            ASSERT_TRUE(FinishOne());
            FireScanTimer();
            page.Progress().Timers().Fire(CProgDlg::kPollTimer);
            CarryUntilTheFirstWaitEnds();
        });
    else
        progress.Then([this] { CarryUntilTheFirstWaitEnds(); });
    // The port steps come while the rest of the cycle still waits to be carried. A refused scan
    // ends with its first wait.
    if (!refused) {
        progress.Then([this] {
            for (int port = 0; port < 8; ++port) page.Timers().Fire(IolinkDeviceSubDlg::kStepTimer);
            page.Progress().Timers().Fire(CProgDlg::kPollTimer);
        });
        progress.Then([this] {
            EXPECT_TRUE(RunUntilQuiet());
            page.Progress().Timers().Fire(CProgDlg::kPollTimer);
        });
    }
    answerer.Answer(1);
    QTest::mouseClick(page.GetDlgItem(IolinkDeviceSubDlg::kScanButton), Qt::LeftButton);
    EXPECT_EQ(progress.Runs(), refused ? 1 : 3);
    // The scan's report opens once its waits have ended.
    if (!c.message.empty()) {
        EXPECT_TRUE(WaitUntil([&answerer] { return answerer.Pending() == 0; }));
    }
    EXPECT_EQ(LoadedPorts(), c.loaded);
    const std::vector<SeenMsgBox> seen = answerer.Seen();
    ASSERT_EQ(seen.size(), c.message.empty() ? 1u : 2u);
    if (!c.message.empty()) {
        EXPECT_EQ(seen[1].text.toStdString(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scan, IolinkScanWhileBusy,
    testing::Values(
        BusyScanCase{"UsbCycleReadsEveryUnitsSettings", ComMode::Usb, "iolink-scan.json", FirstWait::Carried,
                     {0, 1}, kPort2NotRegistered},
        BusyScanCase{"WebCycleReadsEveryUnitsSettings", ComMode::Http, "iolink-scan.json", FirstWait::Carried,
                     {0, 1}, kPort2NotRegistered},
        // Port 5 talks IO-Link with process data yet the master names no device on it; port 6
        // talks IO-Link with no device at all: only port 5 could not be identified.
        BusyScanCase{"UsbADeviceThatDoesNotAnswerBesideAnEmptyPort", ComMode::Usb, "iolink-scan-silent-port.json",
                     FirstWait::Carried, {0, 1}, std::string(kPort2NotRegistered) + "\n\n" + NotIdentified("5")},
        BusyScanCase{"WebADeviceThatDoesNotAnswerBesideAnEmptyPort", ComMode::Http, "iolink-scan-silent-port.json",
                     FirstWait::Carried, {0, 1}, std::string(kPort2NotRegistered) + "\n\n" + NotIdentified("5")},
        BusyScanCase{"UsbTheMastersOwnSettingsReadOnTheLine", ComMode::Usb, "iolink-scan.json",
                     FirstWait::MasterReadOnTheLine, {0, 1}, kPort2NotRegistered},
        BusyScanCase{"WebTheMastersOwnSettingsReadOnTheLine", ComMode::Http, "iolink-scan.json",
                     FirstWait::MasterReadOnTheLine, {0, 1}, kPort2NotRegistered},
        BusyScanCase{"UsbTheScanMailRefused", ComMode::Usb, "iolink-scan.json", FirstWait::ScanMailRefused, {},
                     "The KS refused the device scan."},
        BusyScanCase{"WebTheScanMailRefused", ComMode::Http, "iolink-scan.json", FirstWait::ScanMailRefused, {},
                     "The KS refused the device scan."},
        BusyScanCase{"UsbTheWaitGivenUpWhileTheLinkIsBusy", ComMode::Usb, "iolink-scan.json",
                     FirstWait::Cancelled, {}, NotIdentified("0,1,2")},
        BusyScanCase{"WebTheWaitGivenUpWhileTheLinkIsBusy", ComMode::Http, "iolink-scan.json",
                     FirstWait::Cancelled, {}, NotIdentified("0,1,2")}),
    [](const testing::TestParamInfo<BusyScanCase>& info) { return std::string(info.param.name); });

}  // namespace

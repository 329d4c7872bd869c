#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "RegistrationPageTest.h"
#include "comm/serial/trace/CommCounter.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/iolink/registration/IolinkDevicePortsList.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/ProgressScript.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/texts/CLanguage.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kIsduMail = "ComSendData(E210,8,1,1,0,0)";

// The scan's name requests of the ports, in port order.
std::vector<std::string> NameRequests(std::initializer_list<int> ports) {
    std::vector<std::string> calls;
    for (int port : ports) {
        for (const char* name : {"V_VendorName", "V_ProductID"})
            calls.push_back("SendIsduRequest(1," + std::to_string(port) + "," + name + ",,1)");
    }
    return calls;
}

std::vector<std::string> Rest(const std::vector<std::string>& calls, size_t from) {
    return std::vector<std::string>(calls.begin() + static_cast<long>(std::min(from, calls.size())),
                                    calls.end());
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

class RegistrationScanTest : public RegistrationPageTest {
protected:
    void SetUp() override {
        RegistrationPageTest::SetUp();
        CopyShared({kExample09, kSensor}, StoreFolder());
        MakePage();
    }

    // Presses "Device scan", answers the question, and runs the three waits: the port steps fired
    // one by one in the second.
    std::vector<SeenMsgBox> Scan(int answer = 6) {
        ProgressScript progress(page->Progress(), CProgDlg::kPollTimer);
        CMsgBoxAnswerer answerer;
        answerer.Answer(answer);
        if (answer == 6) {
            progress.Then([this] { AnswerTheScan(); });
            progress.Then([this] { StepPortsAndEnd(); });
            progress.Tick();
            answerer.Answer(1);
        }
        QTest::mouseClick(page->GetDlgItem(IolinkDeviceSubDlg::kScanButton), Qt::LeftButton);
        EXPECT_EQ(progress.Pending(), 0u);
        ReportAfterTheScan(answerer);
        return answerer.Seen();
    }
    // The scan's report opens once its waits have ended, not inside them.
    static void ReportAfterTheScan(const CMsgBoxAnswerer& answerer) {
        EXPECT_TRUE(WaitUntil([&answerer] { return answerer.Pending() == 0; })) << "no report after the scan";
    }
    // The station answers the scan mail and the settings read behind it; the first wait ends at
    // the page's next tick.
    void AnswerTheScan() {
        EXPECT_TRUE(station.hub.AnswerScan(IolinkStation::kUnit));
        page->Timers().Fire(IolinkDeviceSubDlg::kStepTimer);
        page->Progress().Timers().Fire(CProgDlg::kPollTimer);
    }
    void StepPortsAndEnd() {
        for (int port = 0; port < 8; ++port) {
            EXPECT_TRUE(page->Timers().IsRunning(IolinkDeviceSubDlg::kStepTimer)) << port;
            page->Timers().Fire(IolinkDeviceSubDlg::kStepTimer);
        }
        EXPECT_FALSE(page->Timers().IsRunning(IolinkDeviceSubDlg::kStepTimer));
        EXPECT_EQ(CommCounter::GetInstance().GetExpected(), 16);
        EXPECT_EQ(CommCounter::GetInstance().GetReceived(), 16);
        page->Progress().Timers().Fire(CProgDlg::kPollTimer);
    }
    bool HubKnows(uint8_t port, const std::string& variable) {
        DatatypeSizeInfo size;
        IolinkDeviceQuery query;
        return station.hub.Model().GetIolinkdevice(IolinkStation::kUnit, port, variable, &size, &query, 3);
    }
    Rows ListRows(CListCtrl_Base* list) {
        Rows rows;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < list->GetColumnCount(); ++column)
                cells.push_back(list->GetItemText(row, column).toStdString());
            rows.push_back(cells);
        }
        return rows;
    }
    void ClickPort(int row) {
        IolinkDevicePortsList* list = page->PortList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(row, 2).center());
        page->Timers().Fire(200);
    }
    int FilledDetailRows() {
        int filled = 0;
        for (const auto& row : ListRows(page->DetailsList())) filled += row[1].empty() ? 0 : 1;
        return filled;
    }
};

TEST_F(RegistrationScanTest, NoSendsNothing) {
    const std::vector<SeenMsgBox> seen = Scan(7);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text,
              "Read device information and set to IO-Link Master unit.\nIt may change the process data "
              "size.\nContinue?");
    EXPECT_EQ(seen[0].buttons, (std::vector<int>{6, 7}));
    EXPECT_EQ(seen[0].defaultButton, 7);
    EXPECT_EQ(seen[0].icon, QMessageBox::Question);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(station.hub.CallsStartingWith("SetUnitMail").empty());
}

TEST_F(RegistrationScanTest, AScanLoadsTheRegisteredDevicesAndReportsTheOthers) {
    const std::vector<SeenMsgBox> seen = Scan();
    const std::vector<std::string> sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "ComSendData(E210,0,1,0,1,0)");
    EXPECT_EQ(sent[1], "ComSendData(3010,8,1,0,0,1)");
    EXPECT_EQ(station.hub.CallsStartingWith("SetUnitMail"),
              std::vector<std::string>{"SetUnitMail(1,15,0,255)"});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text,
              "IODD file corresponding to device ID/vendor ID is not registered in KSVTools\nTarget "
              "port\n2\n\nClick on the \"Load IODD File\" button to register the IODD file.");
    EXPECT_EQ(seen[1].icon, QMessageBox::Warning);
    // The standard parameters of the loaded ports only: port 3's file (ProfileRevision 1.00) found the
    // standard definitions of "1.0".
    for (const char* variable : {"V_VendorName", "V_ProductName", "V_ProductID"}) {
        EXPECT_TRUE(HubKnows(0, variable)) << variable;
        EXPECT_TRUE(HubKnows(3, variable)) << variable;
        EXPECT_FALSE(HubKnows(2, variable)) << variable;
    }
    EXPECT_TRUE(HubKnows(0, "V_ApplicationSpecificTag"));
    EXPECT_TRUE(HubKnows(3, "V_ApplicationSpecificName"));
    EXPECT_TRUE(station.documents[0]->IsLoaded());
    EXPECT_TRUE(station.documents[3]->IsLoaded());
    EXPECT_FALSE(station.documents[2]->IsLoaded());
    // Step 7: every device window hidden and rebuilt, in port order.
    std::vector<std::string> expected;
    for (int port = 0; port < 8; ++port) {
        for (const char* what : {"hide", "destroy pages", "build pages", "notify 0 1"})
            expected.push_back(std::to_string(port) + " " + what);
    }
    EXPECT_EQ(windowLog, expected);
    // The names are asked of every port that talks IO-Link; only the ports the hub knows (0 and 3)
    // send a mail.
    EXPECT_EQ(station.hub.CallsStartingWith("SendIsduRequest"), NameRequests({0, 2, 3}));
    EXPECT_EQ(Rest(sent, 2), std::vector<std::string>(4, kIsduMail));
}

TEST_F(RegistrationScanTest, ARefreshBeforeThePortStepsSendsNoMailForThePortsNotRegisteredYet) {
    ProgressScript progress(page->Progress(), CProgDlg::kPollTimer);
    CMsgBoxAnswerer answerer;
    answerer.Answer(6).Answer(1);
    progress.Then([this] {
        page->Timers().Fire(200);
        AnswerTheScan();
    });
    progress.Then([this] { StepPortsAndEnd(); });
    progress.Tick();
    QTest::mouseClick(page->GetDlgItem(IolinkDeviceSubDlg::kScanButton), Qt::LeftButton);
    EXPECT_EQ(progress.Pending(), 0u);
    ReportAfterTheScan(answerer);
    // The refresh asks for the product names before any port is registered: the hub refuses them
    // all, and no mail goes out that would carry the unit's previous request again.
    std::vector<std::string> expected{"SendIsduRequest(1,0,V_ProductName,,1)",
                                      "SendIsduRequest(1,2,V_ProductName,,1)",
                                      "SendIsduRequest(1,3,V_ProductName,,1)"};
    for (const std::string& call : NameRequests({0, 2, 3})) expected.push_back(call);
    EXPECT_EQ(station.hub.CallsStartingWith("SendIsduRequest"), expected);
    EXPECT_EQ(Rest(Sent(), 2), std::vector<std::string>(4, kIsduMail));
}

TEST_F(RegistrationScanTest, ThePortListShowsModesNamesAndSizes) {
    Scan();
    ASSERT_TRUE(station.ReplyRead(0, 16, Bytes("IO-Link Community")));
    ASSERT_TRUE(station.ReplyRead(0, 18, Bytes("All Simple Datatypes Device")));
    page->Timers().Fire(200);
    const Rows rows = ListRows(page->PortList());
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"0", "IO-Link mode", "IO-Link Community",
                                                 "All Simple Datatypes Device", "4", "2"}));
    EXPECT_EQ(rows[1][1], "DI (PNP)");
    EXPECT_EQ(rows[1][4], "0");
    EXPECT_EQ(rows[2],
              (std::vector<std::string>{"2", "IO-Link mode", "IODD file is not registered", "", "2", "0"}));
    EXPECT_EQ(rows[3][2], "Scan the device.");
    EXPECT_EQ(rows[4][2], "(IO-Link communication is invalid.)");
    EXPECT_EQ(rows[7][1], "Disable mode");
    EXPECT_TRUE(page->GetDlgItem(IolinkDeviceSubDlg::kSettingsButton)->isEnabled());
    ClickPort(2);
    EXPECT_EQ(page->SelectedPort(), 2);
    EXPECT_FALSE(page->GetDlgItem(IolinkDeviceSubDlg::kSettingsButton)->isEnabled());
}

// A scan that finds another device on a port names none of the former device in the port list:
// the new device is asked for its own names, which the list then shows.
TEST_F(RegistrationScanTest, AScanFindingAnotherDeviceOnAPortListsOnlyItsOwnNames) {
    CopyShared({"community-examples/IO-Link-21-ConditionalMenuDevice-20211215-IODD1.1.xml"}, StoreFolder());
    Scan();
    ASSERT_TRUE(station.ReplyRead(0, 16, Bytes("IO-Link Community")));
    ASSERT_TRUE(station.ReplyRead(0, 18, Bytes("All Simple Datatypes Device")));
    page->Timers().Fire(200);
    ASSERT_EQ(ListRows(page->PortList())[0][3], "All Simple Datatypes Device");

    // Example 09 swapped for example 21 on port 0; port 2's device still has no file.
    ASSERT_TRUE(station.DeliverPorts({{1, 4, 2, 65535, 21}, {0, 0, 0, 0, 0}, {1, 2, 0, 65535, 22}}));
    station.hub.ClearCalls();
    Scan();
    page->Timers().Fire(200);
    EXPECT_EQ(ListRows(page->PortList())[0][2], "Scan the device.");
    EXPECT_EQ(ListRows(page->PortList())[0][3], "");
    const std::vector<std::string> asked = station.hub.CallsStartingWith("SendIsduRequest(1,0,");
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "SendIsduRequest(1,0,V_VendorName,,1)"), 1);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "SendIsduRequest(1,0,V_ProductName,,1)"), 1);
    ASSERT_TRUE(station.ReplyRead(0, 16, Bytes("IO-Link Community")));
    ASSERT_TRUE(station.ReplyRead(0, 18, Bytes("Conditional Menu Device")));
    page->Timers().Fire(200);
    EXPECT_EQ(ListRows(page->PortList())[0][3], "Conditional Menu Device");
}

TEST_F(RegistrationScanTest, NoRefreshSendsAMailForAPortWhoseNamesTheHubDoesNotKnow) {
    Scan();
    station.hub.ClearCalls();
    for (int tick = 0; tick < 3; ++tick) page->Timers().Fire(200);
    // Ports 0 and 3 ask for their product names once while the read is under way; port 2 asks on
    // every refresh, but the hub refuses and no mail goes out.
    const std::vector<std::string> asked = station.hub.CallsStartingWith("SendIsduRequest");
    const auto count = [&asked](const char* call) { return std::count(asked.begin(), asked.end(), call); };
    EXPECT_EQ(count("SendIsduRequest(1,0,V_ProductName,,1)"), 1);
    EXPECT_EQ(count("SendIsduRequest(1,2,V_ProductName,,1)"), 3);
    EXPECT_EQ(count("SendIsduRequest(1,3,V_ProductName,,1)"), 1);
    EXPECT_EQ(Sent(), std::vector<std::string>(2, kIsduMail));
}

// An IO-Link port with no device on it reads ids 0: it has no IODD to miss.
// Ports 4 and 5 talk IO-Link, yet the master's settings name no device on them: port 4 has no
// process data either, it is empty; port 5 has, its device was not identified.
TEST_F(RegistrationScanTest, OneWarningNamesThePortsWithoutRegisteredIoddAndThoseLeftUnidentified) {
    ASSERT_TRUE(station.DeliverPorts({{1, 4, 2, 65535, 9},
                                      {0, 0, 0, 0, 0},
                                      {1, 2, 0, 65535, 22},
                                      {1, 1, 1, 310, 791},
                                      {1, 0, 0, 0, 0},
                                      {1, 2, 0, 0, 0},
                                      {1, 0, 0, 4660, 1911}}));
    // Ports 0, 2 to 6 talk IO-Link; 1 and 7 do not.
    ASSERT_TRUE(station.DeliverInput(0x41, std::vector<uint8_t>(7, 0)));
    const std::vector<SeenMsgBox> seen = Scan();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text,
              "IODD file corresponding to device ID/vendor ID is not registered in KSVTools\nTarget "
              "port\n2,6\n\nClick on the \"Load IODD File\" button to register the IODD file.\n\n"
              "The device could not be identified (no answer, refused, or the link was busy).\nTarget "
              "port\n5\n\nCheck the device and its cable, then click the \"Device scan\" button again.");
}

// A device that answers its product-name read with an error is not asked again at every refresh:
// only a click on its port, a new connection or the next scan asks again.
TEST_F(RegistrationScanTest, AProductNameReadTheDeviceRefusesIsAskedAgainOnlyAfterAUserAction) {
    Scan();
    station.hub.ClearCalls();
    page->Timers().Fire(200);
    EXPECT_EQ(Sent(), std::vector<std::string>(2, kIsduMail));
    ASSERT_TRUE(DeliverIsduReply(station.hub, IolinkStation::kUnit, IsduReplyMail(0, 3, 0x80, 0x11, {}), 18, 0));
    const auto askedOf = [this](int port) {
        const std::vector<std::string> asked = station.hub.CallsStartingWith("SendIsduRequest");
        return std::count(asked.begin(), asked.end(),
                          "SendIsduRequest(1," + std::to_string(port) + ",V_ProductName,,1)");
    };
    station.hub.ClearCalls();
    for (int tick = 0; tick < 5; ++tick) page->Timers().Fire(200);
    EXPECT_EQ(askedOf(0), 0);
    EXPECT_EQ(askedOf(3), 0);
    EXPECT_TRUE(Sent().empty());

    ClickPort(0);
    for (int tick = 0; tick < 3; ++tick) page->Timers().Fire(200);
    EXPECT_EQ(askedOf(0), 1);
    EXPECT_EQ(askedOf(3), 0);

    station.hub.ClearCalls();
    Scan();
    for (int tick = 0; tick < 3; ++tick) page->Timers().Fire(200);
    EXPECT_EQ(askedOf(0), 1);
    EXPECT_EQ(askedOf(3), 1);
}

// The device's own texts come in the UI language from its language file, loaded with it into the
// store; a language chosen later is followed at once.
TEST_F(RegistrationScanTest, TheDeviceDetailsShowTheTextsOfTheUiLanguageFromTheLanguageFile) {
    const std::string device = "community-examples/IO-Link-04-ExternalLangDevice-20211215-IODD1.1";
    CopyShared({device + ".xml", device + "-zh.xml", device + "-de.xml"}, StoreFolder());
    ASSERT_TRUE(station.DeliverPorts({{1, 4, 2, 65535, 4}, {0, 0, 0, 0, 0}, {1, 2, 0, 65535, 22}}));
    const auto deviceName = [this] {
        for (const auto& row : ListRows(page->DetailsList()))
            if (row[1] == "Device Name") return row[2];
        return std::string("(no row)");
    };
    GetLanguageHolder().SetUiLanguage(0x20004);
    Scan();
    ClickPort(0);
    EXPECT_EQ(deviceName(), "内部语言设备");
    GetLanguageHolder().SetUiLanguage(0x0009);
    page->NotifyState(1, 0x0009);
    EXPECT_EQ(deviceName(), "External Language Device");
    GetLanguageHolder().SetUiLanguage(0x0011);
    page->NotifyState(1, 0x0011);
    EXPECT_EQ(deviceName(), "External Language Device");
    GetLanguageHolder().SetUiLanguage(0x20004);
    page->NotifyState(1, 0x20004);
    EXPECT_EQ(deviceName(), "内部语言设备");
    GetLanguageHolder().SetUiLanguage(0x0009);
}

TEST_F(RegistrationScanTest, ChoosingAPortWithFewerDetailsLeavesNoneOfTheOtherPortsRows) {
    Scan();
    ASSERT_TRUE(station.ReplyRead(0, 19, Bytes("ioddsample09")));
    ClickPort(0);
    const Rows port0 = ListRows(page->DetailsList());
    const int port0Rows = FilledDetailRows();
    EXPECT_GE(port0Rows, 8);
    EXPECT_EQ(port0[0][0], "1");
    ClickPort(3);
    const int port3Rows = FilledDetailRows();
    EXPECT_LT(port3Rows, port0Rows);
    EXPECT_GT(port3Rows, 0);
    const Rows port3 = ListRows(page->DetailsList());
    for (int row = port3Rows; row < IolinkDeviceSubDlg::kDetailRows; ++row)
        EXPECT_EQ(port3[row], (std::vector<std::string>{"", "", ""})) << row;
    ClickPort(2);
    EXPECT_EQ(FilledDetailRows(), 0);
}

// After a scan with port 0's names answered, each input of a row changed reaches the list at the
// next refresh tick.
TEST_F(RegistrationScanTest, EachChangeOfWhatAPortsRowShowsReachesItAtTheNextTick) {
    Scan();
    ASSERT_TRUE(station.ReplyRead(0, 16, Bytes("IO-Link Community")));
    ASSERT_TRUE(station.ReplyRead(0, 18, Bytes("All Simple Datatypes Device")));
    const auto tick = [this] { page->Timers().Fire(200); };
    tick();
    // The kit's ports with 8 input bytes on port 0; then port 1 disabled too.
    const std::vector<IolinkStation::Port> resized{
        {1, 8, 2, 65535, 9}, {2, 0, 0, 0, 0}, {1, 2, 0, 65535, 22}, {1, 1, 1, 310, 791}, {1, 0, 0, 0, 0}};
    std::vector<IolinkStation::Port> disabled = resized;
    disabled[1].mode = 0;
    // The kit's port bytes; the validity byte's 0x20 is port 2's.
    const std::vector<uint8_t> inputBytes{0x10, 0x20, 0x30, 0x40, 0x0A, 0x0B, 0x0C};
    const auto importExample22 = [this] {
        QTemporaryDir folder;
        CopyShared({kExample22}, folder.path().toStdString());
        CFakeFileChooser chooser;
        chooser.Choose(folder.path());
        CMsgBoxAnswerer answerer;
        answerer.Answer(1);
        QTest::mouseClick(page->GetDlgItem(IolinkDeviceSubDlg::kLoadButton), Qt::LeftButton);
        EXPECT_EQ(answerer.Seen().size(), 1u);
    };
    struct Change {
        const char* what;
        std::function<void()> make;
        int row;
        int column;
        std::string shown;
    };
    const std::vector<Change> changes{
        {"the vendor name arriving",
         [this] { ASSERT_TRUE(station.ReplyRead(0, 16, Bytes("Another Vendor"))); }, 0, 2, "Another Vendor"},
        {"the product name arriving",
         [this] { ASSERT_TRUE(station.ReplyRead(0, 18, Bytes("Another Device"))); }, 0, 3, "Another Device"},
        {"the port's sizes", [&] { ASSERT_TRUE(station.DeliverPorts(resized)); }, 0, 4, "8"},
        {"the port's mode", [&] { ASSERT_TRUE(station.DeliverPorts(disabled)); }, 1, 1, "Disable mode"},
        {"the port stopping to talk IO-Link", [&] { ASSERT_TRUE(station.DeliverInput(0x6F, inputBytes)); }, 2,
         2, "(IO-Link communication is invalid.)"},
        {"the port talking IO-Link again", [&] { ASSERT_TRUE(station.DeliverInput(0x4F, inputBytes)); }, 2, 2,
         "IODD file is not registered"},
        {"the device's IODD file registered", importExample22, 2, 2, "Scan the device."},
        {"the language",
         [this] {
             GetLanguageHolder().SetUiLanguage(0x0011);
             page->NotifyState(1, 0x0011);
         },
         1, 1, "無効モード"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        ASSERT_NE(page->PortList()->GetItemText(change.row, change.column).toStdString(), change.shown);
        change.make();
        tick();
        EXPECT_EQ(page->PortList()->GetItemText(change.row, change.column).toStdString(), change.shown);
    }
    GetLanguageHolder().SetUiLanguage(0x0009);
}

// The port list and the chosen port's details as a screen reader reads them: the port clicked
// stays the chosen one while the keys move on, a name arriving is told, and the modes are read
// in the window's language.
TEST_F(RegistrationScanTest, ThePortListReadsAsATableWithTheChosenPortSelected) {
    Scan();
    ASSERT_TRUE(station.ReplyRead(0, 16, Bytes("IO-Link Community")));
    page->Timers().Fire(200);
    IolinkDevicePortsList* ports = page->PortList();
    const auto rowTexts = [](QWidget* list, int row, int columns) {
        std::vector<std::string> texts;
        for (int column = 0; column < columns; ++column)
            texts.push_back(CScreenReader::CellText(list, row, column).toStdString());
        return texts;
    };
    QStringList headings;
    for (int column = 0; column < ports->GetColumnCount(); ++column) headings << ports->GetColumnHeading(column);
    EXPECT_EQ(CScreenReader::Headings(ports), headings);
    EXPECT_EQ(rowTexts(ports, 2, ports->GetColumnCount()), ListRows(ports)[2]);
    ClickPort(0);
    EXPECT_EQ(rowTexts(page->DetailsList(), 0, 3), ListRows(page->DetailsList())[0]);
    const auto name = [](QWidget* list) { return CScreenReader::Node(list)->text(QAccessible::Name).toStdString(); };
    EXPECT_EQ(name(page->DetailsList()), "Port details");

    CScreenReader reader;
    ports->viewport()->repaint();
    page->Window()->window()->activateWindow();
    ASSERT_TRUE(WaitUntilActive(page->Window()->window()));
    TabTo(ports);
    QTest::keyClick(ports, Qt::Key_Down);
    ASSERT_TRUE(reader.WaitToHear([ports](const CScreenReader::Heard& heard) {
        return heard.type == QAccessible::Focus && heard.object == ports && heard.row == 1;
    }));
    EXPECT_EQ(page->SelectedPort(), 0);
    EXPECT_EQ(CScreenReader::Table(ports)->selectedRows(), QList<int>({0}));

    reader.Forget();
    page->Timers().Fire(200);
    ports->viewport()->repaint();
    EXPECT_TRUE(reader.HeardSoFar().empty());
    ASSERT_TRUE(station.ReplyRead(0, 18, Bytes("All Simple Datatypes Device")));
    page->Timers().Fire(200);
    ASSERT_TRUE(reader.WaitToHear([ports](const CScreenReader::Heard& heard) {
        return heard.type == QAccessible::NameChanged && heard.object == ports && heard.row == 0 && heard.column == 3;
    }));
    EXPECT_EQ(CScreenReader::CellText(ports, 0, 3), QStringLiteral("All Simple Datatypes Device"));

    for (const auto& [language, details] : {std::pair{0x0011, "ポート詳細"}, std::pair{0x0004, "端口详细"}}) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        page->NotifyState(1, language);
        page->Timers().Fire(200);
        EXPECT_EQ(CScreenReader::CellText(ports, 7, 1), ports->GetItemText(7, 1));
        EXPECT_EQ(CScreenReader::Headings(ports).front(), ports->GetColumnHeading(0));
        EXPECT_EQ(name(page->DetailsList()), details);
    }
    GetLanguageHolder().SetUiLanguage(0x0009);
}

// The selected port's details follow its product id, which adds the rows of its variant.
TEST_F(RegistrationScanTest, TheDetailsShowTheProductIdAtTheNextTick) {
    Scan();
    ClickPort(0);
    ASSERT_EQ(ListRows(page->DetailsList())[7], (std::vector<std::string>{"", "", ""}));
    ASSERT_TRUE(station.ReplyRead(0, 19, Bytes("ioddsample09")));
    page->Timers().Fire(200);
    const Rows details = ListRows(page->DetailsList());
    EXPECT_EQ(details[7], (std::vector<std::string>{"8", "Product ID", "ioddsample09"}));
    EXPECT_EQ(details[8], (std::vector<std::string>{"9", "Name", "All Simple Datatypes Device"}));
}

// An idle tick finds every row as it was without asking the hub for a device value.
TEST_F(RegistrationScanTest, AnIdleTickAsksTheHubForNoDeviceValue) {
    Scan();
    ASSERT_TRUE(station.ReplyRead(0, 16, Bytes("IO-Link Community")));
    ASSERT_TRUE(station.ReplyRead(0, 18, Bytes("All Simple Datatypes Device")));
    ClickPort(0);
    // The tick of the click asked port 3 for its product name, which its row shows pending at the
    // next.
    page->Timers().Fire(200);
    const Rows ports = ListRows(page->PortList());
    const Rows details = ListRows(page->DetailsList());
    station.hub.ClearCalls();
    for (int tick = 0; tick < 3; ++tick) page->Timers().Fire(200);
    EXPECT_EQ(station.hub.CallsStartingWith("GetIolinkdevice"), std::vector<std::string>());
    EXPECT_EQ(ListRows(page->PortList()), ports);
    EXPECT_EQ(ListRows(page->DetailsList()), details);
}

TEST_F(RegistrationScanTest, ACancelInTheFirstWaitStillRunsThePortStepsAndTheNames) {
    ProgressScript progress(page->Progress(), CProgDlg::kPollTimer);
    CMsgBoxAnswerer answerer;
    answerer.Answer(6).Answer(1);
    progress.Then([this] { page->Progress().EndDialog(2); });
    progress.Then([this] { StepPortsAndEnd(); });
    progress.Tick();
    QTest::mouseClick(page->GetDlgItem(IolinkDeviceSubDlg::kScanButton), Qt::LeftButton);
    EXPECT_EQ(progress.Runs(), 3);
    ReportAfterTheScan(answerer);
    EXPECT_TRUE(HubKnows(0, "V_VendorName"));
    EXPECT_EQ(windowLog.size(), 32u);
}

// The link ends during one of the scan's waits (lost and not taken up again, or Disconnect): the
// wait ends with it and the scan goes no further. A scan mail that left and got no answer is the
// box of the link's end to name: the page tells nothing of its own.
TEST_F(RegistrationScanTest, ALinkEndingDuringAWaitEndsTheScan) {
    for (const bool inThePortSteps : {false, true}) {
        SCOPED_TRACE(inThePortSteps ? "port steps" : "scan mail");
        MakePage();
        ProgressScript progress(page->Progress(), CProgDlg::kPollTimer);
        CMsgBoxAnswerer answerer;
        answerer.Answer(6);
        if (inThePortSteps) progress.Then([this] { AnswerTheScan(); });
        progress.Then([this] {
            page->NotifyState(0, 0);
            QTimer::singleShot(0, page->Progress().Window(), [this] {
                if (!page->Progress().HasWindow() || !page->Progress().Window()->isVisible()) return;
                ADD_FAILURE() << "the wait went on after the link ended";
                page->Progress().EndDialog(2);
            });
        });
        QTest::mouseClick(page->GetDlgItem(IolinkDeviceSubDlg::kScanButton), Qt::LeftButton);
        EXPECT_EQ(progress.Runs(), inThePortSteps ? 2 : 1);
        EXPECT_FALSE(page->Timers().IsRunning(IolinkDeviceSubDlg::kStepTimer));
        EXPECT_FALSE(HubKnows(0, "V_VendorName"));
        EXPECT_EQ(answerer.Seen().size(), 1u) << "only the scan's question";
    }
}

TEST_F(RegistrationScanTest, TheDeviceSettingsButtonShowsThePortsWindow) {
    Scan();
    windowLog.clear();
    page->Timers().Fire(200);
    QTest::mouseClick(page->GetDlgItem(IolinkDeviceSubDlg::kSettingsButton), Qt::LeftButton);
    ClickPort(3);
    QTest::mouseDClick(page->PortList()->viewport(), Qt::LeftButton, {},
                       page->PortList()->GetCellRect(3, 2).center());
    EXPECT_EQ(windowLog, (std::vector<std::string>{"0 show", "3 show"}));
}

}  // namespace

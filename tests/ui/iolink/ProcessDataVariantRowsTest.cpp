#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DerivedIodd.h"
#include "IolinkStation.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/device/DeviceProcessDataDlg.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/IolinkMailReply.h"

namespace {

constexpr int kProcessDataTab = 1;
constexpr int kObservationTab = 4;
constexpr int kObservationRole = 2;
constexpr int kName = 0;
constexpr int kCurrent = 2;

std::string Example16() {
    return SharedIodd("community-examples/IO-Link-16-SimpleProcessDataDevice-20211215-IODD1.1.xml");
}

// V_X_PDSelect becomes a record whose item 2 (the low byte) selects the process data; item 1, the
// high byte, is something else the device holds.
std::vector<DerivedIodd::Edit> SelectorInARecord(bool subindexAccess) {
    const std::string access = subindexAccess ? "true" : "false";
    std::vector<DerivedIodd::Edit> edits{
        {"<Variable index=\"66\" id=\"V_X_PDSelect\" accessRights=\"rw\" defaultValue=\"0\"",
         "<Variable index=\"66\" id=\"V_X_PDSelect\" accessRights=\"rw\"><Datatype xsi:type=\"RecordT\" "
         "bitLength=\"16\" subindexAccessSupported=\"" +
             access +
             "\"><RecordItem subindex=\"1\" bitOffset=\"8\">"
             "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\"/><Name textId=\"TN_V_X_TeachinSelect\"/>"
             "</RecordItem><RecordItem subindex=\"2\" bitOffset=\"0\"><SimpleDatatype xsi:type=\"UIntegerT\" "
             "bitLength=\"8\"/><Name textId=\"TN_V_X_PDSelect\"/></RecordItem></Datatype>",
         "</Datatype>"}};
    for (const char* value : {"0", "1", "2"})
        edits.emplace_back(
            std::string("<Condition variableId=\"V_X_PDSelect\" value=\"") + value + "\"/>",
            std::string("<Condition variableId=\"V_X_PDSelect\" subindex=\"2\" value=\"") + value + "\"/>");
    return edits;
}

// The device's ISDU values, by variable and subindex ("" for the whole variable).
using DeviceValues = std::map<std::pair<std::string, std::string>, std::vector<uint8_t>>;

struct VariantCase {
    const char* construct;
    std::string fixture;
    std::vector<DerivedIodd::Edit> edits;
    DeviceValues values;
    // The ProcessData page's rows as name = value; a heading row has no value.
    QStringList processData;
    // The Observation page's rows as name = current value.
    QStringList observation;
};

// The device window of port 0 of the kit's station, whose port 0 delivers the input bytes
// 10 20 30 40 and the output bytes 55 66. The test answers the ISDU reads the window sends as the
// device would.
class ProcessDataVariantRowsTest : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    void TearDown() override {
        window.reset();
        GuiTest::TearDown();
    }
    // A new station for each file: the hub keeps the values of the variables a window registers.
    void Open(const std::string& path) {
        window.reset();
        station = std::make_unique<IolinkStation>();
        window = std::make_unique<CDeviceDlg>(nullptr);
        ASSERT_TRUE(window->CreateWindow(nullptr));
        window->SetDataInterface(&station->hub);
        window->SetUnitPort(IolinkStation::kUnitWord, IolinkStation::kUnit, 0);
        window->SetOwners(&subWindow, &mainWindow);
        window->SetIoddDocuments(station->Documents());
        ASSERT_TRUE(station->LoadDevice(0, path)) << path;
        DeviceWindowIF& device = *window;
        device.BuildPages();
        device.NotifyState(0, 1);
        window->Window()->show();
        QApplication::processEvents();
        mailsSeen = station->hub.Mails().size();
    }
    void ClickTab(int tab) {
        QTabBar* bar = window->TabCtrl()->TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        ASSERT_EQ(window->TabCtrl()->GetCurSel(), tab);
    }
    // Every read sent since the last answer gets the device's value, in the order sent.
    void AnswerReads(const DeviceValues& values) {
        const std::vector<std::string>& mails = station->hub.Mails();
        for (; mailsSeen < mails.size(); ++mailsSeen) {
            const std::string& mail = mails[mailsSeen];
            const uint8_t portByte = static_cast<uint8_t>(std::stoul(mail.substr(4, 2), nullptr, 16));
            const uint16_t index = static_cast<uint16_t>(std::stoul(mail.substr(6, 4), nullptr, 16));
            const uint8_t subindex = static_cast<uint8_t>(std::stoul(mail.substr(10, 2), nullptr, 16));
            if ((portByte & 0x80) != 0) continue;
            for (const auto& [key, bytes] : values) {
                IsduItemInfo info;
                station->documents[0]->GetVariableSize(key.first, key.second, info);
                if (info.index == index && info.subindex == subindex) {
                    ASSERT_TRUE(DeliverIsduReply(station->hub, IolinkStation::kUnit,
                                                 IsduReplyMail(portByte, 2, 0, 0, bytes), index, subindex));
                }
            }
        }
    }
    void Refresh(CDlgTmpTab& page) {
        page.Timers().Fire(CDlgTmpTab::kRefreshTimer);
        QApplication::processEvents();
    }
    QStringList ProcessDataRows() {
        CListCtrl_Base* list = window->ProcessDataPage().List();
        QStringList rows;
        for (int row = 0; row < list->GetItemCount(); ++row)
            rows << list->GetItemText(row, 0) + " = " + list->GetItemText(row, 1);
        return rows;
    }
    QStringList ObservationRows() {
        IoddDeviceCnfListClass& list = *window->MenuPage(kObservationRole).List();
        QStringList rows;
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows << list.GetCellText(row, kName) + " = " + list.GetCellText(row, kCurrent);
        return rows;
    }
    void ReadAllObservation(const DeviceValues& values) {
        CIoddDeviceList& page = window->MenuPage(kObservationRole);
        QTest::mouseClick(static_cast<QPushButton*>(page.GetDlgItem(CIoddDeviceList::kReadAllButton)),
                          Qt::LeftButton);
        AnswerReads(values);
        Refresh(page);
    }

    std::unique_ptr<IolinkStation> station;
    CPlainDialog subWindow;
    CPlainDialog mainWindow;
    std::unique_ptr<CDeviceDlg> window;
    DerivedIodd derived;
    size_t mailsSeen = 0;
};

// The user opens the ProcessData tab, whose variant a device value selects, then the Observation
// tab and reads it.
TEST_F(ProcessDataVariantRowsTest, ThePagesShowTheVariantTheDevicesValueSelects) {
    const DeviceValues others{{{"V_X_ActuatorCycles", ""}, {0, 0, 0, 7}}, {{"V_X_Uptime", ""}, {0, 0, 1, 0}}};
    auto with = [&others](DeviceValues values) {
        values.insert(others.begin(), others.end());
        return values;
    };
    const std::vector<VariantCase> cases{
        {"a Condition on an item of a record the device sends whole (item 1 holds 5, item 2 holds 1)",
         Example22(),
         SelectorInARecord(false),
         with({{{"V_X_PDSelect", ""}, {0x05, 0x01}}}),
         {"PD Input - Set1 = ", "Detection Value = 41.28", "Temperature Value = 48", "Status Signal 1 = Low",
          "Status Signal 2 = Low", "PD Output - Set 1 = ", "Control Value = 85"},
         {"Teach In Selection = 5", "Process Data Select = 1", "Detection Value = 41.28",
          "Status Signal 1 = Low", "Status Signal 2 = Low", "Control Value = 85", "Actuator Cycles = 7",
          "Temperature Value = 48", "Uptime = 256"}},
        {"a Condition on an item of a record with subindex access (item 2 holds 2)",
         Example22(),
         SelectorInARecord(true),
         with({{{"V_X_PDSelect", "1"}, {0x05}}, {{"V_X_PDSelect", "2"}, {0x02}}}),
         {"PD Input - Set 2 = ", "Detection Value = 41.28", "Counter Value = 48", "Status Signal 1 = Low",
          "Status Signal 2 = Low", "PD Output - Set 2 = ", "Control Value = 85", "Control Function = Idle",
          "Control Signal = Enabled"},
         {"Teach In Selection = 5", "Process Data Select = 2", "Detection Value = 41.28",
          "Status Signal 1 = Low", "Status Signal 2 = Low", "Control Value = 85", "Control Function = Idle",
          "Control Signal = Enabled", "Actuator Cycles = 7", "Counter Value = 48", "Uptime = 256"}},
        {"a Condition on a whole variable (V_X_PDSelect holds 0): the items variant 0 lacks are not shown",
         Example22(),
         {},
         with({{{"V_X_PDSelect", ""}, {0x00}}}),
         {"PD Input - Std = ", "Detection Value = 41.28", "Temperature Value = 48",
          "PD Output - Std = ", "Control Value = 85"},
         {"Process Data Select = PD Standard", "Detection Value = 41.28", "Control Value = 85",
          "Actuator Cycles = 7", "Temperature Value = 48", "Uptime = 256"}},
        {"a process-data part that is one integer, referred to as a whole",
         Example16(),
         {},
         {},
         {"PD Input = ", "PD Input = 2705449.60", "PD Output = ", "PD Output = 21862"},
         {"PD Input = 2705449.60", "PD Output = 21862"}},
    };
    for (const VariantCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + " (" + test.fixture + ")");
        const std::string path =
            test.edits.empty() ? test.fixture : derived.Make(test.fixture, "variant.xml", test.edits);
        ASSERT_FALSE(path.empty());
        Open(path);
        ClickTab(kProcessDataTab);
        AnswerReads(test.values);
        Refresh(window->ProcessDataPage());
        EXPECT_EQ(ProcessDataRows().join(" | ").toStdString(), test.processData.join(" | ").toStdString());
        ClickTab(kObservationTab);
        ReadAllObservation(test.values);
        EXPECT_EQ(ObservationRows().join(" | ").toStdString(), test.observation.join(" | ").toStdString());
    }
}

}  // namespace

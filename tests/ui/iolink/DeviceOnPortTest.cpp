#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AnsweredDeviceWindow.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/device/DeviceProcessDataDlg.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/IolinkMailReply.h"

namespace {

constexpr int kIdentificationRole = 0;
constexpr int kParameterRole = 1;
constexpr int kFirstMenuTab = 2;
constexpr int kStatus = 4;

std::string Example21() {
    return SharedIodd("community-examples/IO-Link-21-ConditionalMenuDevice-20211215-IODD1.1.xml");
}

std::string Ifm317() { return SharedIodd("devices/ifm-000317-20170707-IODD1.0.1.xml"); }

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The ifm 1.0.1 sensor describing the items 8 and 9 of its Direct Parameter page 2 with a
// StdDirectParameterRef of its own, read and written one by one, first on its Parameter page.
std::vector<DerivedIodd::Edit> OwnDirectParameterItems() {
    return {{"<StdVariableRef id=\"V_DirectParameters_2\" />",
             "<StdVariableRef id=\"V_DirectParameters_2\" />"
             "<StdDirectParameterRef id=\"V_DirectParameters_Sensor\" accessRights=\"rw\">"
             "<Datatype xsi:type=\"RecordT\" bitLength=\"128\" subindexAccessSupported=\"true\">"
             "<RecordItem subindex=\"8\" bitOffset=\"64\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\"/>"
             "<Name textId=\"TI_DP_SwitchPoint\"/></RecordItem>"
             "<RecordItem subindex=\"9\" bitOffset=\"56\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"8\"/>"
             "<Name textId=\"TI_DP_Hysteresis\"/></RecordItem>"
             "</Datatype></StdDirectParameterRef>"},
            {"<Menu id=\"M_MR_SR_Param\">",
             "<Menu id=\"M_MR_SR_Param\"><RecordItemRef variableId=\"V_DirectParameters_Sensor\" subindex=\"8\"/>"
             "<RecordItemRef variableId=\"V_DirectParameters_Sensor\" subindex=\"9\"/>"},
            {"<PrimaryLanguage xml:lang=\"en\">",
             "<PrimaryLanguage xml:lang=\"en\"><Text id=\"TI_DP_SwitchPoint\" value=\"Switch point\"/>"
             "<Text id=\"TI_DP_Hysteresis\" value=\"Hysteresis\"/>"}};
}

class DeviceOnPortTest : public AnsweredDeviceWindow {
protected:
    CIoddDeviceList& Page(int role) { return window->MenuPage(role); }
    QString Cell(int role, const QString& name, int column) {
        IoddDeviceCnfListClass& list = *Page(role).List();
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetCellText(row, kName) == name) return list.GetCellText(row, column);
        ADD_FAILURE() << "no row " << name.toStdString();
        return {};
    }
    bool HasRow(int role, const QString& name) {
        IoddDeviceCnfListClass& list = *Page(role).List();
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetCellText(row, kName) == name) return true;
        return false;
    }
    QPushButton* ApplyAll(int role) {
        return static_cast<QPushButton*>(Page(role).GetDlgItem(CIoddDeviceList::kApplyAllButton));
    }
    void ClickSequential(int role) {
        QCheckBox* check = static_cast<QCheckBox*>(Page(role).GetDlgItem(CIoddDeviceList::kSequentialCheck));
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->height() / 2, check->height() / 2));
    }
    // What a Device scan registers of the standard Direct Parameter page 2: each of its items.
    void RegisterStandardPage2() {
        for (uint8_t subindex = 1; subindex <= 16; ++subindex) {
            DatatypeSizeInfo size;
            size.wIndex = 1;
            size.bySubIndex = subindex;
            size.byByteLength = 1;
            ASSERT_TRUE(station->hub.Model().SetIolinkdevice(IolinkStation::kUnit, 0, "V_DirectParameters_2", &size, 1));
        }
    }
    // The read requests of that ISDU index sent on port 0 since the station was made.
    long ReadsOfIndex(const std::string& index) const {
        const std::vector<std::string>& mails = station->hub.Mails();
        return std::count_if(mails.begin(), mails.end(),
                             [&index](const std::string& mail) { return mail.substr(4, 6) == "00" + index; });
    }
};

struct ReplacedDeviceCase {
    const char* construct;
    // The file of the device the second scan finds on the port.
    std::function<std::string(DerivedIodd&)> found;
    // The same device in the same file: what the hub holds of it stays.
    bool sameDevice;
};

// The Identification page of example 21 is read, its Function Tag typed and left pending; then a
// scan finds a device on the port. Another device, or another file for it, shows nothing the
// former one answered or was given: no value, no "OK", Apply all disabled and no write.
TEST_F(DeviceOnPortTest, NothingOfAFormerDeviceReachesTheOneFoundInItsPlace) {
    const std::vector<ReplacedDeviceCase> cases{
        {"a device swapped on the port: example 21, then example 09",
         [](DerivedIodd&) { return Example09(); }, false},
        {"another file for the same device: example 21, then a copy naming its product otherwise",
         [](DerivedIodd& files) {
             return files.Make(Example21(), "example21-copy.xml",
                               {{"<Text id=\"TN_ProductName\" value=\"Conditional Menu Device\"/>",
                                 "<Text id=\"TN_ProductName\" value=\"Conditional Menu Device 2\"/>"}});
         },
         false},
        {"the same device and file found again", [](DerivedIodd&) { return Example21(); }, true},
    };
    for (const ReplacedDeviceCase& test : cases) {
        SCOPED_TRACE(test.construct);
        Open(Example21());
        ClickTab(kFirstMenuTab + kIdentificationRole);
        ReadAll(kIdentificationRole, {{{"V_ProductName", ""}, Bytes("Conditional Menu Device")},
                                      {{"V_SerialNumber", ""}, Bytes("SN-21")},
                                      {{"V_CP_FunctionTag", ""}, Bytes("***")}});
        ASSERT_EQ(Cell(kIdentificationRole, "Serial Number", kCurrent), "SN-21");
        ASSERT_EQ(Cell(kIdentificationRole, "Serial Number", kStatus), "OK");
        ClickSequential(kIdentificationRole);
        ClickSetValue(kIdentificationRole, "Function Tag");
        EnterValue(kIdentificationRole, "Tank 7");
        Refresh(Page(kIdentificationRole));
        ASSERT_TRUE(ApplyAll(kIdentificationRole)->isEnabled());
        ASSERT_TRUE(WritesSent().empty());

        const std::string found = test.found(derived);
        ASSERT_FALSE(found.empty());
        ScanFinds(found);
        ClickTab(kFirstMenuTab + kIdentificationRole);
        Refresh(Page(kIdentificationRole));
        const QString kept = test.sameDevice ? QStringLiteral("SN-21") : QString();
        EXPECT_EQ(Cell(kIdentificationRole, "Product Name", kCurrent).isEmpty(), !test.sameDevice);
        EXPECT_EQ(Cell(kIdentificationRole, "Serial Number", kCurrent), kept);
        EXPECT_EQ(Cell(kIdentificationRole, "Serial Number", kStatus) == "OK", test.sameDevice);
        EXPECT_EQ(Cell(kIdentificationRole, "Function Tag", kSet).contains("Tank 7"), test.sameDevice);
        EXPECT_EQ(ApplyAll(kIdentificationRole)->isEnabled(), test.sameDevice);
        QTest::mouseClick(ApplyAll(kIdentificationRole), Qt::LeftButton);
        EXPECT_EQ(WritesSent().empty(), !test.sameDevice);
    }
}

// Example 09's Parameter menu has the id of example 21's and no Condition; after example 21 is
// found in its place, the answer of the variable its Conditions test shows the rows they select
// at the tick that follows it.
TEST_F(DeviceOnPortTest, AfterAnotherFileTheNextTickFollowsItsConditions) {
    Open(Example09());
    ClickTab(kFirstMenuTab + kParameterRole);
    Refresh(Page(kParameterRole));
    ReadAll(kParameterRole, {{{"V_X_ParamU8asEnum", ""}, {2}}});
    Refresh(Page(kParameterRole));

    ScanFinds(Example21());
    ClickTab(kFirstMenuTab + kParameterRole);
    Refresh(Page(kParameterRole));
    ASSERT_FALSE(HasRow(kParameterRole, "Adjustment Value 1"));
    ReadAll(kParameterRole, {{{"V_X_ChannelConfig", ""}, {2}}});
    EXPECT_TRUE(HasRow(kParameterRole, "Adjustment Value 1"));
    EXPECT_TRUE(HasRow(kParameterRole, "Adjustment Value 2"));
}

struct AnswerCase {
    const char* construct;
    // Opens the window as the case needs it; the page is that of the Parameter role.
    std::function<void()> open;
    QString row;
    DeviceValues device;
    QString shown;
    // A value typed into the row's set value, written at once; empty: none.
    QString written;
};

// A reply reaches the row whose request asked for it, whatever the names of the other variables
// the port holds at its index and subindex.
TEST_F(DeviceOnPortTest, EveryAnswerReachesTheRowThatAsked) {
    const std::vector<AnswerCase> cases{
        {"a 1.0.1 file's StdDirectParameterRef item at index 1 subindex 8, beside the standard page 2: ifm-000317 "
         "derived",
         [this] {
             const std::string path = derived.Make(Ifm317(), "direct-items.xml", OwnDirectParameterItems());
             ASSERT_FALSE(path.empty());
             Open(path);
             RegisterStandardPage2();
         },
         "Switch point", {{{"V_DirectParameters_Sensor", "8"}, {42}}, {{"V_DirectParameters_Sensor", "9"}, {7}}},
         "42", "43"},
        {"a read of index 0x42 after another file on the port: example 21, then example 09",
         [this] {
             Open(Example21());
             ClickTab(kFirstMenuTab + kParameterRole);
             ReadAll(kParameterRole, {{{"V_X_ChannelConfig", ""}, {1}}});
             ScanFinds(Example09());
         },
         "Enumeration Param", {{{"V_X_ParamU8asEnum", ""}, {2}}}, "Fast", {}},
    };
    for (const AnswerCase& test : cases) {
        SCOPED_TRACE(test.construct);
        test.open();
        ClickTab(kFirstMenuTab + kParameterRole);
        ReadAll(kParameterRole, test.device);
        EXPECT_EQ(Cell(kParameterRole, test.row, kCurrent), test.shown);
        EXPECT_EQ(Cell(kParameterRole, test.row, kStatus), "OK");
        if (test.written.isEmpty()) continue;
        ClickSetValue(kParameterRole, test.row);
        EnterValue(kParameterRole, test.written);
        const std::vector<std::string> writes = WritesSent();
        ASSERT_EQ(writes.size(), 1u);
        ASSERT_TRUE(DeliverIsduReply(station->hub, IolinkStation::kUnit, IsduReplyMail(0x80, 2, 0, 0, {}), 1, 8));
        AnswerReads({{{"V_DirectParameters_Sensor", "8"}, {43}}});
        Refresh(Page(kParameterRole));
        EXPECT_EQ(Cell(kParameterRole, test.row, kCurrent), test.written);
        EXPECT_EQ(Cell(kParameterRole, test.row, kStatus), "OK");
    }
}

// Building the window of example 22, whose process data follow V_X_PDSelect (index 0x42), asks
// for it once while no answer comes, however often its pages refresh.
TEST_F(DeviceOnPortTest, AConditionVariableIsAskedOnceWhileItsAnswerIsOnItsWay) {
    Open(Example22());
    ClickTab(1);
    for (int tick = 0; tick < 5; ++tick) {
        Refresh(window->ProcessDataPage());
        Refresh(Page(kParameterRole));
    }
    EXPECT_EQ(ReadsOfIndex("0042"), 1);
}

}  // namespace

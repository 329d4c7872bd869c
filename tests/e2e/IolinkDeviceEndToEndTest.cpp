#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DeviceWindowOverStation.h"
#include "sim/FaultPlan.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/WriteTexts.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/device/DeviceProcessDataDlg.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/units/UnitCatalogue.h"
#include "ui/kit/WaitUntil.h"

namespace {

// Example 09 on the station of its values.
class IolinkDeviceEndToEnd : public DeviceWindowOverStation {
protected:
    void SetUp() override {
        DeviceWindowOverStation::SetUp();
        Open(CommunityExample(kExample09), "iolink-values.json");
    }
    CIoddDeviceList& parameters() { return device().MenuPage(kParameterRole); }
    void OpenParameters() { OpenMenu(kParameterRole); }
};

TEST_F(IolinkDeviceEndToEnd, ReadAllShowsTheStationsValuesDecodedByTheIodd) {
    QStringList tabs;
    for (int i = 0; i < device().TabCtrl()->GetItemCount(); ++i) tabs << device().TabCtrl()->TabBar()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{" Common ", " ProcessData ", " Identification ", " Parameter ", " Observation ",
                                 " Diagnosis "}));
    EXPECT_EQ(device().TabCtrl()->GetCurSel(), 0);
    EXPECT_EQ(static_cast<QLabel*>(device().GetDlgItem(CDeviceDlg::kTitleStatic))->text(),
              QStringLiteral("NO.01 ") + MakeUnitTitle(kMasterWord) + QStringLiteral("  Port 0"));
    OpenParameters();
    const QString enumeration = QStringLiteral("Enumeration Param");
    ASSERT_GE(RowNamed(enumeration), 0);
    EXPECT_EQ(Cell(enumeration, kStatus), QStringLiteral("-"));
    // Nothing read yet: no decoded zeros.
    EXPECT_EQ(Cell(enumeration, kCurrent), QString());
    EXPECT_EQ(Cell(QStringLiteral("Time Param"), kCurrent), QString());
    NewLines();
    parameters().ReadAll();
    EXPECT_EQ(Cell(enumeration, kStatus), QStringLiteral("Sending"));
    Answer();
    const std::vector<std::string> mails = MailsSent();
    ASSERT_EQ(mails.size(), 9u) << testing::PrintToString(mails);
    EXPECT_EQ(mails.back().substr(0, 16), "4953000040000000");
    EXPECT_EQ(Cell(enumeration, kCurrent), QStringLiteral("Fast"));
    EXPECT_EQ(Cell(QStringLiteral("UInteger Param"), kCurrent), QStringLiteral("5.00"));
    EXPECT_EQ(Cell(QStringLiteral("Integer Param"), kCurrent), QStringLiteral("50.0000"));
    for (const QString& name : {enumeration, QStringLiteral("UInteger Param"), QStringLiteral("Integer Param")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(Cell(name, kRights), QStringLiteral("rw"));
        EXPECT_EQ(Cell(name, kStatus), QStringLiteral("OK"));
        EXPECT_EQ(Cell(name, kSet), Cell(name, kCurrent));
        EXPECT_TRUE(list().IsCellUnchanged(RowNamed(name), kSet));
    }
    EXPECT_EQ(Cell(QStringLiteral("Time Span Param"), kStatus), QStringLiteral("Error"));
    EXPECT_EQ(Cell(QStringLiteral("Time Span Param"), kCurrent), QString());
}

// A click on an item sends exactly that item's value; Escape and a click outside send nothing.
TEST_F(IolinkDeviceEndToEnd, AChosenValueIsWrittenAndReadBack) {
    OpenParameters();
    ReadAll();
    const int row = RowNamed(QStringLiteral("Enumeration Param"));
    for (int way = 0; way < 2; ++way) {
        ClickSetValue(QStringLiteral("Enumeration Param"));
        CCloseUpComboBox* combo = parameters().ValueCombo();
        ASSERT_TRUE(combo->isVisible());
        EXPECT_EQ(combo->currentText(), QStringLiteral("Fast"));
        if (way == 0) DismissByEscape(combo);
        if (way == 1) DismissByClickOutside(combo);
        Answer();
        EXPECT_TRUE(MailsSent().empty()) << way;
    }
    ClickSetValue(QStringLiteral("Enumeration Param"));
    ChooseItemByClick(parameters().ValueCombo(), QStringLiteral("Slow"));
    Answer();
    const std::vector<std::string> mails = MailsSent();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].substr(0, 18), "495380004200010001");
    EXPECT_EQ(mails[1].substr(0, 16), "4953000042000000");
    EXPECT_EQ(list().GetCellText(row, kCurrent), QStringLiteral("Slow"));
    EXPECT_EQ(list().GetCellText(row, kSet), QStringLiteral("Slow"));
    EXPECT_EQ(list().GetCellText(row, kStatus), QStringLiteral("OK"));
}

TEST_F(IolinkDeviceEndToEnd, StoredEditsGoOutWithApplyAllAndButtonsAtOnce) {
    OpenParameters();
    ReadAll();
    UserClick(parameters().GetDlgItem(CIoddDeviceList::kSequentialCheck));
    ASSERT_FALSE(static_cast<QCheckBox*>(parameters().GetDlgItem(CIoddDeviceList::kSequentialCheck))->isChecked());
    const QString integer = QStringLiteral("Integer Param");
    ClickSetValue(integer);
    QLineEdit* edit = parameters().ValueEdit();
    ASSERT_TRUE(edit->isVisible());
    TypeInto(edit, QStringLiteral("12.3456"));
    CommitWithEnter(edit);
    // Enter commits the field and leaves the device window open.
    ASSERT_TRUE(WaitUntil([&] { return !edit->isVisible(); }));
    EXPECT_TRUE(device().Window()->isVisible());
    Answer();
    EXPECT_TRUE(MailsSent().empty());
    EXPECT_EQ(Cell(integer, kSet), QStringLiteral("12.3456"));
    EXPECT_FALSE(list().IsCellUnchanged(RowNamed(integer), kSet));
    QWidget* applyAll = parameters().GetDlgItem(CIoddDeviceList::kApplyAllButton);
    ASSERT_TRUE(applyAll->isEnabled());
    UserClick(applyAll);
    Answer();
    std::vector<std::string> mails = MailsSent();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].substr(0, 24), "49538000440004000001E240");
    EXPECT_EQ(mails[1].substr(0, 16), "4953000044000000");
    EXPECT_EQ(Cell(integer, kCurrent), QStringLiteral("12.3456"));
    EXPECT_TRUE(list().IsCellUnchanged(RowNamed(integer), kSet));

    ClickSetValue(QStringLiteral("System Command"));
    Answer();
    mails = MailsSent();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].substr(0, 18), "495380000200010081");
}

TEST_F(IolinkDeviceEndToEnd, AWriteTheStationRefusesLeavesTheSetValueChanged) {
    OpenParameters();
    ReadAll();
    const QString floating = QStringLiteral("Float Param");
    const QString before = Cell(floating, kCurrent);
    ClickSetValue(floating);
    CCloseUpComboBox* combo = parameters().ValueCombo();
    ASSERT_TRUE(combo->isVisible());
    // The last named value; the item after it opens the text field.
    ASSERT_EQ(combo->itemText(combo->count() - 1), kOtherValue);
    CMsgBoxAnswerer boxes;
    boxes.Answer(1);
    ChooseItemByClickAt(combo, combo->count() - 2);
    Answer();
    EXPECT_EQ(Cell(floating, kCurrent), before);
    EXPECT_NE(Cell(floating, kSet), before);
    EXPECT_FALSE(list().IsCellUnchanged(RowNamed(floating), kSet));
    EXPECT_EQ(Cell(floating, kStatus), QStringLiteral("Error"));
    // The refusal is told once, with the device's error, once the tick has returned.
    ASSERT_TRUE(WaitUntil([&] { return boxes.Seen().size() == 1u; }));
    const QString told = boxes.Seen()[0].text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("The device refused the value of Float Param: error 0x80")))
        << told.toStdString();
}

// The station carries out a chosen value's write but never answers it. The window's own wait ends
// while the link still holds the write: the row shows no status it does not know, and no box tells
// it yet; the link gives up and its one box names the write as maybe made. (A connect releases
// the device windows: the value is read anew by the window opened then.)
TEST_F(IolinkDeviceEndToEnd, AWriteLeftUnansweredIsToldOnceByTheLinksEnd) {
    OpenParameters();
    ReadAll();
    const QString enumeration = QStringLiteral("Enumeration Param");
    CMsgBoxAnswerer boxes;
        m_station->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, 0xE210, -1));
    const size_t linesBefore = m_station->ReceivedLines().size();
    Choose(enumeration, QStringLiteral("Slow"));
    ASSERT_TRUE(m_hub.SendNext());
    ASSERT_TRUE(m_station->WaitForReceived(linesBefore + 1, std::chrono::seconds(10)));
    EXPECT_EQ(Cell(enumeration, kStatus), QStringLiteral("Sending"));
    parameters().Timers().Fire(CIoddDeviceList::kFastEndTimer);
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen()[0].text.toStdString();
    EXPECT_EQ(Cell(enumeration, kStatus), QString(QChar(0xFF1F)));

    ASSERT_NO_FATAL_FAILURE(LinkGivesUp());
    device().NotifyState(0, 0);
    parameters().Timers().Fire(CIoddDeviceList::kRefreshTimer);
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(Cell(enumeration, kStatus), QString(QChar(0xFF1F)));
    EXPECT_EQ(WriteTexts::Unanswered(m_hub.TakeUnansweredWrites()),
              QStringList{QStringLiteral("The change to the IO-Link parameters of unit NO.\u206001 may not have been "
                                         "made: the KS did not confirm it before the link ended. Check it once "
                                         "connected.")});
}

// A chosen value's write still in the send queue when the link ends never went out: the box of
// the link's end names it as not sent, the window opens none of its own, and the row shows the
// device's value and "Error", not the value that was not written.
TEST_F(IolinkDeviceEndToEnd, AWriteQueuedWhenTheLinkEndsIsToldAsNotSentByTheLinksEnd) {
    OpenParameters();
    ReadAll();
    const QString enumeration = QStringLiteral("Enumeration Param");
    const QString deviceValue = Cell(enumeration, kCurrent);
    CMsgBoxAnswerer boxes;
        Choose(enumeration, QStringLiteral("Slow"));
    m_hub.Disconnect();
    device().NotifyState(0, 0);
    parameters().Timers().Fire(CIoddDeviceList::kFastEndTimer);
    parameters().Timers().Fire(CIoddDeviceList::kRefreshTimer);
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen()[0].text.toStdString();
    EXPECT_EQ(Cell(enumeration, kStatus), QStringLiteral("Error"));
    EXPECT_EQ(Cell(enumeration, kSet), deviceValue);
    EXPECT_EQ(WriteTexts::Unsent(m_hub.TakeUnsentWrites()),
              QStringList{QStringLiteral("The change to the IO-Link parameters of unit NO.\u206001 was not sent: the "
                                         "link ended before it could go out.")});
    EXPECT_TRUE(NewLines().empty());
}

// The link ended and the device window stays open: a value chosen then, or a command button, is
// never sent. That is told at once with why, and the row shows the device's value, neither
// "Sending" nor the value that was not written.
TEST_F(IolinkDeviceEndToEnd, AValueChosenWithNoLinkIsToldAtOnceAsNotSentAndTheRowKeepsTheDevicesValue) {
    OpenParameters();
    ReadAll();
    const QString enumeration = QStringLiteral("Enumeration Param");
    const QString deviceValue = Cell(enumeration, kCurrent);
    ASSERT_NE(deviceValue, QStringLiteral("Slow"));
    m_hub.Disconnect();
    device().NotifyState(0, 0);
    NewLines();
    CMsgBoxAnswerer boxes;
    boxes.Answer(1);
    Choose(enumeration, QStringLiteral("Slow"));
    ASSERT_EQ(boxes.Seen().size(), 1u) << "told at once";
    EXPECT_EQ(boxes.Seen()[0].text,
              QStringLiteral("The value of Enumeration Param was not sent to the device: there is no link to the KS."));
    parameters().Timers().Fire(CIoddDeviceList::kRefreshTimer);
    EXPECT_EQ(Cell(enumeration, kStatus), QStringLiteral("Error"));
    EXPECT_EQ(Cell(enumeration, kSet), deviceValue);
    EXPECT_EQ(Cell(enumeration, kCurrent), deviceValue);
    parameters().Timers().Fire(CIoddDeviceList::kFastEndTimer);
    parameters().Timers().Fire(CIoddDeviceList::kRefreshTimer);
    EXPECT_EQ(boxes.Seen().size(), 1u) << "nothing more is told of it";
    EXPECT_TRUE(NewLines().empty());
}

TEST_F(IolinkDeviceEndToEnd, ProcessDataAndObservationShowThePortsInput) {
    device().TabCtrl()->SetCurSel(1);
    device().ShowSelectedPage();
    ASSERT_TRUE(RunUntilQuiet());
    device().ProcessDataPage().UpdateView();
    CListCtrl_Base* data = device().ProcessDataPage().List();
    ASSERT_GE(data->GetItemCount(), 2);
    EXPECT_EQ(data->GetItemText(0, 0), QStringLiteral("PD Input"));
    bool number = false;
    data->GetItemText(1, 1).toLongLong(&number);
    EXPECT_TRUE(number) << data->GetItemText(1, 1).toStdString();
    CIoddDeviceList& observation = device().MenuPage(2);
    device().TabCtrl()->SetCurSel(4);
    device().ShowSelectedPage();
    observation.UpdateView();
    ASSERT_GE(observation.List()->GetItemCount(), 1);
    EXPECT_EQ(observation.List()->GetCellText(0, kCurrent), data->GetItemText(1, 1));
    EXPECT_EQ(observation.List()->GetCellText(0, kStatus), QString());
}

// What a user types, in the form the row shows it.
struct TypedCase {
    const char* row;
    int role;
    // The row opens a choice whose last item leads to the text field.
    bool viaOtherValue;
    const char* typed;
    // The write the station receives; empty when the value is refused.
    const char* mail;
    // A part of the one message a refused value shows.
    const char* allowed;
};

class TypedValuesEndToEnd : public IolinkDeviceEndToEnd {
public:
    void Run(const TypedCase& test) {
        SCOPED_TRACE(std::string(test.row) + " <- " + test.typed);
        // The offscreen platform gives the window no activation back when a message box closes,
        // as a desktop does: the user's next click would.
        device().Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(device().Window()));
        OpenMenu(test.role);
        ClickSetValue(QString::fromUtf8(test.row));
        QLineEdit* edit = menu().ValueEdit();
        if (test.viaOtherValue) {
            ASSERT_TRUE(menu().ValueCombo()->isVisible());
            ChooseItemByClick(menu().ValueCombo(), kOtherValue);
        }
        ASSERT_TRUE(edit->isVisible());
        CMsgBoxAnswerer boxes;
        boxes.Answer(1);
        TypeInto(edit, QString::fromUtf8(test.typed));
        CommitWithEnter(edit);
        Answer();
        const std::vector<std::string> mails = MailsSent();
        if (*test.mail == '\0') {
            EXPECT_TRUE(mails.empty()) << testing::PrintToString(mails);
            ASSERT_EQ(boxes.Seen().size(), 1u);
            EXPECT_TRUE(boxes.Seen()[0].text.contains(QString::fromUtf8(test.allowed)))
                << boxes.Seen()[0].text.toStdString();
        } else {
            ASSERT_FALSE(mails.empty());
            EXPECT_EQ(mails[0].substr(0, std::string(test.mail).size()), test.mail);
            // The station may refuse the value it got: that refusal is the only box.
            for (const SeenMsgBox& box : boxes.Seen())
                EXPECT_TRUE(box.text.startsWith(QStringLiteral("The device refused"))) << box.text.toStdString();
            boxes.ForgetPending();
        }
    }
};

// Each kind of value of example 09: an integer and a float with gradient, an unsigned with named
// values and a range, a UTF-8 string of 32 octets. Exactly the raw value typed goes out, or
// nothing and one message that names what is allowed.
TEST_F(TypedValuesEndToEnd, ATypedValueReachesTheDeviceExactlyOrNotAtAll) {
    const std::string tag32 = "4C696E652037" + std::string(52, '0');
    const std::string tagMail = "4953800019002000" + tag32;
    const TypedCase cases[] = {
        {"Integer Param", kParameterRole, false, "12.3456", "49538000440004000001E240", ""},
        {"Integer Param", kParameterRole, false, "0.1", "4953800044000400000003E8", ""},
        {"Integer Param", kParameterRole, false, "-100", "4953800044000400FFF0BDC0", ""},
        {"Integer Param", kParameterRole, false, "250", "", "-100.0000 to 200.0000"},
        {"Integer Param", kParameterRole, false, "abc", "", "-100.0000 to 200.0000"},
        {"Integer Param", kParameterRole, false, "429496.7297", "", "-100.0000 to 200.0000"},
        {"UInteger Param", kParameterRole, true, "7.5", "495380004300020002EE", ""},
        {"UInteger Param", kParameterRole, true, "10.00", "495380004300020003E8", ""},
        {"UInteger Param", kParameterRole, true, "11", "", "0.01 to 9.99"},
        {"Float Param", kParameterRole, true, "100", "495380004500040049742400", ""},
        {"Float Param", kParameterRole, true, "300", "", "-100.0000 to 200.0000"},
        {"Function Tag", kIdentificationRole, false, "Line 7", tagMail.c_str(), ""},
        {"Function Tag", kIdentificationRole, false, "0123456789012345678901234567890123", "", "1 to 32 bytes"},
    };
    for (const TypedCase& test : cases) Run(test);

    // A boolean is chosen: the station's false, then the other item.
    OpenMenu(kParameterRole);
    ReadAll();
    ClickSetValue(QStringLiteral("Boolean Param"));
    ChooseItemByClickAt(menu().ValueCombo(), 1);
    Answer();
    const std::vector<std::string> mails = MailsSent();
    ASSERT_FALSE(mails.empty());
    EXPECT_EQ(mails[0].substr(0, 18), "4953800040000100FF");
}

// Clicking into an editor and away, or closing a choice without a new item, sends nothing.
TEST_F(TypedValuesEndToEnd, AnEditorLeftAsItOpenedSendsNothing) {
    OpenParameters();
    ReadAll();
    for (const char* row : {"Integer Param", "Time Param"}) {
        SCOPED_TRACE(row);
        ClickSetValue(QString::fromUtf8(row));
        ASSERT_TRUE(parameters().ValueEdit()->isVisible());
        CommitByClickOn(parameters().GetDlgItem(CIoddDeviceList::kParamList));
        ASSERT_TRUE(WaitUntil([&] { return !parameters().ValueEdit()->isVisible(); }));
        Answer();
        EXPECT_TRUE(MailsSent().empty());
    }
    for (const char* row : {"Boolean Param", "UInteger Param", "Float Param"}) {
        SCOPED_TRACE(row);
        ClickSetValue(QString::fromUtf8(row));
        ASSERT_TRUE(parameters().ValueCombo()->isVisible());
        DismissByEscape(parameters().ValueCombo());
        Answer();
        EXPECT_TRUE(MailsSent().empty());
    }
}

// The unsigned value shown in hexadecimal is typed in hexadecimal.
class HexValuesEndToEnd : public TypedValuesEndToEnd {
protected:
    void SetUp() override {
        DeviceWindowOverStation::SetUp();
        Open(CommunityExample(kExample09), "iolink-values.json",
             {{R"(<VariableRef variableId="V_X_ParamU16" displayFormat="Dec.2" gradient="0.01" offset="0" unitCode="1010"/>)",
               R"(<VariableRef variableId="V_X_ParamU16" displayFormat="Hex"/>)"}});
    }
};

TEST_F(HexValuesEndToEnd, AHexValueIsReadInHex) {
    OpenParameters();
    ReadAll();
    EXPECT_EQ(Cell(QStringLiteral("UInteger Param"), kCurrent), QStringLiteral("0x1F4"));
    const TypedCase cases[] = {
        {"UInteger Param", kParameterRole, true, "0x2A", "4953800043000200002A", ""},
        {"UInteger Param", kParameterRole, true, "3E8", "495380004300020003E8", ""},
        {"UInteger Param", kParameterRole, true, "0x3E9", "", "0x1 to 0x3E7"},
        {"UInteger Param", kParameterRole, true, "12G", "", "0x1 to 0x3E7"},
    };
    for (const TypedCase& test : cases) Run(test);
}

// Example 10: records with and without subindex access, and arrays.
class RecordsEndToEnd : public TypedValuesEndToEnd {
protected:
    void SetUp() override {
        DeviceWindowOverStation::SetUp();
        Open(CommunityExample(kExample10), "iolink-records.json");
    }
};

// Items with subindex access are read one by one under their subindex; a record without it is
// read once, whole; every row ends OK or Error.
TEST_F(RecordsEndToEnd, ReadAllReadsEveryItemAndEveryRowEndsOkOrError) {
    OpenParameters();
    NewLines();
    UserClick(parameters().GetDlgItem(CIoddDeviceList::kReadAllButton));
    Answer();
    std::vector<std::string> requests;
    for (const std::string& mail : MailsSent()) requests.push_back(mail.substr(6, 6));
    std::sort(requests.begin(), requests.end());
    EXPECT_EQ(requests, (std::vector<std::string>{"004000", "004100", "004201", "004202", "004203", "004301",
                                                  "004302", "004303", "004401", "004403", "004404"}))
        << Column(kName).join(u'|').toStdString();
    for (int row = 0; row < list().GetItemCount(); ++row) {
        SCOPED_TRACE(list().GetCellText(row, kName).toStdString());
        const QString rights = list().GetCellText(row, kRights);
        if (rights != QStringLiteral("ro") && rights != QStringLiteral("rw")) continue;
        EXPECT_TRUE(list().GetCellText(row, kStatus) == QStringLiteral("OK") ||
                    list().GetCellText(row, kStatus) == QStringLiteral("Error"));
    }
    // An array without "subindexAccessSupported" has subindex access: its elements are the variable's.
    EXPECT_EQ(Cell(QStringLiteral("Array Param (Integer)[2]"), kCurrent), QStringLiteral("-5.00"));
    EXPECT_EQ(Cell(QStringLiteral("Array Param (Integer)[2]"), kRights), QStringLiteral("rw"));
}

TEST_F(RecordsEndToEnd, ItemsAreWrittenUnderTheirSubindexOrInTheirWholeRecord) {
    OpenParameters();
    ReadAll();
    const TypedCase cases[] = {
        {"Array Param (Integer)[2]", kParameterRole, true, "1.23", "4953800042020200007B", ""},
        {"Array Param (Integer)[2]", kParameterRole, true, "12", "", "-9.99 to 9.99"},
        {"X Axis Position", kParameterRole, true, "-2.5", "4953800043010200FF06", ""},
    };
    for (const TypedCase& test : cases) Run(test);
    // A boolean item of a record without subindex access: the whole record, its other bits kept.
    ClickSetValue(QStringLiteral("Feature 1"));
    ChooseItemByClick(parameters().ValueCombo(), QStringLiteral("Enabled"));
    Answer();
    const std::vector<std::string> mails = MailsSent();
    ASSERT_FALSE(mails.empty());
    EXPECT_EQ(mails[0].substr(0, 18), "49538000410001000B");
}

// A station that never answers: each time-out fails only the request on the line, the rows behind
// it keep waiting for their own full time, and once every request's time has run out no row stays
// "Sending".
TEST_F(RecordsEndToEnd, UnansweredRequestsEndInError) {
    OpenParameters();
    m_station->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, 0xE210, -1));
    UserClick(parameters().GetDlgItem(CIoddDeviceList::kReadAllButton));
    const auto sending = [this] { return Column(kStatus).count(QStringLiteral("Sending")); };
    const int requested = sending();
    ASSERT_GT(requested, 1);
    RunUntilQuiet();
    for (int timeOuts = 1; sending() > 0; ++timeOuts) {
        ASSERT_LE(timeOuts, requested) << Column(kStatus).join(u'|').toStdString();
        ASSERT_TRUE(parameters().Timers().IsRunning(CIoddDeviceList::kFastEndTimer));
        const int waiting = sending();
        parameters().Timers().Fire(CIoddDeviceList::kFastEndTimer);
        EXPECT_LT(sending(), waiting) << "time-out " << timeOuts;
        if (timeOuts == 1) {
            EXPECT_GT(sending(), 0) << "the first time-out failed every waiting row";
        }
    }
    for (int row = 0; row < list().GetItemCount(); ++row) {
        SCOPED_TRACE(list().GetCellText(row, kName).toStdString());
        const QString rights = list().GetCellText(row, kRights);
        if (rights == QStringLiteral("ro") || rights == QStringLiteral("rw")) {
            EXPECT_EQ(list().GetCellText(row, kStatus), QStringLiteral("Error"));
        }
    }
}

// Example 21: the rows of the channel that V_X_ChannelConfig selects.
class ConditionalMenuEndToEnd : public TypedValuesEndToEnd {
protected:
    void SetUp() override {
        DeviceWindowOverStation::SetUp();
        Open(CommunityExample(kExample21), "iolink-conditional.json");
    }
};

// The index and subindex of each read among the mails, as hex text.
std::vector<std::string> Reads(const std::vector<std::string>& mails) {
    std::vector<std::string> reads;
    for (const std::string& mail : mails)
        if (mail.substr(4, 2) == "00") reads.push_back(mail.substr(6, 6));
    std::sort(reads.begin(), reads.end());
    return reads;
}

// The station's channel is 1 (index 0x40: 5000 and 500), channel 2 is index 0x41 (-2500 and 0).
// Both channels' items carry the names of their shared record, so the values and the reads tell
// which channel's rows are shown. The rows a Condition reveals are read at once.
TEST_F(ConditionalMenuEndToEnd, TheRowsFollowTheConditionVariable) {
    OpenParameters();
    ReadAll();
    Answer();
    const QStringList before = Column(kName);
    EXPECT_EQ(before.mid(0, 3), (QStringList{QStringLiteral("Channel Select"), QStringLiteral("Adjustment Value 1"),
                                             QStringLiteral("Adjustment Value 2")}))
        << before.join(u'|').toStdString();
    // The page's first opening read the Condition's variable, so channel 1's rows were revealed
    // and read during Read all; channel 2's never were.
    for (const std::string& read : Reads(MailsSent())) EXPECT_NE(read.substr(0, 4), "0041") << read;
    EXPECT_EQ(Cell(QStringLiteral("Adjustment Value 1"), kCurrent), QStringLiteral("50.00"));
    EXPECT_EQ(Cell(QStringLiteral("Adjustment Value 2"), kCurrent), QStringLiteral("500"));
    for (int row = 0; row < list().GetItemCount(); ++row) {
        const QString rights = list().GetCellText(row, kRights);
        if (rights == QStringLiteral("ro") || rights == QStringLiteral("rw")) {
            EXPECT_EQ(list().GetCellText(row, kStatus), QStringLiteral("OK")) << list().GetCellText(row, kName).toStdString();
        }
    }

    ClickSetValue(QStringLiteral("Channel Select"));
    ChooseItemByClick(parameters().ValueCombo(), QStringLiteral("Channel 2"));
    Answer();
    Answer();
    const std::vector<std::string> reads = Reads(MailsSent());
    EXPECT_EQ(std::count(reads.begin(), reads.end(), "004101"), 1) << testing::PrintToString(reads);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), "004102"), 1) << testing::PrintToString(reads);
    EXPECT_EQ(std::count_if(reads.begin(), reads.end(), [](const std::string& read) { return read.substr(0, 4) == "0040"; }),
              0)
        << testing::PrintToString(reads);
    EXPECT_EQ(Column(kName), before);
    EXPECT_EQ(Cell(QStringLiteral("Adjustment Value 1"), kCurrent), QStringLiteral("-25.00"));
    EXPECT_EQ(Cell(QStringLiteral("Adjustment Value 2"), kCurrent), QStringLiteral("Disabled"));
    EXPECT_EQ(Cell(QStringLiteral("Adjustment Value 1"), kStatus), QStringLiteral("OK"));
    EXPECT_EQ(Cell(QStringLiteral("Adjustment Value 2"), kStatus), QStringLiteral("OK"));
}

// A device whose parameters are integers of 8 to 64 bits, signed and unsigned, each in a decimal,
// a hexadecimal and a binary row, a float, a time, and values whose keys the file writes in
// hexadecimal.
class NumbersEndToEnd : public TypedValuesEndToEnd {
protected:
    void SetUp() override {
        DeviceWindowOverStation::SetUp();
        Open(std::string(KSV_SOURCE_DIR) + "/tests/e2e/iodd/KSSim-NUM1-20240601-IODD1.1.xml",
             "iolink-numbers.json");
        OpenParameters();
    }
    // The write request of the value bytes to the variable's index, as the station receives it.
    static std::string WriteMail(int index, const std::string& data) {
        char head[32];
        std::snprintf(head, sizeof head, "495380%04X00%02zX00", index, data.size() / 2);
        return head + data;
    }
    // Scrolls the list, as a click on its scroll bar's lower arrow does, until the row is in view.
    void ScrollTo(const QString& name) {
        const int row = RowNamed(name);
        ASSERT_GE(row, 0) << name.toStdString();
        QScrollBar* bar = list().verticalScrollBar();
        for (int step = 0; step < list().GetItemCount() &&
                           !list().viewport()->rect().contains(list().GetCellRect(row, kSet));
             ++step)
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
        ASSERT_TRUE(list().viewport()->rect().contains(list().GetCellRect(row, kSet))) << name.toStdString();
    }
    void Type(const std::string& row, const std::string& typed, const std::string& mail,
              const std::string& allowed) {
        ScrollTo(QString::fromStdString(row));
        Run({row.c_str(), kParameterRole, false, typed.c_str(), mail.c_str(), allowed.c_str()});
    }
};

std::string HexDigits(uint64_t value, int digits) {
    std::string text;
    for (int i = digits - 1; i >= 0; --i) text += "0123456789ABCDEF"[(value >> (4 * i)) & 0xF];
    return text;
}

std::string BinDigits(uint64_t value, int digits) {
    std::string text;
    for (int i = digits - 1; i >= 0; --i) text += ((value >> i) & 1) != 0 ? '1' : '0';
    return text;
}

// Every width, signed and unsigned, in each form: its two extremes reach the station exactly, and
// the first value past the top (and, signed, past the bottom) is refused with a message that
// names the range.
TEST_F(NumbersEndToEnd, TheExtremesOfEveryIntegerWidthAreWrittenExactlyInEveryForm) {
    int index = 64;
    for (const int bits : {8, 16, 32, 64}) {
        for (const bool isSigned : {false, true}) {
            const uint64_t mask = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
            // The bits of the two extremes: 0 and all ones, or the sign bit alone and all below it.
            const uint64_t lowBits = isSigned ? uint64_t{1} << (bits - 1) : 0;
            const uint64_t highBits = isSigned ? mask >> 1 : mask;
            const std::string low = isSigned ? "-" + std::to_string(lowBits) : "0";
            const std::string high = std::to_string(highBits);
            // One past the top: 2^(bits-1), or 2^bits, which has no 64-bit unsigned text of its own.
            const std::string pastTop = isSigned     ? std::to_string(lowBits)
                                        : bits == 64 ? "18446744073709551616"
                                                     : std::to_string(mask + 1);
            const std::string prefix = (isSigned ? "I" : "U") + std::to_string(bits);
            const int digits = bits / 4;
            const std::string lowMail = HexDigits(lowBits, digits);
            const std::string highMail = HexDigits(highBits, digits);
            const std::string range = low + " to " + high;

            Type(prefix + " Dec", low, WriteMail(index, lowMail), "");
            Type(prefix + " Dec", high, WriteMail(index, highMail), "");
            Type(prefix + " Dec", pastTop, "", range);
            if (isSigned) Type(prefix + " Dec", "-" + std::to_string(lowBits + 1), "", range);
            ++index;

            const std::string hexHigh = "0x" + HexDigits(highBits, digits);
            Type(prefix + " Hex", "0x" + HexDigits(lowBits, digits), WriteMail(index, lowMail), "");
            Type(prefix + " Hex", hexHigh, WriteMail(index, highMail), "");
            Type(prefix + " Hex", "0x1" + std::string(digits, '0'), "", hexHigh);
            // A negative value typed with its sign.
            if (isSigned)
                Type(prefix + " Hex", "-0x" + HexDigits(lowBits, digits), WriteMail(index, lowMail), "");
            ++index;

            const std::string binHigh = "0b" + BinDigits(highBits, bits);
            Type(prefix + " Bin", "0b" + BinDigits(lowBits, bits), WriteMail(index, lowMail), "");
            Type(prefix + " Bin", binHigh, WriteMail(index, highMail), "");
            Type(prefix + " Bin", "0b1" + std::string(bits, '0'), "", binHigh);
            ++index;
        }
    }
}

// The station holds -500000 in a signed 24-bit value shown in hexadecimal: the row shows its two's
// complement; a value is taken as the row shows it or typed with its sign.
TEST_F(NumbersEndToEnd, ANegativeValueInAHexRowIsShownAndTypedAsTwosComplement) {
    ReadAll();
    ScrollTo(QStringLiteral("I24 Hex"));
    EXPECT_EQ(Cell(QStringLiteral("I24 Hex"), kCurrent), QStringLiteral("0xF85EE0"));
    Type("I24 Hex", "0xF9E580", WriteMail(88, "FFF9E580"), "");
    Type("I24 Hex", "-0x61A81", WriteMail(88, "FFF9E57F"), "");
    Type("I24 Hex", "0x800000", WriteMail(88, "FF800000"), "");
    Type("I24 Hex", "-0x800001", "", "0x800000 to 0x7FFFFF");
}

// The row shows all 16 bits of 0x1234; the shown form with one bit changed writes 0x1235.
TEST_F(NumbersEndToEnd, ABinRowShowsEveryBitAndWritesWhatIsTyped) {
    ReadAll();
    const QString shown = QStringLiteral("0b0001001000110100");
    ScrollTo(QStringLiteral("U16 Bin"));
    EXPECT_EQ(Cell(QStringLiteral("U16 Bin"), kCurrent), shown);
    ClickSetValue(QStringLiteral("U16 Bin"));
    EXPECT_EQ(menu().ValueEdit()->text(), shown);
    CommitByClickOn(menu().GetDlgItem(CIoddDeviceList::kParamList));
    Type("U16 Bin", "0b0001001000110101", WriteMail(72, "1235"), "");
    Answer();
    EXPECT_EQ(Cell(QStringLiteral("U16 Bin"), kCurrent), QStringLiteral("0b0001001000110101"));
}

// The time row shows date and time; a date typed alone keeps the time of day.
TEST_F(NumbersEndToEnd, ATypedDateKeepsTheTimeOfDay) {
    ReadAll();
    ScrollTo(QStringLiteral("Time"));
    EXPECT_EQ(Cell(QStringLiteral("Time"), kCurrent), QStringLiteral("2023/02/28 06:21:52"));
    Type("Time", "2024/05/31", WriteMail(90, "EA03EB0000000000"), "");
    Answer();
    EXPECT_EQ(Cell(QStringLiteral("Time"), kCurrent), QStringLiteral("2024/05/31 06:21:52"));
}

// The largest single-precision value is written as it is; what would round to an infinity is
// refused.
TEST_F(NumbersEndToEnd, TheLargestFloatIsWrittenAndALargerOneRefused) {
    Type("Float", "3.4028235e38", WriteMail(89, "7F7FFFFF"), "");
    Type("Float", "-3.4028235e38", WriteMail(89, "FF7FFFFF"), "");
    for (const char* larger : {"3.4028236e38", "3.5e38", "1e39"})
        Type("Float", larger, "", "340282346638528859811704183484516925440.000000");
}

// Named values and a range whose keys the file writes in hexadecimal: each chosen item writes its
// value, a typed value in the range is taken and one past it refused.
TEST_F(NumbersEndToEnd, KeysWrittenInHexEncodeToTheirValues) {
    ReadAll();
    ScrollTo(QStringLiteral("Hex keys"));
    EXPECT_EQ(Cell(QStringLiteral("Hex keys"), kCurrent), QStringLiteral("Fifteen"));
    ClickSetValue(QStringLiteral("Hex keys"));
    ChooseItemByClick(menu().ValueCombo(), QStringLiteral("Thirty-one"));
    Answer();
    std::vector<std::string> mails = MailsSent();
    ASSERT_FALSE(mails.empty());
    EXPECT_EQ(mails[0].substr(0, WriteMail(91, "1F").size()), WriteMail(91, "1F"));
    ClickSetValue(QStringLiteral("Hex keys"));
    ChooseItemByClick(menu().ValueCombo(), QStringLiteral("Fifteen"));
    Answer();
    mails = MailsSent();
    ASSERT_FALSE(mails.empty());
    EXPECT_EQ(mails[0].substr(0, WriteMail(91, "0F").size()), WriteMail(91, "0F"));
    ScrollTo(QStringLiteral("Hex keys"));
    Run({"Hex keys", kParameterRole, true, "45", WriteMail(91, "2D").c_str(), ""});
    Run({"Hex keys", kParameterRole, true, "48", "", "32 to 47"});
    ScrollTo(QStringLiteral("Signed hex keys"));
    ClickSetValue(QStringLiteral("Signed hex keys"));
    ChooseItemByClick(menu().ValueCombo(), QStringLiteral("Largest"));
    Answer();
    mails = MailsSent();
    ASSERT_FALSE(mails.empty());
    EXPECT_EQ(mails[0].substr(0, WriteMail(92, "7FFF").size()), WriteMail(92, "7FFF"));
    Run({"Signed hex keys", kParameterRole, true, "256", WriteMail(92, "0100").c_str(), ""});
    Run({"Signed hex keys", kParameterRole, true, "257", "", "0 to 256"});
}

}  // namespace

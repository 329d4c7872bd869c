/*
 * Tests the page that reads a port's error log. A click on the read button asks a question, and
 * Yes sends a request mail and starts polling. The tests put a reply mail into the station's hub
 * and fire the poll timer by hand, at which the page sorts the log entries into a diagnosis list
 * and an ISDU list. Event, IsduError and Log build the reply bytes in the layout the page reads.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "IolinkPageTest.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/iolink/errorlog/CReadDeviceError.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/UserChoice.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Rows = std::vector<std::vector<std::string>>;

// A log entry of the diagnosis kind: four bytes, the code with its high byte first, so 0x8C10
// becomes 0x8C, 0x10.
Bytes Event(uint8_t qualifier, uint16_t code) {
    return {0x01, qualifier, static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)};
}

Bytes IsduError(uint8_t service, uint8_t code, uint8_t additional) {
    return {0x02, service, code, additional};
}

// The header is four bytes, with the entry count in the last. A count of -1 means the real number
// of entries; another value lets the mail claim more than it carries, as 200 for 63 entries.
Bytes Log(uint8_t portByte, const std::vector<Bytes>& entries, int count = -1) {
    Bytes mail = {'P', 'E', portByte, static_cast<uint8_t>(count < 0 ? entries.size() : count)};
    for (const Bytes& entry : entries) mail.insert(mail.end(), entry.begin(), entry.end());
    return mail;
}

class ErrorLogPageTest : public IolinkPageTest {
protected:
    void SetUp() override {
        IolinkPageTest::SetUp();
        Open(page);
        SelectPort(2);
    }
    void TearDown() override {
        Close(page);
        IolinkPageTest::TearDown();
    }

    void SelectPort(int port) {
        ChooseItemByClickAt(qobject_cast<CCloseUpComboBox*>(page.GetDlgItem(CReadDeviceError::kPortBox)),
                            port);
    }
    // Presses the button and answers the question.
    void Read(int answer = 6) {
        // The answer is set before the click because the question is asked while the click is
        // handled. 6 is Yes and 7 is No, and No has to be the default button.
        CMsgBoxAnswerer answerer;
        answerer.Answer(answer);
        QTest::mouseClick(page.GetDlgItem(CReadDeviceError::kReadButton), Qt::LeftButton);
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].text,
                  "Gets the device error.The latest status overwrites the displayed error.");
        EXPECT_EQ(answerer.Seen()[0].buttons, (std::vector<int>{6, 7}));
        EXPECT_EQ(answerer.Seen()[0].defaultButton, 7);
    }
    void Reply(const Bytes& mail) { ASSERT_TRUE(DeliverMailReply(station.hub, IolinkStation::kUnit, mail)); }
    bool Polling() { return page.Timers().IsRunning(CReadDeviceError::kPollTimer); }
    // Looks at all kRows rows and drops the blank ones, so a gap inside a list does not show in
    // the result. The entry number in column 0 is what tells where a row came from.
    Rows RowsOf(COwnerDrw_List* list) {
        Rows rows;
        for (int row = 0; row < CReadDeviceError::kRows; ++row) {
            std::vector<std::string> cells;
            bool empty = true;
            for (int column = 0; column < list->GetColumnCount(); ++column) {
                cells.push_back(list->GetItemText(row, column).trimmed().toStdString());
                empty = empty && cells.back().empty();
            }
            if (!empty) rows.push_back(cells);
        }
        return rows;
    }
    QString Result() {
        QWidget* result = page.GetDlgItem(CReadDeviceError::kResultStatic);
        return result->isVisible() ? TextOf(result) : QStringLiteral("(hidden)");
    }

    CReadDeviceError page{nullptr};
};

TEST_F(ErrorLogPageTest, YesSendsThePortsMailAtTheFrontAndTheReplyFillsBothLists) {
    Read();
    EXPECT_EQ(RequestMail(), (Bytes{'P', 'E', 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Sent(), std::vector<std::string>{"ComSendData(E210,8,1,1,0,0)"});
    ASSERT_TRUE(Polling());
    // Both lists number their rows by place in the whole log: the ISDU errors are entries 1 and 7,
    // and the events skip those numbers. The seventh event, entry 8, is not among the six rows
    // expected.
    Reply(Log(0x02, {Event(0x51, 0x1800), IsduError(0x0D, 0x80, 0x11), Event(0x52, 0x0001),
                     Event(0x53, 0x8C10), Event(0x54, 0x0002), Event(0x55, 0x0003), Event(0x56, 0x0004),
                     IsduError(0x0E, 0x80, 0x23), Event(0x57, 0x0005)}));
    page.Timers().Fire(CReadDeviceError::kPollTimer);
    EXPECT_FALSE(Polling());
    EXPECT_FALSE(page.Timers().IsRunning(CReadDeviceError::kTimeoutTimer));
    EXPECT_EQ(RowsOf(page.DiagnosisList()), (Rows{{"0", "0x51", "0x1800"},
                                                  {"2", "0x52", "0x0001"},
                                                  {"3", "0x53", "0x8C10"},
                                                  {"4", "0x54", "0x0002"},
                                                  {"5", "0x55", "0x0003"},
                                                  {"6", "0x56", "0x0004"}}));
    EXPECT_EQ(RowsOf(page.IsduList()), (Rows{{"1", "0x0D", "0x80", "0x11"}, {"7", "0x0E", "0x80", "0x23"}}));
    EXPECT_EQ(Result(), "(hidden)");
}

TEST_F(ErrorLogPageTest, APortInAnotherModeAndAnEmptyLogShowTheirResultText) {
    Read();
    // 0x82 is port 2 with the top bit set, the mark of a port that is not in IO-Link mode; 0x02
    // below is the same port without it.
    Reply(Log(0x82, {}));
    page.Timers().Fire(CReadDeviceError::kPollTimer);
    EXPECT_EQ(Result(), "Failed.IO-Link mode does not operate.");
    Read();
    EXPECT_EQ(Result(), "(hidden)");
    Reply(Log(0x02, {}));
    page.Timers().Fire(CReadDeviceError::kPollTimer);
    EXPECT_EQ(Result(), "No error");
    EXPECT_TRUE(RowsOf(page.DiagnosisList()).empty());
    EXPECT_TRUE(RowsOf(page.IsduList()).empty());
}

TEST_F(ErrorLogPageTest, NoSendsNothingAndKeepsTheLists) {
    Read();
    Reply(Log(0x02, {Event(0x51, 0x1800)}));
    page.Timers().Fire(CReadDeviceError::kPollTimer);
    // Forgets the calls of the first read, so the checks below see just what answering No does.
    station.hub.ClearCalls();
    Read(7);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(station.hub.CallsStartingWith("SetUnitMail").empty());
    EXPECT_EQ(RowsOf(page.DiagnosisList()).size(), 1u);
    EXPECT_FALSE(Polling());
}

TEST_F(ErrorLogPageTest, ACountOf200ReadsOnlyThe63EntriesInsideTheBlock) {
    Read();
    // Entries of kind 0 belong to neither list, so only 60 and 62 can show up. Header and entries
    // make 4 + 63 * 4 = 256 bytes, and 62 is the last entry in them, though the count says 200.
    std::vector<Bytes> entries(63, Bytes{0, 0, 0, 0});
    entries[60] = IsduError(0x10, 0x80, 0x01);
    entries[62] = IsduError(0x11, 0x80, 0x02);
    Reply(Log(0x02, entries, 200));
    page.Timers().Fire(CReadDeviceError::kPollTimer);
    EXPECT_EQ(RowsOf(page.IsduList()),
              (Rows{{"60", "0x10", "0x80", "0x01"}, {"62", "0x11", "0x80", "0x02"}}));
    EXPECT_TRUE(RowsOf(page.DiagnosisList()).empty());
}

TEST_F(ErrorLogPageTest, RepliesOfAnotherKindOrPortAreNotTakenUntilTheTimeOut) {
    Read();
    // An ISDU reply of the selected port.
    ASSERT_TRUE(DeliverIsduReply(station.hub, IolinkStation::kUnit,
                                 IsduReplyMail(0x02, 2, 0, 0, {1, 2, 3, 4}), 16, 0));
    page.Timers().Fire(CReadDeviceError::kPollTimer);
    EXPECT_TRUE(Polling());
    Reply(Log(0x05, {Event(0x51, 0x1800)}));
    page.Timers().Fire(CReadDeviceError::kPollTimer);
    EXPECT_TRUE(Polling());
    EXPECT_TRUE(RowsOf(page.DiagnosisList()).empty());
    page.Timers().Fire(CReadDeviceError::kTimeoutTimer);
    EXPECT_FALSE(Polling());
    EXPECT_EQ(Result(), "(hidden)");
    EXPECT_TRUE(RowsOf(page.DiagnosisList()).empty());
}

TEST_F(ErrorLogPageTest, ChangingThePortMidPollClearsTheListsAndWaitsForTheNewPort) {
    Read();
    Reply(Log(0x02, {Event(0x51, 0x1800)}));
    page.Timers().Fire(CReadDeviceError::kPollTimer);
    Read();
    // The page goes by the port selected now, not the one it asked for: the late reply of port 2
    // is passed over and the one of port 5 ends the polling.
    SelectPort(5);
    EXPECT_TRUE(RowsOf(page.DiagnosisList()).empty());
    Reply(Log(0x02, {Event(0x51, 0x1800)}));
    page.Timers().Fire(CReadDeviceError::kPollTimer);
    EXPECT_TRUE(Polling());
    EXPECT_TRUE(RowsOf(page.DiagnosisList()).empty());
    Reply(Log(0x05, {Event(0x61, 0x4000)}));
    page.Timers().Fire(CReadDeviceError::kPollTimer);
    EXPECT_FALSE(Polling());
    EXPECT_EQ(RowsOf(page.DiagnosisList()), (Rows{{"0", "0x61", "0x4000"}}));
}

TEST_F(ErrorLogPageTest, TheButtonNeedsAConnection) {
    QWidget* button = page.GetDlgItem(CReadDeviceError::kReadButton);
    EXPECT_TRUE(button->isEnabled());
    // 0 as second argument means no connection, which the tooltip then explains.
    page.NotifyState(0, 0);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), "No communication with KS.");
    EXPECT_EQ(qobject_cast<CCloseUpComboBox*>(page.GetDlgItem(CReadDeviceError::kPortBox))->count(), 8);
}

}  // namespace

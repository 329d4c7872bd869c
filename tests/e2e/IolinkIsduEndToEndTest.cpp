#include <QTest>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "IolinkStationFixture.h"
#include "comm/serial/trace/LogManager.h"
#include "data/RequestGroup.h"
#include "platform/Clock.h"
#include "RefusedReadsOfTwoWindows.h"
#include "sim/LiveSwitches.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/WriteTexts.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/iolink/errorlog/CReadDeviceError.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserTyping.h"

namespace {

constexpr uint32_t kMasterWord = 0xD3000C06;
constexpr std::chrono::milliseconds kGenerous{10000};  // a bound against hanging, never a speed goal
// The link waits for an ISDU request mail's answer its DATA2 (6) seconds and two more.
constexpr uint32_t kPastTheMailsTimeOut = 8001;

// A page of the station's master, shown over the connected hub.
template <typename Page>
class IolinkPageEndToEnd : public IolinkStationFixture {
protected:
    void SetUp() override {
        IolinkStationFixture::SetUp();
        Connect("iolink.json");
        Show(page, kMasterWord);
    }
    void TearDown() override {
        Hide(page);
        IolinkStationFixture::TearDown();
    }

    Page page{nullptr};
};

class IolinkIsduEndToEnd : public IolinkPageEndToEnd<CIOLnkMstrISDU> {
protected:
    QWidget* Item(int id) { return page.GetDlgItem(id); }
    void Choose(int comboId, int index) {
        ChooseItemByClickAt(qobject_cast<CCloseUpComboBox*>(Item(comboId)), index);
        page.Timers().Fire(200);
    }
    void Type(int id, const QString& text) { TypeInto(Item(id), text); }
    // Starts the request with other requests already queued; the first line the station gets is
    // the page's.
    std::string Start(const QString& index) {
        Type(CIOLnkMstrISDU::kIndexEdit, index);
        m_hub.RequestSequence(kGroupCyclic);
        QTest::mouseClick(Item(CIOLnkMstrISDU::kStartButton), Qt::LeftButton);
        EXPECT_TRUE(RunUntilQuiet());
        page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
        const std::vector<std::string> lines = NewLines();
        return lines.empty() ? std::string() : lines.front();
    }
    QString Text(int id) {
        return Item(id)->isVisible() ? Item(id)->property("text").toString() : "(hidden)";
    }
    // The Write direction with four bytes typed into the write list.
    void TypeFourBytes(const char* hex) {
        QTest::mouseClick(Item(CIOLnkMstrISDU::kWriteRadio), Qt::LeftButton);
        Type(CIOLnkMstrISDU::kSizeEdit, "4");
        CListBinary* list = page.WriteList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(1, 1).center());
        QTest::keyClicks(list, hex);
    }
    // Start clicked; the request goes out to a station that leaves it unanswered, and the page's
    // wait ends.
    void StartUnanswered(const QString& index) {
        Type(CIOLnkMstrISDU::kIndexEdit, index);
        const size_t linesBefore = m_station->ReceivedLines().size();
        QTest::mouseClick(Item(CIOLnkMstrISDU::kStartButton), Qt::LeftButton);
        ASSERT_TRUE(m_hub.SendNext());
        ASSERT_TRUE(m_station->WaitForReceived(linesBefore + 1, kGenerous));
        page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
        page.Timers().Fire(CIOLnkMstrISDU::kTimeoutTimer);
    }
    QString ReadCells(int count) {
        QString cells;
        for (int i = 0; i < count; ++i) cells += page.ReadList()->GetCellText(1 + i / 16, 1 + i % 16) + " ";
        return cells.trimmed();
    }
    // The station stays silent to the page's read of port 2's index 16: the page gives up, and the
    // link sends the mail again at its own time-out, which the station answers; the page has not
    // looked since.
    void ReadIndex16AnsweredOnlyAtTheResend() {
        ksvsim::LiveSwitches switches(m_station.get(), nullptr);
        Choose(CIOLnkMstrISDU::kPortBox, 2);
        ASSERT_EQ(switches.Apply("fault silence:E210:1"), "ok");
        ASSERT_NO_FATAL_FAILURE(StartUnanswered("16"));
        ASSERT_EQ(Text(CIOLnkMstrISDU::kFailureReason), "No answer came in time.");
        platform::Clock::AdvanceFakeTick(kPastTheMailsTimeOut);
        ASSERT_EQ(m_hub.CheckTimeout(), 1) << "the mail queued again";
        ASSERT_TRUE(RunUntilQuiet());
    }
};

TEST_F(IolinkIsduEndToEnd, AReadOfIndex16ShowsTheVendorNameInEveryFormat) {
    Choose(CIOLnkMstrISDU::kPortBox, 2);
    ASSERT_TRUE(Item(CIOLnkMstrISDU::kStartButton)->isEnabled());
    const std::string line = Start("16");
    EXPECT_EQ(Member(line, "CMD"), "E210");
    EXPECT_EQ(Member(line, "DATA"), "4953020010000000");
    EXPECT_EQ(Member(line, "LEN"), "0008");
    EXPECT_EQ(Member(line, "RES"), "ON");
    EXPECT_EQ(Member(line, "DATA2"), "06");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kResultStatic), "Succeeded");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kErrorCode), "0x00");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kAdditionalCode), "0x00");
    EXPECT_EQ(ReadCells(3), "49 4F 2D");
    Choose(CIOLnkMstrISDU::kFormatBox, 1);
    EXPECT_EQ(ReadCells(3), "73 79 45");
    Choose(CIOLnkMstrISDU::kFormatBox, 2);
    QString characters;
    for (int i = 0; i < 17; ++i) characters += page.ReadList()->GetCellText(1 + i / 16, 1 + i % 16);
    EXPECT_EQ(characters, "IO-Link Community");
}

TEST_F(IolinkIsduEndToEnd, AWriteOfFourBytesIsHeldByTheStationAndReadBack) {
    Choose(CIOLnkMstrISDU::kPortBox, 2);
    TypeFourBytes("01020304");
    const std::string line = Start("68");
    EXPECT_EQ(Member(line, "DATA"), "49538200440004000102030400000000");
    EXPECT_EQ(Member(line, "LEN"), "0010");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kResultStatic), "Succeeded");
    const ksvsim::StationModel station = m_station->ModelSnapshot();
    EXPECT_EQ(station.Units()[1].ports[2].isdu[3].bytes, (ksvsim::Bytes{1, 2, 3, 4}));
    QTest::mouseClick(Item(CIOLnkMstrISDU::kReadRadio), Qt::LeftButton);
    Start("68");
    EXPECT_EQ(ReadCells(4), "01 02 03 04");
}

// The station carries out the write but never answers it: the page tells that the bytes may not
// have been written, never that they were not; the link gives up on it, and the box of the link's
// end names it. Connected again, the index reads back the written bytes.
TEST_F(IolinkIsduEndToEnd, AWriteLeftUnansweredIsToldAsMaybeWrittenAndNamedAtTheLinksEnd) {
    ksvsim::LiveSwitches switches(m_station.get(), nullptr);
    Choose(CIOLnkMstrISDU::kPortBox, 2);
    TypeFourBytes("0A0B0C0D");
    ASSERT_EQ(switches.Apply("fail E210 silent"), "ok");
    ASSERT_NO_FATAL_FAILURE(StartUnanswered("68"));
    EXPECT_EQ(Text(CIOLnkMstrISDU::kResultStatic), "Unconfirmed");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kFailureReason),
              "No answer came in time: the data may not have been written. Check it once connected.");
    EXPECT_EQ(m_station->ModelSnapshot().Units()[1].ports[2].isdu[3].bytes, (ksvsim::Bytes{10, 11, 12, 13}));

    ASSERT_NO_FATAL_FAILURE(LinkGivesUp());
    page.NotifyState(0, 0);
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    EXPECT_EQ(Text(CIOLnkMstrISDU::kResultStatic), "Unconfirmed");
    EXPECT_EQ(WriteTexts::Unanswered(m_hub.TakeUnansweredWrites()),
              QStringList{QStringLiteral("The change to the IO-Link parameters of unit NO.\u206001 may not have been "
                                         "made: the KS did not confirm it before the link ended. Check it once "
                                         "connected.")});

    ASSERT_EQ(switches.Apply("fail E210 off"), "ok");
    ASSERT_NO_FATAL_FAILURE(ConnectAgain());
    page.NotifyState(0, 1);
    QTest::mouseClick(Item(CIOLnkMstrISDU::kReadRadio), Qt::LeftButton);
    Start("68");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kResultStatic), "Succeeded");
    EXPECT_EQ(ReadCells(4), "0A 0B 0C 0D");
}

// A read or write still in the send queue when the link ends never went out: told as not sent,
// whether the page hears of the link's end before the hub ends the link's requests or after.
TEST_F(IolinkIsduEndToEnd, ARequestQueuedWhenTheLinkEndsIsToldAsNotSent) {
    struct Case {
        const char* name;
        bool write;
        bool pageToldFirst;
    };
    for (const Case& c : {Case{"a read, the page told after", false, false}, Case{"a read, the page told first", false, true},
                          Case{"a write, the page told after", true, false}}) {
        SCOPED_TRACE(c.name);
        if (m_hub.GetComMode() == ComMode::Closed) {
            ASSERT_NO_FATAL_FAILURE(ConnectAgain());
            page.NotifyState(0, 1);
        }
        Choose(CIOLnkMstrISDU::kPortBox, 2);
        if (c.write)
            TypeFourBytes("01020304");
        else
            QTest::mouseClick(Item(CIOLnkMstrISDU::kReadRadio), Qt::LeftButton);
        Type(CIOLnkMstrISDU::kIndexEdit, c.write ? "68" : "16");
        QTest::mouseClick(Item(CIOLnkMstrISDU::kStartButton), Qt::LeftButton);
        if (c.pageToldFirst) page.NotifyState(0, 0);
        m_hub.Disconnect();
        if (!c.pageToldFirst) page.NotifyState(0, 0);
        page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
        page.Timers().Fire(CIOLnkMstrISDU::kTimeoutTimer);
        EXPECT_EQ(Text(CIOLnkMstrISDU::kResultStatic), "Failed");
        EXPECT_EQ(Text(CIOLnkMstrISDU::kFailureReason),
                  "The request was not sent: the link ended before it could go out.");
        EXPECT_FALSE(page.Timers().IsRunning(CIOLnkMstrISDU::kPollTimer));
        EXPECT_TRUE(NewLines().empty());
    }
}

TEST_F(IolinkIsduEndToEnd, AnUnknownIndexFails) {
    Choose(CIOLnkMstrISDU::kPortBox, 2);
    Start("300");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kResultStatic), "Failed");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kErrorCode), "0x80");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kAdditionalCode), "0x11");
}

// The station refuses the read with RES:NG alone: the page fails it with the reason, no bytes
// read as data, and the link goes on without sending the mail again: the next read is answered.
// A read the station leaves unanswered fails when the page's wait ends.
TEST_F(IolinkIsduEndToEnd, ARefusedReadAndAnUnansweredOneFailWithNoBytesAndTheLinkGoesOn) {
    ksvsim::LiveSwitches switches(m_station.get(), nullptr);
    Choose(CIOLnkMstrISDU::kPortBox, 2);
    Start("16");
    ASSERT_EQ(ReadCells(3), "49 4F 2D");
    const size_t linesBefore = m_station->ReceivedLines().size();
    ASSERT_EQ(switches.Apply("refuse isdu 16"), "ok");
    const std::string refused = Start("16");
    EXPECT_EQ(Member(refused, "DATA"), "4953020010000000");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kResultStatic), "Failed");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kFailureReason), "The KS refused the request.");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kErrorCode), "(hidden)");
    EXPECT_EQ(ReadCells(3), "");
    EXPECT_FALSE(page.Timers().IsRunning(CIOLnkMstrISDU::kPollTimer));
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed.load(), 0);

    ASSERT_EQ(switches.Apply("refuse isdu off"), "ok");
    Start("16");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kResultStatic), "Succeeded");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kFailureReason), "(hidden)");
    EXPECT_EQ(ReadCells(3), "49 4F 2D");
    // Each read went out once.
    const std::vector<std::string> sent = m_station->ReceivedLines();
    EXPECT_EQ(std::count_if(sent.begin() + static_cast<std::ptrdiff_t>(linesBefore), sent.end(),
                            [](const std::string& line) { return Member(line, "CMD") == "E210"; }),
              2);

    ASSERT_EQ(switches.Apply("fault silence:E210:1"), "ok");
    QTest::mouseClick(Item(CIOLnkMstrISDU::kStartButton), Qt::LeftButton);
    ASSERT_TRUE(m_hub.SendNext());
    ASSERT_TRUE(m_station->WaitForReceived(sent.size() + 1, kGenerous));
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    EXPECT_TRUE(page.Timers().IsRunning(CIOLnkMstrISDU::kPollTimer));
    EXPECT_EQ(ReadCells(3), "");
    page.Timers().Fire(CIOLnkMstrISDU::kTimeoutTimer);
    EXPECT_EQ(Text(CIOLnkMstrISDU::kResultStatic), "Failed");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kFailureReason), "No answer came in time.");
    EXPECT_EQ(ReadCells(3), "");
}

// The station refuses the page's read and, before the page looks again, a read of another index
// asked in another window of the master: the page still finds its own refusal among them.
TEST_F(IolinkIsduEndToEnd, ARefusedReadFollowedByOtherRefusalsOfTheUnitFailsAsRefused) {
    ksvsim::LiveSwitches switches(m_station.get(), nullptr);
    CIOLnkMstrISDU other{nullptr};
    Show(other, kMasterWord);
    ASSERT_NO_FATAL_FAILURE(AskTwoRefusedReads(page, other, switches, [this] { return RunUntilQuiet(); }));
    std::vector<std::string> sent;
    for (const std::string& line : NewLines())
        if (Member(line, "CMD") == "E210") sent.push_back(line);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Member(sent[0], "DATA"), "4953020010000000");
    EXPECT_EQ(Member(sent[1], "DATA"), "4953020018000000");
    ASSERT_EQ(m_hub.GetReplyCounts(kMaster).mailRefusals, 2u);
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    EXPECT_FALSE(page.Timers().IsRunning(CIOLnkMstrISDU::kPollTimer));
    EXPECT_EQ(Text(CIOLnkMstrISDU::kResultStatic), "Failed");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kFailureReason), "The KS refused the request.");
    EXPECT_EQ(ReadCells(3), "");
    Hide(other);
}

// The station stays silent to the page's read: the page's wait ends first, and the link sends the
// mail again at its own time-out. The answer to that is the page's result.
TEST_F(IolinkIsduEndToEnd, AReadAnsweredOnlyAtTheLinksResendShowsItsBytes) {
    const size_t linesBefore = m_station->ReceivedLines().size();
    ASSERT_NO_FATAL_FAILURE(ReadIndex16AnsweredOnlyAtTheResend());
    EXPECT_EQ(m_station->ReceivedLines().size(), linesBefore + 2);
    page.Timers().Fire(CDlgTmpTab::kRefreshTimer);
    EXPECT_EQ(Text(CIOLnkMstrISDU::kResultStatic), "Succeeded");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kFailureReason), "(hidden)");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kErrorCode), "0x00");
    EXPECT_EQ(ReadCells(3), "49 4F 2D");
}

// The page gives up on its read; the answer to the link's resend comes, and before the page looks
// again, another ISDU window of the master reads another index (answered) and then the page's
// index (refused): the page shows its own answer, not the other window's refusal.
TEST_F(IolinkIsduEndToEnd, AnAnswerAtTheResendStaysThePagesResultThoughAnotherWindowsReadOfItsIndexIsRefused) {
    ksvsim::LiveSwitches switches(m_station.get(), nullptr);
    ASSERT_NO_FATAL_FAILURE(ReadIndex16AnsweredOnlyAtTheResend());

    CIOLnkMstrISDU other{nullptr};
    Show(other, kMasterWord);
    ChooseItemByClickAt(qobject_cast<CCloseUpComboBox*>(other.GetDlgItem(CIOLnkMstrISDU::kPortBox)), 2);
    other.Timers().Fire(CDlgTmpTab::kRefreshTimer);
    for (const char* index : {"24", "16"}) {
        if (std::string(index) == "16") {
            ASSERT_EQ(switches.Apply("refuse isdu 16"), "ok");
        }
        TypeInto(other.GetDlgItem(CIOLnkMstrISDU::kIndexEdit), index);
        QTest::mouseClick(other.GetDlgItem(CIOLnkMstrISDU::kStartButton), Qt::LeftButton);
        ASSERT_TRUE(RunUntilQuiet());
    }
    other.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    ASSERT_EQ(other.GetDlgItem(CIOLnkMstrISDU::kFailureReason)->property("text").toString(),
              "The KS refused the request.");

    page.Timers().Fire(CDlgTmpTab::kRefreshTimer);
    EXPECT_EQ(Text(CIOLnkMstrISDU::kResultStatic), "Succeeded");
    EXPECT_EQ(Text(CIOLnkMstrISDU::kFailureReason), "(hidden)");
    EXPECT_EQ(ReadCells(3), "49 4F 2D");
    Hide(other);
}

TEST_F(IolinkIsduEndToEnd, StartIsDisabledForAPortNotInIolinkModeOrWithASettingPending) {
    QWidget* start = Item(CIOLnkMstrISDU::kStartButton);
    Choose(CIOLnkMstrISDU::kPortBox, 0);
    EXPECT_FALSE(start->isEnabled());
    Choose(CIOLnkMstrISDU::kPortBox, 1);
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(Text(CIOLnkMstrISDU::kModeNotice),
              "Reflect setting waiting. (Restart KS to reflect the settings.)");
}

class IolinkErrorLogEndToEnd : public IolinkPageEndToEnd<CReadDeviceError> {
protected:
    std::string Read(int port, int answer = 6) {
        auto* box = qobject_cast<CCloseUpComboBox*>(page.GetDlgItem(CReadDeviceError::kPortBox));
        // Closing the box clears the lists, so it is opened only to change the port.
        if (box->currentIndex() != port) ChooseItemByClickAt(box, port);
        CMsgBoxAnswerer answerer;
        answerer.Answer(answer);
        m_hub.RequestSequence(kGroupCyclic);
        QTest::mouseClick(page.GetDlgItem(CReadDeviceError::kReadButton), Qt::LeftButton);
        EXPECT_TRUE(RunUntilQuiet());
        page.Timers().Fire(CReadDeviceError::kPollTimer);
        const std::vector<std::string> lines = NewLines();
        return lines.empty() ? std::string() : lines.front();
    }
    std::vector<std::string> Column0(COwnerDrw_List* list) {
        std::vector<std::string> cells;
        for (int row = 0; row < CReadDeviceError::kRows; ++row)
            cells.push_back(list->GetItemText(row, 0).trimmed().toStdString());
        return cells;
    }
    QString Result() {
        QWidget* result = page.GetDlgItem(CReadDeviceError::kResultStatic);
        return result->isVisible() ? result->property("text").toString() : "(hidden)";
    }
};

TEST_F(IolinkErrorLogEndToEnd, ThePortsLogFillsTheDiagnosisAndIsduLists) {
    const std::string line = Read(2);
    EXPECT_EQ(Member(line, "CMD"), "E210");
    EXPECT_EQ(Member(line, "DATA"), "5045020000000000");
    EXPECT_EQ(Member(line, "RES"), "ON");
    EXPECT_EQ(Column0(page.DiagnosisList()), (std::vector<std::string>{"0", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(page.DiagnosisList()->GetItemText(2, 1), "0x53");
    EXPECT_EQ(page.DiagnosisList()->GetItemText(2, 2), "0x8C10");
    EXPECT_EQ(Column0(page.IsduList()), (std::vector<std::string>{"1", "7", "", "", "", ""}));
    EXPECT_EQ(page.IsduList()->GetItemText(1, 3), "0x23");
}

// The station refuses the port's log read (a mail that asked for a reply mail) with RES:NG alone:
// the mail is not sent again, the link goes on and the next read fills the lists.
TEST_F(IolinkErrorLogEndToEnd, ALogReadTheStationRefusesLeavesTheLinkGoingOn) {
    ksvsim::LiveSwitches switches(m_station.get(), nullptr);
    ASSERT_EQ(switches.Apply("fault resng:E210:1"), "ok");
    EXPECT_EQ(Member(Read(2), "DATA"), "5045020000000000");
    EXPECT_TRUE(NewLines().empty()) << "the refused mail was sent again";
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed.load(), 0);
    EXPECT_EQ(m_hub.GetReplyCounts(kMaster).mailRefusals, 1u);
    Read(2);
    EXPECT_EQ(Column0(page.DiagnosisList()), (std::vector<std::string>{"0", "2", "3", "4", "5", "6"}));
}

TEST_F(IolinkErrorLogEndToEnd, AnotherModeAnEmptyLogAndNo) {
    Read(3);
    EXPECT_EQ(Result(), "Failed.IO-Link mode does not operate.");
    Read(4);
    EXPECT_EQ(Result(), "No error");
    Read(2);
    EXPECT_EQ(Member(Read(2, 7), "CMD"), "1000");
    EXPECT_EQ(Column0(page.DiagnosisList())[0], "0");
}

}  // namespace

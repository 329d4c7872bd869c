/*
 * Drives the ISDU page against a simulated station over HTTP and checks what the page shows for
 * answered, refused, unanswered, unreadable and failed requests. A click on Start hands a request
 * to the hub, RunUntilQuiet carries it to the station and back, and firing the page's poll timer
 * by hand makes the page look for the outcome. Checks of the result therefore come after those
 * three steps, in that order. Faults are set on the station between requests, while the hub and
 * the page keep their state through a whole test.
 */
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <string>

#include "comm/serial/ComManager.h"
#include "comm/serial/UsbComMng.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/webapi/HttpComManager.h"
#include "data/CDataMgr.h"
#include "data/RequestGroup.h"
#include "platform/Clock.h"
#include "platform/CurlHttpTransport.h"
#include "RefusedReadsOfTwoWindows.h"
#include "sim/LiveSwitches.h"
#include "sim/WebStation.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserTyping.h"

namespace {

constexpr std::chrono::milliseconds kGenerous{10000};  // a bound against hanging, never a speed goal

// Runs as the initializer of m_station, before SetUp. A file that does not load is recorded as a
// test failure with the loader's error, and a default model is returned so that the fixture can
// still be built.
ksvsim::StationModel Master() {
    std::string error;
    auto model = ksvsim::StationModel::LoadFile(KSV_SIM_STATIONS_DIR "/iolink.json", error);
    EXPECT_TRUE(model) << error;
    return model.value_or(ksvsim::StationModel{});
}

// The hub over the web API of the simulated station on 127.0.0.1.
class IolinkIsduWebEndToEnd : public GuiTest {
protected:
    // The order matters: the station has to be started before its address is used, the hub needs
    // its com managers before Connect, and the page is shown only after the start-up requests have
    // been answered.
    void SetUp() override {
        GuiTest::SetUp();
        std::string error;
        ASSERT_TRUE(m_station.Start(error)) << error;
        // From here the platform clock stands at a fixed tick, so time-outs measured on it do not
        // depend on how long the test really takes.
        platform::Clock::SetFakeTick(1000);
        // The log manager is a single instance shared by the tests of a process, so a count left
        // by an earlier test is cleared here.
        LogManager::GetInstance().m_sendFailed = 0;
        m_hub.SetComManager(&m_switch, &m_usb, &m_http);
        m_switch.SetDataIF(&m_hub);
        ASSERT_TRUE(m_hub.Connect(m_station.Address(), ComMode::Http));
        // Each group is drained before the next is requested, so a later group starts with the
        // replies to the earlier ones already analyzed.
        for (RequestGroup group : {kGroupOnConnect, kGroupUnitsKnown, kGroupCyclic}) {
            m_hub.RequestSequence(group);
            ASSERT_TRUE(RunUntilQuiet()) << "group " << group;
        }
        // The page gets its hub and its unit before its window is created.
        page.SetDataIF(&m_hub);
        page.SetUnit(0xD3000C06, 1);
        page.CreateWindow();
        page.NotifyState(0, 2);
        // The size is given in dialog units and converted with the window's own font, so the
        // layout keeps its proportions whatever font the platform picks.
        const CDialogUnits units(page.Window()->font());
        page.Window()->resize(units.X(292), units.Y(252));
        page.Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.Window()));
    }
    // Takes things down from the page outwards: the window goes while the hub still exists, the
    // hub disconnects while the station still runs, and the real clock comes back for the tests
    // that follow.
    void TearDown() override {
        page.Window()->hide();
        page.DestroyWindow();
        m_hub.Disconnect();
        m_station.Stop();
        platform::Clock::UseSystemClock();
        GuiTest::TearDown();
    }
    // Pumps send, receive and analyze until nothing is queued, sent and awaiting its reply, or
    // received and unanalyzed. All three lists are checked because a request moves from one to the
    // next. The deadline uses steady_clock, as the platform clock is faked and would not run out;
    // false means the exchange did not settle within kGenerous.
    bool RunUntilQuiet() {
        const auto deadline = std::chrono::steady_clock::now() + kGenerous;
        while (m_http.SendQueue().GetCount() > 0 || m_http.SentList().GetCount() > 0 ||
               m_http.ReceivedList().GetCount() > 0) {
            m_hub.SendNext();
            m_hub.Receive();
            m_hub.AnalyzeReceived();
            if (std::chrono::steady_clock::now() > deadline) return false;
        }
        return true;
    }

    // Start clicked with the index typed, whichever the direction.
    void StartRequest(const QString& index) {
        // Nothing is pumped here, so a test can decide whether the request is answered, held or
        // failed before the page looks.
        TypeInto(page.GetDlgItem(CIOLnkMstrISDU::kIndexEdit), index);
        QTest::mouseClick(page.GetDlgItem(CIOLnkMstrISDU::kStartButton), Qt::LeftButton);
    }
    // A hidden item may still hold an old text, so it is reported as "(hidden)" instead of by its
    // text.
    QString Shown(int id) {
        QWidget* item = page.GetDlgItem(id);
        return item->isVisible() ? item->property("text").toString() : QStringLiteral("(hidden)");
    }
    // The first bytes of the read list as shown.
    QString ReadCells(int count) {
        QString cells;
        // Row 0 and column 0 are skipped and a row holds 16 bytes: byte 0 is at row 1, column 1,
        // and byte 16 at row 2, column 1. Empty cells add only spaces, which the trim removes, so
        // a cleared list gives "".
        for (int i = 0; i < count; ++i) cells += page.ReadList()->GetCellText(1 + i / 16, 1 + i % 16) + " ";
        return cells.trimmed();
    }
    // The poll timer runs as long as the page waits for an outcome, so false means the request has
    // ended.
    bool Polling() { return page.Timers().IsRunning(CIOLnkMstrISDU::kPollTimer); }

    // Members are built in this order and destroyed in reverse: m_transport exists before m_http
    // is built from it, and the page goes before the hub whose address it was given.
    ksvsim::WebStation m_station{Master()};
    platform::CurlHttpTransport m_transport;
    HttpComManager m_http{m_transport};
    UsbComMng m_usb;
    ComManager m_switch;
    CDataMgr m_hub;
    CIOLnkMstrISDU page{nullptr};
};

TEST_F(IolinkIsduWebEndToEnd, AReadOfIndex16ShowsTheVendorName) {
    ChooseItemByClickAt(qobject_cast<CCloseUpComboBox*>(page.GetDlgItem(CIOLnkMstrISDU::kPortBox)), 2);
    page.Timers().Fire(200);
    TypeInto(page.GetDlgItem(CIOLnkMstrISDU::kIndexEdit), QStringLiteral("16"));
    QTest::mouseClick(page.GetDlgItem(CIOLnkMstrISDU::kStartButton), Qt::LeftButton);
    ASSERT_TRUE(RunUntilQuiet());
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    EXPECT_EQ(page.GetDlgItem(CIOLnkMstrISDU::kResultStatic)->property("text").toString(), "Succeeded");
    QString characters;
    // The format is changed after the read with no further request, so the list has to redraw the
    // bytes it already has.
    ChooseItemByClick(qobject_cast<CCloseUpComboBox*>(page.GetDlgItem(CIOLnkMstrISDU::kFormatBox)),
                      QStringLiteral("ASCII"));
    // The name has 17 characters: 16 fill the first row and the last, "y", is in the first cell of
    // the second, so the row break is covered too.
    for (int i = 0; i < 17; ++i) characters += page.ReadList()->GetCellText(1 + i / 16, 1 + i % 16);
    EXPECT_EQ(characters, "IO-Link Community");
}

// The station refuses the read with an HTTP error: the page fails it with the reason and no bytes
// read as data, and the next read is answered. A read the station holds unanswered fails when the
// page's wait ends.
TEST_F(IolinkIsduWebEndToEnd, ARefusedReadAndAnUnansweredOneFailWithNoBytes) {
    ksvsim::LiveSwitches switches(nullptr, &m_station);
    ChooseItemByClickAt(qobject_cast<CCloseUpComboBox*>(page.GetDlgItem(CIOLnkMstrISDU::kPortBox)), 2);
    page.Timers().Fire(200);
    StartRequest(QStringLiteral("16"));
    ASSERT_TRUE(RunUntilQuiet());
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    // The list must hold bytes before the refusals; otherwise the empty cells expected below would
    // prove nothing.
    ASSERT_EQ(ReadCells(3), "49 4F 2D");
    // One refusal is tied to index 16, the other to the command as a whole; the page has to tell
    // both in the same way.
    for (const char* refusal : {"refuse isdu 16", "fail E210 http400"}) {
        SCOPED_TRACE(refusal);
        ASSERT_EQ(switches.Apply(refusal), "ok");
        StartRequest(QStringLiteral("16"));
        ASSERT_TRUE(RunUntilQuiet());
        page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
        EXPECT_FALSE(Polling());
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), "Failed");
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kFailureReason), "The KS refused the request.");
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kErrorCode), "(hidden)");
        EXPECT_EQ(ReadCells(3), "");
        ASSERT_EQ(switches.Apply("clear"), "ok");
        // The same read again, with the fault cleared, shows that a refusal leaves neither the
        // link nor the page stuck.
        StartRequest(QStringLiteral("16"));
        ASSERT_TRUE(RunUntilQuiet());
        page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), "Succeeded");
        EXPECT_EQ(ReadCells(3), "49 4F 2D");
    }

    ASSERT_EQ(switches.Apply("fail E210 silent"), "ok");
    StartRequest(QStringLiteral("16"));
    // The exchange ends when the transport gives the held request up.
    m_hub.SendNext();
    m_hub.Receive();
    m_hub.AnalyzeReceived();
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    // The transport's giving up is not an answer to the page: a poll leaves it waiting, and only
    // its own time-out ends the read.
    EXPECT_TRUE(Polling());
    page.Timers().Fire(CIOLnkMstrISDU::kTimeoutTimer);
    EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), "Failed");
    EXPECT_EQ(Shown(CIOLnkMstrISDU::kFailureReason), "No answer came in time.");
    EXPECT_EQ(ReadCells(3), "");
    ASSERT_EQ(switches.Apply("fail E210 off"), "ok");
}

// The station's replies to the page's requests cannot be read (their JSON cut): a read fails for
// that reason; a write may have been made, and is told so, as the station did make it.
TEST_F(IolinkIsduWebEndToEnd, ARequestWhoseReplyCannotBeReadIsToldSoAndAWriteAsMaybeWritten) {
    ksvsim::LiveSwitches switches(nullptr, &m_station);
    ChooseItemByClickAt(qobject_cast<CCloseUpComboBox*>(page.GetDlgItem(CIOLnkMstrISDU::kPortBox)), 2);
    page.Timers().Fire(200);
    ASSERT_EQ(switches.Apply("fail E210 malformed"), "ok");
    StartRequest(QStringLiteral("16"));
    ASSERT_TRUE(RunUntilQuiet());
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    EXPECT_FALSE(Polling());
    EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), "Failed");
    EXPECT_EQ(Shown(CIOLnkMstrISDU::kFailureReason), "The KS's reply could not be read.");
    EXPECT_EQ(ReadCells(3), "");

    QTest::mouseClick(page.GetDlgItem(CIOLnkMstrISDU::kWriteRadio), Qt::LeftButton);
    TypeInto(page.GetDlgItem(CIOLnkMstrISDU::kSizeEdit), QStringLiteral("4"));
    CListBinary* list = page.WriteList();
    // The click puts the cursor in the first byte cell; the eight digits typed next then fill four
    // bytes, matching the size of 4.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(1, 1).center());
    QTest::keyClicks(list, "0A0B0C0D");
    StartRequest(QStringLiteral("68"));
    ASSERT_TRUE(RunUntilQuiet());
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    EXPECT_FALSE(Polling());
    EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), "Unconfirmed");
    EXPECT_EQ(Shown(CIOLnkMstrISDU::kFailureReason),
              "The KS's reply could not be read: the data may not have been written. Check it once connected.");
    // The typed 0A 0B 0C 0D are held by the station as 10, 11, 12, 13: the write was carried out
    // although its reply was unreadable, which is why the page must not call it failed.
    EXPECT_EQ(m_station.ModelSnapshot().Units()[1].ports[2].isdu[3].bytes, (ksvsim::Bytes{10, 11, 12, 13}));
    ASSERT_EQ(switches.Apply("fail E210 off"), "ok");
}

// The station fails on the page's request: an HTTP 500, or a bare status (HTTP 200) where the
// reply mail should be. The request ends at once as the station's error, never as a refusal; a
// write may have been made, and is told so. The next request is answered as usual.
TEST_F(IolinkIsduWebEndToEnd, ARequestTheStationFailsOnEndsAsItsErrorAndAWriteAsMaybeWritten) {
    ChooseItemByClickAt(qobject_cast<CCloseUpComboBox*>(page.GetDlgItem(CIOLnkMstrISDU::kPortBox)), 2);
    page.Timers().Fire(200);
    // The reads come first because the loop switches the page to Write and never back.
    const struct {
        bool write;
        int status;
    } cases[] = {{false, 500}, {false, 200}, {true, 500}, {true, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.write ? "write" : "read") << ", HTTP " << c.status);
        // Entered only for the first write case: after it the write list stays visible, and the
        // second write sends the same size and bytes.
        if (c.write && !page.WriteList()->isVisible()) {
            QTest::mouseClick(page.GetDlgItem(CIOLnkMstrISDU::kWriteRadio), Qt::LeftButton);
            TypeInto(page.GetDlgItem(CIOLnkMstrISDU::kSizeEdit), QStringLiteral("4"));
            CListBinary* list = page.WriteList();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(1, 1).center());
            QTest::keyClicks(list, "0A0B0C0D");
        }
        // The fault is used up by one request; nothing removes it, yet the repeat at the end of
        // the loop has to succeed.
        m_station.AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::ErrorStatus, 0xE210, c.status));
        StartRequest(QString::fromLatin1(c.write ? "68" : "16"));
        ASSERT_TRUE(RunUntilQuiet());
        page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
        EXPECT_FALSE(Polling()) << "the request still waits";
        // A failed read changed nothing and is plainly "Failed"; a write may have taken effect
        // before the error, so it is "Unconfirmed".
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), c.write ? "Unconfirmed" : "Failed");
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kFailureReason),
                  c.write ? "The KS had an error with the request: the data may not have been written. Check it."
                          : "The KS had an error with the request.");
        StartRequest(QString::fromLatin1(c.write ? "68" : "16"));
        ASSERT_TRUE(RunUntilQuiet());
        page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
        EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), "Succeeded");
    }
}

// The station refuses the page's read and, before the page looks again, a read of another index
// asked in another window of the master: the page still finds its own refusal among them.
TEST_F(IolinkIsduWebEndToEnd, ARefusedReadFollowedByOtherRefusalsOfTheUnitFailsAsRefused) {
    // The second window shares the hub and the unit with the page, so the refusals of both are
    // counted against the same unit.
    ksvsim::LiveSwitches switches(nullptr, &m_station);
    CIOLnkMstrISDU other{nullptr};
    other.SetDataIF(&m_hub);
    other.SetUnit(0xD3000C06, 1);
    other.CreateWindow();
    other.NotifyState(0, 2);
    other.Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.Window()));
    // A fatal assertion inside the helper would only leave the helper; the wrapper ends this test
    // as well.
    ASSERT_NO_FATAL_FAILURE(AskTwoRefusedReads(page, other, switches, [this] { return RunUntilQuiet(); }));
    // Both refusals have to be in before the page's first look, or the page would not need to pick
    // out its own.
    ASSERT_EQ(m_hub.GetReplyCounts(1).mailRefusals, 2u);
    page.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    EXPECT_FALSE(Polling());
    EXPECT_EQ(Shown(CIOLnkMstrISDU::kResultStatic), "Failed");
    EXPECT_EQ(Shown(CIOLnkMstrISDU::kFailureReason), "The KS refused the request.");
    EXPECT_EQ(ReadCells(3), "");
    // TearDown handles only the fixture's page, so this window is closed here, while the hub is
    // still connected.
    other.Window()->hide();
    other.DestroyWindow();
}

}  // namespace

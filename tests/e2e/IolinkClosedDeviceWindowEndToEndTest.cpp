#include <QCoreApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <string>
#include <vector>

#include "ParameterPageOverStation.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserClose.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"

namespace {

// The start of an ISDU read mail of port 0 in hexadecimal: "IS", the port without the write bit.
const std::string kPort0Read = "495300";
const QString kSending = QStringLiteral("Sending");
const QString kNotConfirmed = QString(QChar(0xFF1F));
const QString kFeature3 = QStringLiteral("Feature 3");
// The second of three subindexes of index 66; the station holds -500 (-5.00) in it.
const QString kElement2 = QStringLiteral("Array Param (Integer)[2]");

// The device window of the Parameter page, closed by its close box and opened again.
class ClosedDeviceWindowEndToEnd : public ParameterPageOverStation {
protected:
    void CloseWithTheCloseBox() {
        CloseAsWindowSystem(device().Window());
        ASSERT_FALSE(device().Window()->isVisible());
    }
    void OpenAgain() {
        device().ShowOnTop();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(device().Window()));
        menu().UpdateView();
    }
    // The ISDU reads of port 0 the station received since the page was read whole.
    int ReadsReceived() { return RequestsHolding(kPort0Read); }
};

// "Feature 3" is set and the window closed before the device answers. Opened again, an element
// of "Array Param (Bool)" is set: its write goes ahead of the one still waiting, and its refusal
// is told while "Feature 3" waits, not confirmed. Its answer, late, still ends it.
TEST_P(ClosedDeviceWindowEndToEnd, AWriteUnansweredAtTheCloseHoldsBackNoRefusalAfterwards) {
    CMsgBoxAnswerer boxes;
    boxes.Answer(1);
    Choose(kFeature3, QStringLiteral("Enabled"));
    ASSERT_EQ(Cell(kFeature3, kStatus), kSending);
    CloseWithTheCloseBox();
    OpenAgain();
    EXPECT_EQ(Cell(kFeature3, kStatus), kNotConfirmed);
    Choose(QStringLiteral("Array Param (Bool)[2]"), QStringLiteral("Enabled"));
    // The element's write and its read-back are carried; "Feature 3"'s write and read-back wait.
    ASSERT_TRUE(RunUntilQueued(2));
    menu().Timers().Fire(CIoddDeviceList::kFastTimer);
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitUntil([&] { return boxes.Seen().size() == 1u; })) << "the refusal was not told";
    EXPECT_TRUE(boxes.Seen()[0].text.contains(QStringLiteral("Array Param (Bool)"))) << boxes.Seen()[0].text.toStdString();
    EXPECT_EQ(Cell(kFeature3, kStatus), kNotConfirmed);

    Answer();
    EXPECT_EQ(Cell(kFeature3, kStatus), QStringLiteral("OK"));
    EXPECT_EQ(Cell(kFeature3, kCurrent), QStringLiteral("Enabled"));
}

// "Read all" queues a read per row; one is carried, then the window closes: the station receives no
// other, and opened again the page shows none of them as sending.
TEST_P(ClosedDeviceWindowEndToEnd, TheReadsQueuedByReadAllAreNotSentAfterTheClose) {
    UserClick(menu().GetDlgItem(CIoddDeviceList::kReadAllButton));
    const size_t queued = m_road == ComMode::Usb ? m_usb.GetReservedCount() : m_webHttp.SendQueue().GetCount();
    ASSERT_GT(queued, 2u);
    ASSERT_TRUE(RunUntilQueued(queued - 1));
    ASSERT_EQ(ReadsReceived(), 1);
    CloseWithTheCloseBox();
    ASSERT_TRUE(RunUntilQuiet());
    EXPECT_EQ(ReadsReceived(), 1);
    OpenAgain();
    EXPECT_FALSE(Column(kStatus).contains(kSending)) << Column(kStatus).join(u'|').toStdString();
}

// The same reads taken back at the close, then a Device scan answered Yes on the registration page,
// which builds the window's pages anew: opened again, the rows whose reads were taken back are not
// confirmed, and none shows as sending once the station has answered everything asked of it.
TEST_P(ClosedDeviceWindowEndToEnd, NoRowIsSendingWhenTheWindowOpensAgainAfterADeviceScan) {
    UserClick(menu().GetDlgItem(CIoddDeviceList::kReadAllButton));
    const size_t queued = m_road == ComMode::Usb ? m_usb.GetReservedCount() : m_webHttp.SendQueue().GetCount();
    ASSERT_GT(queued, 2u);
    ASSERT_TRUE(RunUntilQueued(queued - 1));
    ASSERT_TRUE(Column(kStatus).contains(kSending));
    CloseWithTheCloseBox();
    page.Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.Window()));
    Scan();
    page.Window()->hide();
    OpenAgain();
    QTabBar& tabs = *device().TabCtrl()->TabBar();
    UserClickAt(&tabs, tabs.tabRect(2 + kParameterRole).center());
    ASSERT_TRUE(menu().Window()->isVisible());
    Answer();
    EXPECT_FALSE(Column(kStatus).contains(kSending)) << Column(kStatus).join(u'|').toStdString();
    EXPECT_TRUE(Column(kStatus).contains(kNotConfirmed)) << Column(kStatus).join(u'|').toStdString();
}

// "Read all" waits in the queue (the station is slow) while another element of the same index is
// set: its read-back belongs to the write, not to the window's reads. Closed, the window takes back
// only its reads: opened again, the row ends OK and shows the value the station holds.
TEST_P(ClosedDeviceWindowEndToEnd, AWriteMadeWhileItsIndexIsReadIsReadBackAfterTheClose) {
    UserClick(menu().GetDlgItem(CIoddDeviceList::kReadAllButton));
    ASSERT_EQ(Cell(QStringLiteral("Array Param (Integer)[1]"), kStatus), kSending);
    ClickSetValue(kElement2);
    ASSERT_TRUE(menu().ValueCombo()->isVisible());
    ChooseItemByClick(menu().ValueCombo(), kOtherValue);
    ASSERT_TRUE(menu().ValueEdit()->isVisible());
    TypeInto(menu().ValueEdit(), QStringLiteral("1.23"));
    CommitWithEnter(menu().ValueEdit());
    CloseWithTheCloseBox();
    ASSERT_TRUE(RunUntilQuiet());
    EXPECT_EQ(RequestsHolding("4953800042020200007B"), 1);
    OpenAgain();
    Answer();
    EXPECT_EQ(Cell(kElement2, kStatus), QStringLiteral("OK"));
    EXPECT_EQ(Cell(kElement2, kCurrent), QStringLiteral("1.23"));
}

// The ISDU page reads port 0 before the device window's "Read all", which closes before the
// station answers anything: the page's read is the page's, whether it waits as its own entry (an
// index the window reads under other subindexes) or serves the window's identical read too.
// The station gets it once, and the page shows its bytes.
TEST_P(ClosedDeviceWindowEndToEnd, TheIsduPagesReadOfTheSamePortAndIndexLeavesAfterTheClose) {
    const struct {
        const char* name;
        QString index;
        std::string mail;
        QString bytes;
    } cases[] = {
        {"its own entry", QStringLiteral("66"), "4953000042000000", QStringLiteral("01 F4 FE 0C 00 00")},
        {"merged with the window's", QStringLiteral("64"), "4953000040000000", QStringLiteral("00 00 00 00")},
    };
    ShowIsduPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_seenRequests = Requests().size();
        StartIsduPageRead(c.index);
        UserClick(menu().GetDlgItem(CIoddDeviceList::kReadAllButton));
        CloseWithTheCloseBox();
        ASSERT_TRUE(RunUntilQuiet());
        m_isdu.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
        EXPECT_EQ(RequestsHolding(c.mail), 1);
        EXPECT_EQ(IsduPageResult(), QStringLiteral("Succeeded"));
        EXPECT_EQ(IsduPageBytes(static_cast<int>(c.bytes.count(u' ')) + 1), c.bytes);
        OpenAgain();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ClosedDeviceWindowEndToEnd, testing::Values(ComMode::Usb, ComMode::Http),
                         [](const testing::TestParamInfo<ComMode>& info) {
                             return std::string(info.param == ComMode::Usb ? "Usb" : "Web");
                         });

}  // namespace

#include <QCoreApplication>
#include <QTabBar>
#include <QTest>
#include <string>
#include <vector>

#include "DeviceWindowOverStation.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserClose.h"
#include "ui/kit/WaitUntil.h"

namespace {

// The start of an ISDU read mail of port 0 in hexadecimal: "IS", the port without the write bit.
const std::string kPort0Read = "495300";
const QString kSending = QStringLiteral("Sending");
const QString kNotConfirmed = QString(QChar(0xFF1F));
const QString kFeature3 = QStringLiteral("Feature 3");


// Example 10's Parameter page over either road, read whole: "Feature 1" to "Feature 4" are the
// bits of a record (index 65); the station holds the four elements of "Array Param (Bool)"
// (index 64) as four bytes, so that a write of them, packed in one byte, is refused by the device.
class ClosedDeviceWindowEndToEnd : public DeviceWindowOverStation, public testing::WithParamInterface<ComMode> {
protected:
    void SetUp() override {
        DeviceWindowOverStation::SetUp();
        m_road = GetParam();
        Open(CommunityExample(kExample10), "iolink-records.json");
        OpenMenu(kParameterRole);
        ReadAll();
        m_seenRequests = Requests().size();
    }
    void CloseWithTheCloseBox() {
        CloseAsWindowSystem(device().Window());
        ASSERT_FALSE(device().Window()->isVisible());
    }
    void OpenAgain() {
        device().ShowOnTop();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(device().Window()));
        menu().UpdateView();
    }
    // The requests the station received, by its own record: the lines over USB, the bodies over
    // the web.
    std::vector<std::string> Requests() {
        std::vector<std::string> requests;
        if (m_road == ComMode::Usb) return m_station->ReceivedLines();
        for (const ksvsim::WebStation::Exchange& exchange : m_webStation->Exchanges()) requests.push_back(exchange.body);
        return requests;
    }
    // The ISDU reads of port 0 the station received since the page was read whole.
    int ReadsReceived() {
        int reads = 0;
        const std::vector<std::string> requests = Requests();
        for (size_t at = m_seenRequests; at < requests.size(); ++at)
            reads += requests[at].find(kPort0Read) != std::string::npos ? 1 : 0;
        return reads;
    }

    size_t m_seenRequests = 0;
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

INSTANTIATE_TEST_SUITE_P(Roads, ClosedDeviceWindowEndToEnd, testing::Values(ComMode::Usb, ComMode::Http),
                         [](const testing::TestParamInfo<ComMode>& info) {
                             return std::string(info.param == ComMode::Usb ? "Usb" : "Web");
                         });

}  // namespace

#include <QApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "AnsweredDeviceWindow.h"
#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserClose.h"

namespace {

constexpr int kCommonTab = 0;
constexpr int kParameterTab = 3;
constexpr int kParameterRole = 1;
constexpr int kStatus = 4;
const QString kNoAnswer = QStringLiteral(
    "No answer came in time from the IO-Link device or the KS. The values marked \"Error\" were not read "
    "or written.");

// "Read all" on the parameter page, and the device never answers: each read has its time in turn.
class UnansweredReadTest : public AnsweredDeviceWindow {
protected:
    void SetUp() override {
        AnsweredDeviceWindow::SetUp();
        Open(Example10());
        ClickTab(kParameterTab);
        ReadAll(kParameterRole, {});
        readsSent = station->hub.Mails().size();
        ASSERT_GT(SendingRows(), 0) << "no read went out";
    }
    CIoddDeviceList& Page() { return window->MenuPage(kParameterRole); }
    QStringList Statuses() {
        IoddDeviceCnfListClass& list = *Page().List();
        QStringList statuses;
        for (int row = 0; row < list.GetItemCount(); ++row) statuses << list.GetCellText(row, kStatus);
        return statuses;
    }
    int SendingRows() { return static_cast<int>(Statuses().count(QStringLiteral("Sending"))); }
    // The head of the page's requests has had its time.
    void TimeRunsOut() {
        Page().Timers().Fire(CIoddDeviceList::kFastEndTimer);
        QApplication::processEvents();
    }
    std::vector<QString> Seen(const CMsgBoxAnswerer& boxes) {
        std::vector<QString> seen;
        for (const SeenMsgBox& box : boxes.Seen()) seen.push_back(box.text);
        return seen;
    }
    size_t readsSent = 0;
};

// Neither the device nor the station refused anything: the reads are told as unanswered, once for
// the burst, and never as the station's refusal.
TEST_F(UnansweredReadTest, ReadsLeftUnansweredAreToldAsUnanswered) {
    CMsgBoxAnswerer boxes;
    boxes.Answer(1);
    const int reads = SendingRows();
    for (int turn = 0; turn < reads && SendingRows() > 0; ++turn) TimeRunsOut();
    EXPECT_EQ(SendingRows(), 0);
    EXPECT_TRUE(Statuses().contains(QStringLiteral("Error")));
    EXPECT_EQ(Seen(boxes), std::vector<QString>{kNoAnswer});
    EXPECT_EQ(station->hub.Mails().size(), readsSent) << "a read was asked again though nothing went ahead of it";
}

// A Device scan puts its mail and the master's settings read ahead of the page's reads: the read
// whose time ran out behind them is asked again, not failed. Asked again, it has one more time.
TEST_F(UnansweredReadTest, AReadOverdueBehindAScanIsAskedAgainOnce) {
    CMsgBoxAnswerer boxes;
    boxes.Answer(1);
    const int reads = SendingRows();
    ASSERT_TRUE(station->hub.AnswerScan(IolinkStation::kUnit));
    TimeRunsOut();
    ASSERT_EQ(station->hub.Mails().size(), readsSent + 1) << "the overdue read was not asked again";
    const std::string askedAgain = station->hub.Mails().back();
    const std::vector<std::string> first(station->hub.Mails().begin(), station->hub.Mails().begin() + readsSent);
    EXPECT_NE(std::find(first.begin(), first.end(), askedAgain), first.end()) << askedAgain;
    EXPECT_EQ(SendingRows(), reads);
    EXPECT_FALSE(Statuses().contains(QStringLiteral("Error")));
    EXPECT_TRUE(Seen(boxes).empty());

    TimeRunsOut();
    EXPECT_EQ(station->hub.Mails().size(), readsSent + 1) << "asked a third time";
    EXPECT_LT(SendingRows(), reads);
    EXPECT_TRUE(Statuses().contains(QStringLiteral("Error")));
    EXPECT_EQ(Seen(boxes), std::vector<QString>{kNoAnswer});
}

// The user goes to another page while the reads wait: they are still timed, and one overdue
// behind a scan is asked again. Then the user closes the device window with its close box, which
// only hides it: nothing it asked is timed any more, told as unanswered over no window, or asked
// again.
TEST_F(UnansweredReadTest, AClosedDeviceWindowStopsTimingItsReadsAnotherPageDoesNot) {
    CMsgBoxAnswerer boxes;
    const int reads = SendingRows();
    ClickTab(kCommonTab);
    ASSERT_TRUE(station->hub.AnswerScan(IolinkStation::kUnit));
    TimeRunsOut();
    ASSERT_EQ(station->hub.Mails().size(), readsSent + 1) << "another page chosen stopped the timing";

    CloseAsWindowSystem(window->Window());
    ASSERT_FALSE(window->Window()->isVisible());
    ASSERT_TRUE(station->hub.AnswerScan(IolinkStation::kUnit));
    for (int turn = 0; turn <= reads; ++turn) TimeRunsOut();
    QApplication::processEvents();
    EXPECT_EQ(station->hub.Mails().size(), readsSent + 1) << "asked again after the window closed";
    EXPECT_FALSE(Statuses().contains(QStringLiteral("Error")));
    EXPECT_TRUE(Seen(boxes).empty());
}

}  // namespace

#include <QString>
#include <string>

#include "ParameterPageOverStation.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/iolink/menu/CIoddDeviceList.h"
#include "ui/kit/UserClick.h"

namespace {

// Index 66 of port 0 as the ISDU page reads it whole: the three elements of "Array Param (Integer)".
const QString kIndex66 = QStringLiteral("66");
const QString kIndex66Bytes = QStringLiteral("01 F4 FE 0C 00 00");

// The master's ISDU page beside the device window of port 0, whose "Read all" reads the same
// master's device, index 66 among others.
class IsduPageBesideDeviceWindow : public ParameterPageOverStation {
protected:
    void SetUp() override {
        ParameterPageOverStation::SetUp();
        ShowIsduPage();
    }
    void ReadAllInTheDeviceWindow() { UserClick(menu().GetDlgItem(CIoddDeviceList::kReadAllButton)); }
    QString FailureReason() {
        QWidget* reason = m_isdu.GetDlgItem(CIOLnkMstrISDU::kFailureReason);
        return reason->isVisible() ? reason->property("text").toString() : QStringLiteral("(hidden)");
    }
};

// The page's read leaves first; the window's reads are answered after it, before the page looks:
// the page shows the answer to its own read, not the master's last one.
TEST_P(IsduPageBesideDeviceWindow, ThePagesReadAnsweredBeforeTheWindowsReadAllShowsItsOwnBytes) {
    ReadAllInTheDeviceWindow();
    StartIsduPageRead(kIndex66);
    ASSERT_TRUE(RunUntilQuiet());
    m_isdu.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    EXPECT_EQ(IsduPageResult(), QStringLiteral("Succeeded"));
    EXPECT_EQ(FailureReason(), QStringLiteral("(hidden)"));
    EXPECT_EQ(IsduPageBytes(6), kIndex66Bytes);
}

// "Read all" clicked after the page's Start queues the window's reads ahead of the page's read, as
// on a slow station they wait: the page's wait for its answer has not begun, so its give-up does
// not come, and the answer, when it comes, is the page's result.
TEST_P(IsduPageBesideDeviceWindow, ThePagesWaitBeginsOnlyWhenItsReadLeavesTheQueue) {
    StartIsduPageRead(kIndex66);
    ReadAllInTheDeviceWindow();
    for (int id : {CIOLnkMstrISDU::kPollTimer, CIOLnkMstrISDU::kTimeoutTimer}) m_isdu.Timers().Fire(id);
    EXPECT_EQ(FailureReason(), QStringLiteral("(hidden)"));
    EXPECT_TRUE(m_isdu.Timers().IsRunning(CIOLnkMstrISDU::kTimeoutTimer));
    EXPECT_EQ(RequestsHolding("4953000042000000"), 0) << "the page's read left before the window's";

    ASSERT_TRUE(RunUntilQuiet());
    m_isdu.Timers().Fire(CIOLnkMstrISDU::kPollTimer);
    EXPECT_EQ(IsduPageResult(), QStringLiteral("Succeeded"));
    EXPECT_EQ(FailureReason(), QStringLiteral("(hidden)"));
    EXPECT_EQ(IsduPageBytes(6), kIndex66Bytes);
}

INSTANTIATE_TEST_SUITE_P(Roads, IsduPageBesideDeviceWindow, testing::Values(ComMode::Usb, ComMode::Http),
                         [](const testing::TestParamInfo<ComMode>& info) {
                             return std::string(info.param == ComMode::Usb ? "Usb" : "Web");
                         });

}  // namespace

/*
 * Drives the program's ISDU page against a simulated IO-Link master and checks each exchange in
 * three places: on the page, in the station's model and in the lines the station received. One
 * script carries the test through a read, a write, a read-back and a read that must fail, each
 * step waiting for the result of the request before it. The received lines are examined only after
 * the run has ended.
 */
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "ShellStationTest.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/iolink/isdu/CIOLnkMstrISDU.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"

namespace {

// Picks the unit both in the program's sub-windows and in the station model's Units().
constexpr int kMaster = 1;

// The first line of the station's received lines that carries the mail text.
std::string LineWithMail(const ksvsim::SerialStation& station, const std::string& mail) {
    // The closing comma makes the whole mail match, so a longer mail that merely starts with the
    // same digits is passed over.
    for (const std::string& line : station.ReceivedLines())
        if (line.find("DATA:" + mail + ",") != std::string::npos) return line;
    // With no match the empty string makes the caller's find() checks fail.
    return std::string();
}

// The program, started in-process, against the simulated IO-Link master over a pseudo-terminal.
class IolinkShellEndToEnd : public ShellStationTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        StartStation("iolink.json");
    }
};

TEST_F(IolinkShellEndToEnd, TheMastersIsduPageReadsAndWritesTheDeviceOnPort2) {
    CShellRun& run = *m_run;
    // Stays null until the "started up" step sets it, so the lambdas below that use it may run
    // only after that.
    CIOLnkMstrISDU* page = nullptr;
    const auto item = [&](int id) { return page->GetDlgItem(id); };
    // A hidden label counts as no result, whatever text it still holds.
    const auto result = [&] {
        QWidget* label = item(CIOLnkMstrISDU::kResultStatic);
        return label->isVisible() ? label->property("text").toString() : QString();
    };
    // A step's own clicks and keys wait for their events, and the script looks at the next step
    // meanwhile: a step's result counts once the request before it has been started.
    int started = 0;
    const auto start = [&](const QString& index) {
        TypeInto(item(CIOLnkMstrISDU::kIndexEdit), index);
        UserClick(item(CIOLnkMstrISDU::kStartButton));
        ++started;
    };
    // The count is compared first: while nothing has been started, result() is not called and the
    // null page is not touched.
    const auto shown = [&](int request) { return started == request && !result().isEmpty(); };
    // The page's format box: 0 HEX, 1 DEC, 2 ASCII, for both lists.
    const auto chooseFormat = [&](int row) {
        ChooseItemByClickAt(qobject_cast<QComboBox*>(item(CIOLnkMstrISDU::kFormatBox)), row);
    };
    // Cells start at row 1, column 1, with 16 to a row: byte 15 is at (1, 16) and byte 16 at (2,
    // 1).
    const auto readCells = [&](int count) {
        QString cells;
        for (int i = 0; i < count; ++i) cells += page->ReadList()->GetCellText(1 + i / 16, 1 + i % 16);
        return cells;
    };
    // The steps only get registered here and run inside Run(), so the locals they capture by
    // reference are still alive.
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverUsb(); })
        .When(
            "started up", [&] { return run.StartedUp(); },
            [&] {
                CSubDlg& sub = run.Sub(kMaster);
                page = dynamic_cast<CIOLnkMstrISDU*>(sub.PageOfClass("CIOLnkMstrISDU"));
                ASSERT_NE(page, nullptr);
                run.Main().ShowSubWindow(kMaster);
                for (int index = 0; index < sub.PageCount(); ++index)
                    if (sub.Page(index) == page) sub.TabCtrl()->SetCurSel(index);
                ASSERT_TRUE(page->Window()->isVisible());
                // Row 2 is the port that appears as 02 in the mail and as ports[2] in the model.
                ChooseItemByClickAt(qobject_cast<QComboBox*>(item(CIOLnkMstrISDU::kPortBox)), 2);
                page->Timers().Fire(CDlgTmpTab::kRefreshTimer);
                start("16");
            })
        .When(
            "the read shown", [&] { return shown(1); },
            [&] {
                EXPECT_EQ(result(), "Succeeded");
                chooseFormat(2);
                // The text is 17 characters long, so its last one also checks the step to the
                // second row.
                EXPECT_EQ(readCells(17), "IO-Link Community");
                // Back to HEX before typing, as the digits below are meant as two per byte; the
                // later read-back relies on it too.
                chooseFormat(0);
                QTest::mouseClick(item(CIOLnkMstrISDU::kWriteRadio), Qt::LeftButton);
                TypeInto(item(CIOLnkMstrISDU::kSizeEdit), QStringLiteral("4"));
                CListBinary* list = page->WriteList();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(1, 1).center());
                QTest::keyClicks(list, "01020304");
                start("68");
            })
        .When(
            "the write shown", [&] { return shown(2); },
            [&] {
                EXPECT_EQ(result(), "Succeeded");
                // The 3 is a position in the port's list, not the ISDU index, which is 68 here.
                EXPECT_EQ(m_station->ModelSnapshot().Units()[1].ports[2].isdu[3].bytes,
                          (ksvsim::Bytes{1, 2, 3, 4}));
                QTest::mouseClick(item(CIOLnkMstrISDU::kReadRadio), Qt::LeftButton);
                start("68");
            })
        .When(
            "the written bytes read back", [&] { return shown(3); },
            [&] {
                EXPECT_EQ(readCells(4), "01020304");
                start("300");
            })
        .When(
            "an unknown index", [&] { return shown(4); },
            [&] {
                EXPECT_EQ(result(), "Failed");
                EXPECT_EQ(item(CIOLnkMstrISDU::kErrorCode)->property("text").toString(), "0x80");
                EXPECT_EQ(item(CIOLnkMstrISDU::kAdditionalCode)->property("text").toString(), "0x11");
                run.Sub(kMaster).Window()->hide();
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    // The typed index 16 travels as 0010 after port 02; the mail's 16 hex digits are 8 bytes,
    // hence LEN 0008.
    const std::string read = LineWithMail(*m_station, "4953020010000000");
    EXPECT_NE(read.find("CMD:E210,"), std::string::npos) << read;
    EXPECT_NE(read.find("LEN:0008"), std::string::npos) << read;
    EXPECT_NE(read.find("RES:ON"), std::string::npos) << read;
    EXPECT_NE(read.find("DATA2:06"), std::string::npos) << read;
    // Index 68 is 0044, and the port byte is 82 where the read had 02. The size 04 and the four
    // bytes follow; the 16 bytes in all give LEN 0010, in hex.
    const std::string write = LineWithMail(*m_station, "49538200440004000102030400000000");
    EXPECT_NE(write.find("LEN:0010"), std::string::npos) << write;
}

}  // namespace

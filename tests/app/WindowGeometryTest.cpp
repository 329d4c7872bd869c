/*
 * Drives the program's main window and unit sub-windows by mouse clicks, key presses and resizes,
 * and checks where their controls, drawn texts and list cells lie. The tests first connect and run
 * the start-up, since the pages under test need a station that has been read. Controls are
 * compared in the coordinates of their top-level window, so widgets with different parents can be
 * measured against one edge. A derived fixture swaps in another station for the tests on analog
 * channels.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <string>
#include <vector>

#include "app/MainWindowFixture.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/kit/CDrawnTexts.h"
#include "ui/kit/CUiScript.h"
#include "ui/kit/UserClick.h"
#include "ui/pages/CForceDlg.h"
#include "ui/pages/CForceList.h"
#include "ui/pages/CIOList.h"
#include "ui/pages/CTabIOMntr.h"
#include "ui/pages/CTabPosi.h"
#include "ui/texts/LoadStringById.h"
#include "ui/kit/WaitUntil.h"

namespace {

using Main = CUIModShowDlg;

// Units as ShowSubWindow and m_subs.At take them. The value 2 appears twice because the analog
// tests run on another station, where the same position holds a different unit.
constexpr int kDigitalOutput = 2;
constexpr int kAnalogInput4 = 1;
constexpr int kAnalogOutput4 = 2;
// Used both as the index of the tab to click and as the index given to PageObject, so the two
// orders must agree.
constexpr int kIoMonitorTab = 1;
// A text id: the sub-window's tab is found by its title, not by its position.
constexpr unsigned kForcedIoTitle = 272;

QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

// Where the control lies in its top-level window.
QRect InWindow(const QWidget& control) {
    // Leaves out the window's frame, so the result can be compared directly with window()->rect().
    return QRect(control.mapTo(control.window(), QPoint(0, 0)), control.size());
}

// Whether the whole control lies in the part of its window that shows.
bool FullyShown(const QWidget& control) {
    // isVisible() is also false when a parent is hidden, so a control on a tab page that is not
    // shown fails here wherever it lies.
    return control.isVisible() && control.window()->rect().contains(InWindow(control));
}

class WindowGeometry : public MainWindowFixture {
protected:
    // Clicks the tab with the title, as the user does.
    static void ClickTab(DisableSomeTabsCtrl& tabs, const QString& title) {
        QTabBar* bar = tabs.TabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == title) {
                // tabRect is in the bar's own coordinates, so the click must go to the bar and not
                // to the tab control around it.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                return;
            }
        ADD_FAILURE() << "no tab " << title.toStdString();
    }
    // The index must lie within the bar, because tabRect gives a null rectangle for any other.
    static void ClickTab(DisableSomeTabsCtrl& tabs, int index) {
        QTest::mouseClick(tabs.TabBar(), Qt::LeftButton, {}, tabs.TabBar()->tabRect(index).center());
    }
    // The unit's sub-window, opened at its opening size on its forced I/O page.
    CForceDlg& OpenForcedIoPage(int unit) {
        m_main->ShowSubWindow(unit);
        CSubDlg& sub = m_subs.At(unit);
        // The window has to be on screen before its tab is clicked.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sub.Window()));
        ClickTab(*sub.TabCtrl(), Text(kForcedIoTitle));
        // The cast shows that the click really led to the forced I/O page: a page of another class
        // gives null.
        auto* page = dynamic_cast<CForceDlg*>(sub.Page(sub.TabCtrl()->GetCurSel()));
        EXPECT_NE(page, nullptr);
        page->UpdateView();
        // repaint() paints at once instead of at a later turn of the event loop, so callers get a
        // list that is already drawn when they ask for its cell areas.
        page->EditList()->viewport()->repaint();
        return *page;
    }
    // Waits for the exact size, then lets pending layout events run so that the controls have
    // their new places when they are measured. A size below the window's minimum would be raised
    // by Qt and fail the wait.
    void Resize(QWidget& window, const QSize& size) {
        window.resize(size);
        ASSERT_TRUE(WaitUntil([&] { return window.size() == size; }));
        QApplication::processEvents();
    }
};

TEST_F(WindowGeometry, SubWindowAtItsOpeningSizeShowsTheForcedIoButtonsAndApplyWorksByAClick) {
    OpenConnected();
    RunStartUp(6);
    CForceDlg& page = OpenForcedIoPage(kDigitalOutput);
    // The opening height is also the smallest one allowed, so the buttons checked next have the
    // least height they will ever get.
    EXPECT_EQ(m_subs.At(kDigitalOutput).Window()->height(), CSubDlg::kMinHeight);
    for (int id : {CForceDlg::kForcedOnButton, CForceDlg::kForcedOffButton, CForceDlg::kUnitCancelButton,
                   CForceDlg::kAllUnitCancelButton, CForceDlg::kApplyButton})
        EXPECT_TRUE(FullyShown(*page.GetDlgItem(id))) << id;
    EXPECT_TRUE(FullyShown(*page.EditList()));

    const std::vector<ForceCellArea> cells = page.EditList()->GetCellAreas();
    ASSERT_FALSE(cells.empty());
    QTest::mouseClick(page.EditList()->viewport(), Qt::LeftButton, {}, cells.front().rect.center());
    // Cleared just before Apply, so that the count of 1 below covers only what this click sends.
    // The answer to the box is also set beforehand, since the box may open while the click is
    // still being handled.
    m_hub.ClearCalls();
    m_boxes.Answer(IDYES);
    UserClick(page.GetDlgItem(CForceDlg::kApplyButton));
    ASSERT_TRUE(WaitUntil([&] { return Count("ComSendData(5122") == 1u; }));
    EXPECT_EQ(m_boxes.Seen().size(), 1u);
}

TEST_F(WindowGeometry, MainWindowFromItsMinimumToLargeGrowsTheUnitStripAndTheLists) {
    OpenConnected();
    RunStartUp(6);
    QWidget& window = *m_main->Window();
    auto& posi = dynamic_cast<CTabPosi&>(*m_main->PageObject(0));
    Resize(window, QSize(Main::kMinWidth, Main::kMinHeight));
    EXPECT_EQ(window.size(), QSize(Main::kMinWidth, Main::kMinHeight)) << "the minimum holds";
    for (int id : {CTabPosi::kSettingsId, CTabPosi::kZoomInId, CTabPosi::kZoomOutId, CTabPosi::kInfoListId})
        EXPECT_TRUE(FullyShown(*posi.GetDlgItem(id))) << id;
    const int smallUnitHeight = posi.UnitHeight();
    const QSize smallInfoList = posi.GetDlgItem(CTabPosi::kInfoListId)->size();
    const QRect smallSettings = InWindow(*posi.GetDlgItem(CTabPosi::kSettingsId));

    Resize(window, QSize(1600, 1000));
    EXPECT_GT(posi.UnitHeight(), smallUnitHeight);
    EXPECT_GT(posi.GetDlgItem(CTabPosi::kInfoListId)->width(), smallInfoList.width());
    const QRect largeSettings = InWindow(*posi.GetDlgItem(CTabPosi::kSettingsId));
    // Compares the gap to the right edge at both sizes. If right() lay 11 short of the minimum
    // width, it would have to be 1589 at a width of 1600. QRect::right() is one less than left
    // plus width, but that offset is on both sides and cancels out.
    EXPECT_EQ(window.width() - largeSettings.right(), Main::kMinWidth - smallSettings.right())
        << "Settings keeps its place against the right edge";
    EXPECT_EQ(window.height() - largeSettings.bottom(), Main::kMinHeight - smallSettings.bottom());

    ClickTab(*m_main->TabCtrl(), kIoMonitorTab);
    auto& monitor = dynamic_cast<CTabIOMntr&>(*m_main->PageObject(kIoMonitorTab));
    // Here the large size is measured first, as the window is still 1600 by 1000 from the step
    // above; the list must then shrink with the window.
    const QSize largeList = monitor.List()->size();
    Resize(window, QSize(Main::kMinWidth, Main::kMinHeight));
    EXPECT_GT(largeList.width(), monitor.List()->width());
    EXPECT_GT(largeList.height(), monitor.List()->height());
    EXPECT_TRUE(FullyShown(*monitor.ModeBox()));
}

// Each reconnect hides the main window while the station is read again; it comes back where the
// user had put it, not where a window manager would place a new window.
TEST_F(WindowGeometry, TheMainWindowStaysWhereTheUserLeftItAcrossThreeReconnects) {
    OpenConnected();
    RunStartUp(6);
    QWidget& window = *m_main->Window();
    // As the user drags it by its title bar.
    window.move(window.pos() + QPoint(37, 23));
    const QPoint left = window.pos();
    for (int reconnect = 1; reconnect <= 3; ++reconnect) {
        // Declared inside the loop, so each reconnect has to show anew that the window was hidden.
        bool hiddenWhileConnecting = false;
        // The script is set up before the click on Connect, because it must act on the dialog
        // while that click is still being handled; Done() is checked as soon as the click returns.
        CUiScript script;
        script.When(
            "connection dialog",
            [this] { return m_main->SoftSet().HasWindow() && m_main->SoftSet().Window()->isVisible(); },
            [this, &window, &hiddenWhileConnecting] {
                // The connect the dialog makes.
                m_main->NotifyState(0, 1);
                // Sampled between the connect and the dialog's end, since the window is expected
                // to be visible again once the start-up has run.
                hiddenWhileConnecting = !window.isVisible();
                m_main->SoftSet().EndDialog(IDOK);
            });
        UserClick(m_main->GetDlgItem(Main::kConnectButtonId));
        ASSERT_TRUE(script.Done()) << script.Waiting();
        RunStartUp(6);
        EXPECT_TRUE(hiddenWhileConnecting) << reconnect;
        EXPECT_TRUE(window.isVisible()) << reconnect;
        EXPECT_EQ(window.pos(), left) << reconnect;
    }
}

// The shown page of a tabbed window, and every control on it, ends above the window's bottom band,
// which lies bandFromBottom pixels above the window's bottom edge.
void ExpectShownPageAboveTheBottomBand(CDlgHaveTab& tabbed, int bandFromBottom, const char* window) {
    CDlgTmpTab* page = tabbed.Page(tabbed.TabCtrl()->GetCurSel());
    ASSERT_NE(page, nullptr) << window;
    ASSERT_TRUE(page->Window()->isVisible()) << window;
    // With a window 600 high and a band 20 from the bottom, bandTop is 580. QRect::bottom() is the
    // last row inside the rectangle, so a control may reach row 579 at most.
    const int bandTop = tabbed.Window()->height() - bandFromBottom;
    EXPECT_LT(InWindow(*tabbed.TabCtrl()).bottom(), bandTop) << window;
    EXPECT_LT(InWindow(*page->Window()).bottom(), bandTop) << window;
    // findChildren searches all levels, so controls nested in other controls are checked too;
    // hidden ones are passed over.
    for (const QWidget* control : page->Window()->findChildren<QWidget*>())
        if (control->isVisible()) {
            EXPECT_LT(InWindow(*control).bottom(), bandTop) << window;
        }
}

TEST_F(WindowGeometry, TabPagesEndAboveTheBottomBandOfTheMainAndSubWindowsAtTheirOpeningSizes) {
    constexpr int kIolinkMaster = 5;
    OpenConnected();
    RunStartUp(6);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main->Window()));
    // Bands 10 high, 10 from the edge; 18 and 18 on a sub-window.
    ExpectShownPageAboveTheBottomBand(*m_main, 20, "main window");
    m_main->ShowSubWindow(kIolinkMaster);
    CSubDlg& sub = m_subs.At(kIolinkMaster);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sub.Window()));
    ExpectShownPageAboveTheBottomBand(sub, 36, "sub-window");
    sub.Window()->hide();
}

// Overrides the station's name and connects in SetUp, so each test starts with the analog station
// already read.
class FourChannelAnalog : public WindowGeometry {
protected:
    const char* StationName() const override { return "analog4"; }
    void SetUp() override {
        WindowGeometry::SetUp();
        OpenConnected();
        RunStartUp(3);
    }
};

TEST_F(FourChannelAnalog, EveryChannelIsReadableOnTheIoMonitorAtTheOpeningSize) {
    ClickTab(*m_main->TabCtrl(), kIoMonitorTab);
    auto& monitor = dynamic_cast<CTabIOMntr&>(*m_main->PageObject(kIoMonitorTab));
    monitor.UpdateView();
    CIOList& list = *monitor.List();
    list.viewport()->repaint();
    // Records the texts as the list paints them, with their positions, so the checks below concern
    // what is drawn and not what the list holds.
    CDrawnTexts drawn(list.viewport()->size());
    drawn.Render(*list.viewport());
    const QRect inside = list.viewport()->rect();
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (drawn.JoinedIn(list.GetItemRect(row)).contains(QStringLiteral("0 CH")))
            for (int channel = 0; channel < 4; ++channel) {
                const CDrawnTexts::Text* label = nullptr;
                // Every row can carry the same labels, so the text must match and its position
                // must also lie in this row.
                for (const CDrawnTexts::Text& text : drawn.Texts())
                    if (text.text == QStringLiteral("%1 CH").arg(channel) &&
                        list.GetItemRect(row).contains(text.position.toPoint()))
                        label = &text;
                ASSERT_NE(label, nullptr) << "row " << row << " channel " << channel;
                EXPECT_TRUE(inside.contains(label->position.toPoint()))
                    << "row " << row << " channel " << channel;
            }
    const std::vector<QRect> cells = list.ValueCells();
    EXPECT_EQ(cells.size(), 8u) << "four channels of each unit";
    for (const QRect& cell : cells) {
        EXPECT_TRUE(inside.contains(cell)) << cell.x() << "," << cell.y();
        // The value and its raw word are drawn over the cell, one above the other, in its row.
        const QRect row = list.GetItemRect(list.HitTest(cell.center()));
        // Widens the cell by 3 on each side and takes the full height of its row: a cell at 100
        // with width 50 gives 97 to 153. Texts of neighbouring channels stay out unless they start
        // within that margin.
        const QRect column(cell.left() - 3, row.top(), cell.width() + 6, row.height());
        const QString texts = drawn.JoinedIn(column);
        // Matches a value with a point and two digits, such as -1.25; the minus sign is optional.
        EXPECT_TRUE(texts.contains(QRegularExpression(QStringLiteral("-?\\d+\\.\\d\\d"))))
            << texts.toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("[0x"))) << texts.toStdString();
    }
}

TEST_F(FourChannelAnalog, EveryChannelIsClickableOnTheForcedIoPageAtTheOpeningSize) {
    for (const int unit : {kAnalogInput4, kAnalogOutput4}) {
        CForceDlg& page = OpenForcedIoPage(unit);
        // Taken once, before the first click, so the four places must still hold while one channel
        // after another is edited.
        const std::vector<ForceCellArea> cells = page.EditList()->GetCellAreas();
        ASSERT_EQ(cells.size(), 4u) << unit;
        const QRect inside = page.EditList()->viewport()->rect();
        for (const ForceCellArea& cell : cells) {
            EXPECT_TRUE(inside.contains(cell.rect)) << unit << " channel " << cell.index;
            QTest::mouseClick(page.EditList()->viewport(), Qt::LeftButton, {}, cell.rect.center());
            // Checked straight after the click, without waiting: the editor has to open while the
            // click is handled.
            EXPECT_TRUE(page.Editor()->isVisible()) << unit << " channel " << cell.index;
            QTest::keyClick(page.Editor(), Qt::Key_Return);
        }
        m_subs.At(unit).Window()->hide();
    }
}

}  // namespace

/*
 * Drives a tabbed window with three sample pages and checks when pages draw, refresh, receive
 * notifications and move. Timers are paused, so a refresh happens when the window or tab state
 * causes one or when a test fires the timer by hand. The pages keep logs, and the tests compare
 * these to prove both that work was done and that hidden pages did none. Further tests cover what
 * a screen reader is told, and how a dialog's timers and posted messages behave across threads.
 */
#include <QCoreApplication>
#include <QTabBar>
#include <algorithm>
#include <thread>

#include "ui/kit/CFakeHub.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/CSampleTabbedWindow.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/WaitUntil.h"

namespace {

using Log = std::vector<std::string>;

class TabPagesTest : public GuiTest {
protected:
    // Declared first, so timers are already paused when the window and its pages are built, and
    // stay so until those are gone.
    CPausedTimersScope pausedTimers;
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(hub.LoadStation("basic"));
    }
    // Pages go before the window that contains them, and both go before the base class cleans up.
    // Some tests have already destroyed the pages, so DestroyPages must cope with being called
    // twice.
    void TearDown() override {
        window.DestroyPages();
        window.DestroyWindow();
        GuiTest::TearDown();
    }

    void Show() {
        window.CreateWindow();
        window.Window()->show();
        ASSERT_TRUE(WaitUntilExposed(window.Window()));
    }
    // A timer's id is also its period, so 200 names the refresh timer and is the period it should
    // report. A stopped timer reports -1.
    bool Refreshing(int index) { return window.SamplePage(index).Timers().PeriodOf(200) == 200; }

    CFakeHub hub;
    CSampleTabbedWindow window{&hub, 3};
};

// Follows the refresh timer from page to page: it starts with the page shown, moves when the tab
// changes, stops when the window is hidden and comes back for the selected page alone.
TEST_F(TabPagesTest, ShowingTheWindowDrawsTheSelectedPageAtOnceAndRunsOnlyItsRefresh) {
    Show();
    EXPECT_EQ(window.SamplePage(0).Log(), (Log{"UpdateView", "SetTexts"}));
    EXPECT_TRUE(Refreshing(0));
    EXPECT_EQ(window.SamplePage(0).Timers().Count(), 1);
    for (int i : {1, 2}) {
        EXPECT_TRUE(window.SamplePage(i).Log().empty()) << i;
        EXPECT_FALSE(Refreshing(i)) << i;
        EXPECT_FALSE(window.SamplePage(i).Window()->isVisible()) << i;
    }

    window.SamplePage(0).Timers().Fire(200);
    EXPECT_EQ(window.SamplePage(0).Count("UpdateView"), 2);

    window.TabCtrl()->SetCurSel(1);
    EXPECT_FALSE(Refreshing(0));
    EXPECT_TRUE(Refreshing(1));
    EXPECT_EQ(window.SamplePage(1).Log(), (Log{"UpdateView", "SetTexts"}));
    EXPECT_FALSE(window.SamplePage(0).Window()->isVisible());
    // Page 0 has no timer left, so firing it must do nothing and the count stays at 2.
    window.SamplePage(0).Timers().Fire(200);
    EXPECT_EQ(window.SamplePage(0).Count("UpdateView"), 2) << "a hidden page refreshed";

    window.Window()->hide();
    for (int i : {0, 1, 2}) EXPECT_FALSE(Refreshing(i)) << i;
    window.Window()->show();
    EXPECT_TRUE(Refreshing(1));
    EXPECT_FALSE(Refreshing(0));
    // The first update came from selecting the tab and the second from showing the window again;
    // this page's timer was never fired.
    EXPECT_EQ(window.SamplePage(1).Count("UpdateView"), 2);
    window.Window()->hide();
}

// Qt names the tab list after its selected tab, and a reader keeps the name it read until it is
// told of a new one: each tab the user selects is told as the list's new name.
TEST_F(TabPagesTest, AReaderIsToldTheTabListsNewNameWhenTheUserShowsAnotherPage) {
    Show();
    QTabBar& bar = *window.TabCtrl()->TabBar();
    CScreenReader reader;
    // Counts name changes for the tab bar itself, so events from other objects do not disturb the
    // check.
    const auto namesTold = [&reader, &bar] {
        return std::count_if(reader.HeardSoFar().begin(), reader.HeardSoFar().end(), [&bar](const auto& heard) {
            return heard.type == QAccessible::NameChanged && heard.object == &bar;
        });
    };
    // Page 0 is selected at the start, so both clicks change the selection. Clicking the tab
    // already shown would give no new name to tell.
    for (const int tab : {2, 1}) {
        reader.Forget();
        UserClickAt(&bar, bar.tabRect(tab).center());
        ASSERT_TRUE(window.SamplePage(tab).Window()->isVisible()) << tab;
        EXPECT_EQ(namesTold(), 1) << tab;
        EXPECT_EQ(CScreenReader::Node(&bar)->text(QAccessible::Name), bar.tabText(tab));
    }
}

// A list read while its selected tab had no text yet had no name: the text it gets is told.
TEST_F(TabPagesTest, AReaderIsToldTheNameTheSelectedTabGetsAfterItWasReadWithoutOne) {
    Show();
    QTabBar& bar = *window.TabCtrl()->TabBar();
    const QString label = bar.tabText(0);
    // The text is removed before the reader exists, so the reader starts with a list that has no
    // name.
    window.TabCtrl()->SetItemText(0, QString());
    CScreenReader reader;
    window.TabCtrl()->SetItemText(0, label);
    ASSERT_TRUE(reader.WaitToHear([&bar](const CScreenReader::Heard& heard) {
        return heard.type == QAccessible::NameChanged && heard.object == &bar;
    }));
    EXPECT_EQ(CScreenReader::Node(&bar)->text(QAccessible::Name), label);
    // Another tab's text changes no name the list is read by.
    reader.Forget();
    window.TabCtrl()->SetItemText(1, QString());
    window.TabCtrl()->SetItemText(1, QStringLiteral("Other"));
    EXPECT_TRUE(reader.HeardSoFar().empty());
}

// A minimised window's page does no work: its refresh stops while the window is minimised, and
// the restore refreshes it at once and starts it again.
TEST_F(TabPagesTest, AMinimisedWindowsPageRefreshesOnlyOnceItIsRestored) {
    Show();
    ASSERT_TRUE(Refreshing(0));
    window.Window()->showMinimized();
    EXPECT_FALSE(Refreshing(0));
    // Taken while minimised, so the check after the restore proves exactly one update, whatever
    // number came before.
    const int refreshes = window.SamplePage(0).Count("UpdateView");
    window.Window()->showNormal();
    EXPECT_TRUE(Refreshing(0));
    EXPECT_EQ(window.SamplePage(0).Count("UpdateView"), refreshes + 1);
    window.Window()->hide();
}

// The page is shown as usual, but with no data source it neither draws nor starts a timer.
TEST_F(TabPagesTest, WithoutAHubNothingRefreshes) {
    CSampleTabbedWindow unbound(nullptr, 2);
    unbound.CreateWindow();
    unbound.Window()->show();
    EXPECT_TRUE(unbound.SamplePage(0).Window()->isVisible());
    EXPECT_TRUE(unbound.SamplePage(0).Log().empty());
    EXPECT_EQ(unbound.SamplePage(0).Timers().Count(), 0);
    unbound.Window()->hide();
    // TearDown looks after the fixture's window alone, so this one is hidden and its pages
    // destroyed here.
    unbound.DestroyPages();
}

// Page 1 has lost its window, so it is skipped and its connection state stays 0. The second
// notification carries 0x11, logged as 17, and makes a page set its texts again. Each page
// finishes both steps before the next page is notified, and the connection state stays at the 2
// from the first notification.
TEST_F(TabPagesTest, NotificationsReachThePagesWithAWindowInTableOrder) {
    Show();
    window.Log().clear();
    window.SamplePage(1).DestroyWindow();
    window.NotifyPages(0, 2);
    window.NotifyPages(1, 0x11);
    EXPECT_EQ(window.Log(), (Log{"page0 NotifyState 0 2", "page2 NotifyState 0 2", "page0 NotifyState 1 17",
                                 "page0 SetTexts", "page2 NotifyState 1 17", "page2 SetTexts"}));
    EXPECT_EQ(window.SamplePage(0).ConnectionState(), 2);
    EXPECT_EQ(window.SamplePage(2).ConnectionState(), 2);
    EXPECT_EQ(window.SamplePage(1).ConnectionState(), 0);
    window.Window()->hide();
}

// The page objects themselves outlive the call and can still be asked about their window; what
// goes is the windows, the tab items and the entries that notifications are sent to.
TEST_F(TabPagesTest, AfterDestroyPagesNothingIsLeftToReach) {
    Show();
    window.DestroyPages();
    EXPECT_EQ(window.PageCount(), 0);
    EXPECT_EQ(window.TabCtrl()->GetItemCount(), 0);
    for (int i : {0, 1, 2}) EXPECT_FALSE(window.SamplePage(i).HasWindow()) << i;
    window.Log().clear();
    window.NotifyPages(1, 0x11);
    EXPECT_TRUE(window.Log().empty());
    window.Window()->hide();
}

// Pointers to the pages must stay valid through a rebuild, so the addresses are compared in each
// of three rounds. The refresh of page 0 has to be running again after each rebuild, without the
// window being shown anew.
TEST_F(TabPagesTest, PagesRebuiltForAnotherUnitKeepTheirObjects) {
    Show();
    std::vector<CSamplePage*> objects;
    for (int i : {0, 1, 2}) objects.push_back(&window.SamplePage(i));
    for (int round = 0; round < 3; ++round) {
        window.RebuildPages();
        for (int i : {0, 1, 2}) {
            EXPECT_EQ(&window.SamplePage(i), objects[static_cast<size_t>(i)]);
            window.SamplePage(i).SetUnit(0xD3000208, 5);
        }
        EXPECT_EQ(window.PageCount(), 3);
        EXPECT_EQ(window.TabCtrl()->GetItemCount(), 3);
        EXPECT_TRUE(Refreshing(0));
        // Runs a refresh on the rebuilt page with its new unit set.
        window.SamplePage(0).Timers().Fire(200);
    }
    EXPECT_EQ(window.SamplePage(2).UnitIdWord(), 0xD3000208u);
    EXPECT_EQ(window.SamplePage(2).UnitNumber(), 5);
    window.Window()->hide();
}

// Hidden pages are moved too, so a page has the right size as soon as its tab is selected.
TEST_F(TabPagesTest, AResizeMovesEveryPageBelowTheTabButtons) {
    Show();
    window.Window()->resize(640, 480);
    const QRect area = window.TabCtrl()->DisplayArea();
    EXPECT_GE(area.top(), window.TabCtrl()->TabBar()->geometry().bottom());
    EXPECT_EQ(area.width(), window.TabCtrl()->width());
    // QRect's bottom is the last row inside the rectangle, hence one less than the height.
    EXPECT_EQ(area.bottom(), window.TabCtrl()->height() - 1);
    EXPECT_EQ(window.TabCtrl()->width(), 640 - 12);
    for (int i : {0, 1, 2}) EXPECT_EQ(window.SamplePage(i).Window()->geometry(), area) << i;
    window.Window()->hide();
}

// A dialog that records its timers and window messages with the thread they ran on.
class CRecordingDialog : public CPlainDialog {
public:
    std::vector<int> timers;
    std::vector<int> messages;
    // Both handlers add to this list, so it covers timers and messages together.
    std::vector<std::thread::id> threads;

protected:
    void OnTimer(int id) override {
        timers.push_back(id);
        threads.push_back(std::this_thread::get_id());
    }
    void OnAppMessage(int number) override {
        messages.push_back(number);
        threads.push_back(std::this_thread::get_id());
    }
};

// Setting 200 twice leaves one timer, so with 2500 the count is 2. Firing 300, which was never
// set, or 200 after it was killed must not reach the handler.
TEST_F(TabPagesTest, TimerIdsArePeriodsAndSettingOneAgainRestartsIt) {
    CRecordingDialog dialog;
    dialog.SetTimer(200);
    dialog.SetTimer(200);
    dialog.SetTimer(2500);
    EXPECT_EQ(dialog.Timers().Count(), 2);
    EXPECT_EQ(dialog.Timers().PeriodOf(200), 200);
    EXPECT_EQ(dialog.Timers().PeriodOf(2500), 2500);
    dialog.Timers().Fire(200);
    dialog.Timers().Fire(300);
    EXPECT_EQ(dialog.timers, (std::vector<int>{200}));
    dialog.KillTimer(200);
    EXPECT_EQ(dialog.Timers().PeriodOf(200), -1);
    dialog.Timers().Fire(200);
    EXPECT_EQ(dialog.timers, (std::vector<int>{200}));
    EXPECT_EQ(dialog.Timers().Count(), 1);
}

TEST_F(TabPagesTest, AWorkerThreadsMessagesAndTimerStopArriveOnTheUiThreadInOrder) {
    CRecordingDialog dialog;
    dialog.SetTimer(100);
    // The dialog is captured by reference, which holds because the worker is joined before the
    // dialog goes out of scope.
    std::thread worker([&dialog] {
        dialog.PostAppMessage(2);
        dialog.PostAppMessage(3);
        dialog.Timers().RequestKill(100);
    });
    // After the join all three requests have been made, so the checks that follow show that they
    // are waiting and were not carried out on the worker.
    worker.join();
    EXPECT_TRUE(dialog.messages.empty());
    EXPECT_TRUE(dialog.Timers().IsRunning(100)) << "stopped on the worker thread";
    // Delivers the waiting events on this thread, first posted first, without needing a running
    // event loop.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dialog.messages, (std::vector<int>{2, 3}));
    EXPECT_FALSE(dialog.Timers().IsRunning(100));
    for (std::thread::id thread : dialog.threads) EXPECT_EQ(thread, std::this_thread::get_id());
}

}  // namespace

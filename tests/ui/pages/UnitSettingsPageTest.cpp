/*
 * Drives the unit settings page against a fake hub and checks what its list, buttons and clock
 * dialog show and which calls reach the hub. A test opens the page for a unit and a connection
 * number, then presses buttons, sends state notices or fires the refresh timer by hand. The
 * outcome is compared with the items the page's own converter yields, or with the calls the hub
 * recorded. The page has to be open before its rows or buttons are asked for, and its list needs
 * an UpdateView or a refresh tick before its texts are read.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QTest>
#include <algorithm>

#include "data/units/TerminalUnit.h"
#include "ui/dialogs/CSetDateTimeDlg.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CFakeClockScope.h"
#include "ui/kit/CKeptScreen.h"
#include "ui/kit/StationLines.h"
#include "ui/kit/SettingsPagesStation.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/WhenModalOpens.h"
#include "ui/pages/CSetUnitDlg.h"
#include "ui/pages/SettingsPagesFixture.h"
#include "ui/texts/ThreadUiLanguage.h"

namespace {

using namespace SettingsPagesStation;

constexpr unsigned kNoCommunication = 463;

// The hub that keeps the time record of the last date and time it was given.
class CClockHub : public CFakeHub {
public:
    // The record is kept first and the call then passed on, because the tests also look for the
    // SetDateTime entry that the base class puts in its call list.
    void SetDateTime(int64_t dayCount, const TerminalUnit::TimeRecord& time) override {
        lastTime = time;
        CFakeHub::SetDateTime(dayCount, time);
    }
    TerminalUnit::TimeRecord lastTime;
};

// The parts agree with each other: 1 March 2024 was a Friday, which is day 5 when Sunday is 0. The
// date lies just after a 29 February, so a day count derived from it has to include the leap day.
platform::LocalTime March1st() {
    platform::LocalTime time;
    time.year = 2024;
    time.month = 3;
    time.day = 1;
    time.dayOfWeek = 5;
    time.hour = 10;
    time.minute = 20;
    time.second = 30;
    return time;
}

// Rows depend on which items a unit has, so the tests look up a row by its setting number instead
// of fixing its position.
class UnitSettingsPageTest : public SettingsPagesFixture {
protected:
    // Connection 1 is USB, 2 is a connection other than USB, and 0 is no connection. The page
    // stays reachable through the fixture's page pointer, so many tests ignore the returned
    // reference.
    CSetUnitDlg& OpenUnitPage(uint8_t unit, int connection = 1) { return Open<CSetUnitDlg>(unit, connection); }
    // The visible row whose label is the setting's.
    int RowOfSetting(int settingNo) {
        // The items are fetched again with the same filter the page uses, and an item's index is
        // taken as its row. This holds as long as the list keeps the converter's order, which the
        // first test checks label by label.
        std::vector<SettingItem> items;
        page->DataCnv().GetSettingItems(page->UnitIdWord(), items, SettingItem::kUnitPage);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].settingNo == settingNo) return static_cast<int>(i);
        // ADD_FAILURE marks the test as failed without ending it, so the caller goes on with row
        // -1.
        ADD_FAILURE() << "no setting " << settingNo;
        return -1;
    }
};

TEST_F(UnitSettingsPageTest, ListsEveryUnitItemNumberedWithItsLabelCurrentAndSetValue) {
    OpenUnitPage(kOpcUa);
    page->UpdateView();
    std::vector<SettingItem> items;
    page->DataCnv().GetSettingItems(kWords[kOpcUa], items, SettingItem::kUnitPage);
    ASSERT_GT(items.size(), 10u);
    // This has to be an ASSERT: the loop below indexes items by list row and would read past the
    // vector if the list were longer.
    ASSERT_EQ(List().GetItemCount(), static_cast<int>(items.size()));
    for (int row = 0; row < List().GetItemCount(); ++row) {
        const QStringList texts = Row(row);
        // Numbers are padded to two places, so row 0 shows a space and 1, while row 9 shows 10
        // without a space.
        EXPECT_EQ(texts[0], QString::asprintf("%2d", row + 1));
        EXPECT_EQ(texts[1], items[row].label);
        // Nothing has been edited since the page was opened, so the current and the set value must
        // read the same.
        EXPECT_EQ(texts[2], texts[3]) << texts[1].toStdString();
    }
    EXPECT_EQ(Row(0)[0], QStringLiteral(" 1"));
    EXPECT_EQ(Row(RowOfSetting(71))[2], QStringLiteral("192.168.1.10"));
    EXPECT_EQ(Row(RowOfSetting(79))[3], QStringLiteral("operator"));
    EXPECT_EQ(Headings(), (QStringList{QStringLiteral("NO."), QStringLiteral(" Unit SETS "),
                                       QStringLiteral("Current value"), QStringLiteral("Set value")}));
    // Sized while hidden, the columns take their shares of the width the list has when shown.
    EXPECT_GT(List().ClientWidth(), 600);
    // The cast drops the fraction: a client width of 660 gives 250.8 and so a label column of 250.
    EXPECT_EQ(List().GetColumnWidth(1), static_cast<int>(List().ClientWidth() * 0.38));
    // The value columns take the rest of the width: no room stays unused beside a cut value.
    int columns = 0;
    for (int column = 0; column < List().GetColumnCount(); ++column) columns += List().GetColumnWidth(column);
    // The slack of two percent leaves room for the fractions lost when shares are rounded down to
    // whole pixels. At a width of 660 the columns must add up to between 646 and 660.
    EXPECT_GE(columns, List().ClientWidth() * 98 / 100);
    EXPECT_LE(columns, List().ClientWidth());
}

TEST_F(UnitSettingsPageTest, PasswordRowsAreDrawnMaskedAndTheLoginIdsInTheClear) {
    OpenUnitPage(kOpcUa);
    page->UpdateView();
    for (const int settingNo : {75, 80, 82, 84}) {
        const int row = RowOfSetting(settingNo);
        // The drawn text is checked, not the cell's stored text, since masking matters on the
        // screen.
        EXPECT_EQ(List().GetDrawnText(row, 2), QString::fromLatin1(CSetList::kMaskText)) << settingNo;
        EXPECT_EQ(List().GetDrawnText(row, 3), QString::fromLatin1(CSetList::kMaskText)) << settingNo;
    }
    EXPECT_EQ(List().GetDrawnText(RowOfSetting(81), 3), QStringLiteral("engineer"));
}

TEST_F(UnitSettingsPageTest, TheClockButtonIsForTheTerminalAndNeedsAConnection) {
    // Visibility and enabling are separate: without a connection the terminal's button stays
    // visible but disabled, while for the digital input it is hidden although its enabled state is
    // still true.
    const struct {
        uint8_t unit;
        int connection;
        bool shown;
        bool enabled;
    } cases[] = {{kOpcUa, 1, true, true}, {kOpcUa, 2, true, true}, {kOpcUa, 0, true, false},
                 {kDigitalIn16, 1, false, true}};
    for (const auto& c : cases) {
        OpenUnitPage(c.unit, c.connection);
        QAbstractButton* clock = Button(CSetUnitDlg::kClockButton);
        EXPECT_EQ(clock->isVisible(), c.shown) << int(c.unit) << "/" << c.connection;
        EXPECT_EQ(clock->isEnabled(), c.enabled) << int(c.unit) << "/" << c.connection;
        EXPECT_EQ(clock->text(), QStringLiteral("Set time for KS"));
        // The tooltip gives the reason for a disabled button and is empty otherwise. The transfer
        // button must carry the same one.
        EXPECT_EQ(clock->toolTip(), c.enabled ? QString() : QStringLiteral("No communication with KS."));
        EXPECT_EQ(Button(CListTmpDlg::kTransferButton)->toolTip(), clock->toolTip());
        page->Window()->hide();
    }
}

TEST_F(UnitSettingsPageTest, OkInTheClockDialogStoresTheDateAndTimeAndQueuesTheClockCommandFirst) {
    CClockHub clockHub;
    // The replacement hub loads the same station as the fixture's hub, so the page finds the unit
    // again after SetDataIF.
    ASSERT_TRUE(clockHub.LoadStation(kName));
    CFakeClockScope clock(0, March1st());
    CSetUnitDlg& unitPage = OpenUnitPage(kOpcUa);
    unitPage.SetDataIF(&clockHub);
    // Drops the calls made while loading and attaching, so that what is counted later comes from
    // the button press.
    clockHub.ClearCalls();
    CSetDateTimeDlg& dialog = unitPage.DateTimeDialog();
    // The handler must be set before the press, because the press does not return until the modal
    // dialog has ended.
    WhenModalOpens([&dialog](QWidget&) {
        EXPECT_TRUE(dialog.CurrentTimeBox()->isChecked());
        UserClick(dialog.GetDlgItem(CSetDateTimeDlg::kOkId));
    });
    Press(CSetUnitDlg::kClockButton);
    // The page's refresh may read the hub while the dialog runs; only what the dialog caused counts.
    std::vector<std::string> clockCalls = clockHub.CallsStartingWith("SetDateTime");
    for (const std::string& send : clockHub.CallsStartingWith("ComSendData")) clockCalls.push_back(send);
    // 8826 is the number of days from 1 January 2000 to 1 March 2024: 24 years with 6 leap days
    // make 8766, and January and February of 2024 add 31 and 29.
    EXPECT_EQ(clockCalls, (std::vector<std::string>{"SetDateTime(8826)", "ComSendData(0100,0,0,0,0,0)"}));
    EXPECT_EQ(clockHub.lastTime.wHour, 10);
    EXPECT_EQ(clockHub.lastTime.wMinute, 20);
    EXPECT_EQ(clockHub.lastTime.wSecond, 30);
    EXPECT_EQ(clockHub.lastTime.wDay, 1);

    // The same dialog object is opened a second time and cancelled; the cleared list must then
    // stay free of both kinds of call.
    clockHub.ClearCalls();
    WhenModalOpens([&dialog](QWidget&) { UserClick(dialog.GetDlgItem(CSetDateTimeDlg::kCancelId)); });
    Press(CSetUnitDlg::kClockButton);
    EXPECT_TRUE(clockHub.CallsStartingWith("SetDateTime").empty());
    EXPECT_TRUE(clockHub.CallsStartingWith("ComSendData").empty());
}

TEST_F(UnitSettingsPageTest, TheConnectionEndingWhileTheClockDialogIsOpenCancelsIt) {
    CSetUnitDlg& unitPage = OpenUnitPage(kOpcUa);
    // The handler clicks nothing in the dialog. The press below can return only because the page
    // itself ends the dialog when it hears that the connection is gone.
    WhenModalOpens([&unitPage](QWidget&) { unitPage.NotifyState(0, 0); });
    Press(CSetUnitDlg::kClockButton);
    EXPECT_FALSE(unitPage.DateTimeDialog().HasWindow());
    EXPECT_TRUE(hub.CallsStartingWith("SetDateTime").empty());
    EXPECT_TRUE(Sends().empty());
    EXPECT_FALSE(Button(CSetUnitDlg::kClockButton)->isEnabled());
}

TEST_F(UnitSettingsPageTest, TheHandCursorControlsAreTheActionButtons) {
    OpenUnitPage(kOpcUa);
    for (const int id : {int(CListTmpDlg::kTransferButton), int(CListTmpDlg::kFactoryDefaultButton),
                         int(CSetUnitDlg::kClockButton)})
        EXPECT_TRUE(page->IsOwnControl(page->GetDlgItem(id))) << id;
    for (const int id : {int(CListTmpDlg::kRevertButton), int(CListTmpDlg::kSettingsList)})
        EXPECT_FALSE(page->IsOwnControl(page->GetDlgItem(id))) << id;
}

TEST_F(UnitSettingsPageTest, AUnitWithoutUnitItemsShowsAnEmptyList) {
    OpenUnitPage(kDigitalIn16);
    page->UpdateView();
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_EQ(List().RowCount(), 0);
}

TEST_F(UnitSettingsPageTest, FactoryDefaultResetsTheNetworkGroupOnlyOverUsb) {
    for (const int connection : {1, 2}) {
        OpenUnitPage(kOpcUa, connection);
        Press(CListTmpDlg::kFactoryDefaultButton);
        // The call with 255 is expected on both connections and the one with 254 after it on USB
        // alone. The comparison covers the whole list, so an extra or swapped reset fails too.
        std::vector<std::string> expected{"ResetUnitSettings(0,255)"};
        if (connection == 1) expected.push_back("ResetUnitSettings(0,254)");
        EXPECT_EQ(hub.CallsStartingWith("ResetUnitSettings"), expected);
        // A factory default changes the stored settings but sends nothing to the unit by itself.
        EXPECT_TRUE(Sends().empty());
        page->Window()->hide();
    }
}

TEST_F(UnitSettingsPageTest, RevertWritesTheWholeImageBackAndShowsTheRevertPicture) {
    OpenUnitPage(kOpcUa);
    QAbstractButton* revert = Button(CListTmpDlg::kRevertButton);
    EXPECT_FALSE(revert->icon().isNull());
    EXPECT_FALSE(revert->isEnabled());
    const std::vector<uint8_t> before = Settings(kOpcUa);
    Press(CListTmpDlg::kFactoryDefaultButton);
    const std::vector<uint8_t> reset = Settings(kOpcUa);
    // Without a difference between the two images, the comparisons after the reverts would prove
    // nothing.
    ASSERT_NE(reset, before);
    ASSERT_TRUE(revert->isEnabled());
    Press(CListTmpDlg::kRevertButton);
    EXPECT_EQ(Settings(kOpcUa), before);
    // Revert exchanges the two images instead of discarding one, so a second press brings the
    // reset values back.
    Press(CListTmpDlg::kRevertButton);
    EXPECT_EQ(Settings(kOpcUa), reset);
}

TEST_F(UnitSettingsPageTest, ALanguageChangeRetitlesTheColumnsAndButtonsAndRedrawsTheValues) {
    OpenUnitPage(kOpcUa);
    page->UpdateView();
    const uint16_t english = GetThreadUiLanguage();
    // The thread's language is set before the notice, since the page fetches its texts anew while
    // handling it.
    SetThreadUiLanguage(0x0411);
    page->NotifyState(1, 0x11);
    const QStringList headings = Headings();
    const QString apply = Button(CListTmpDlg::kTransferButton)->text();
    const QString firstLabel = Row(0)[1];
    // The texts above were copied while the other language was active. The language is put back
    // before the checks, so a failing check cannot leave it changed for later tests.
    SetThreadUiLanguage(english);
    page->NotifyState(1, 0x09);
    EXPECT_NE(headings[1], QStringLiteral(" Unit SETS "));
    EXPECT_EQ(headings[0], QStringLiteral("NO."));
    EXPECT_NE(apply, QStringLiteral("Apply allms"));
    EXPECT_NE(firstLabel, Row(0)[1]);
    EXPECT_EQ(Button(CListTmpDlg::kTransferButton)->text(), QStringLiteral("Apply allms"));
}

// An idle unit's refresh ticks redraw nothing; a current value the station changed reaches the
// screen at the next tick, with only the rows whose texts changed redrawn.
TEST_F(UnitSettingsPageTest, ATickRedrawsOnlyTheRowsWhoseTextsChanged) {
    OpenUnitPage(kOpcUa);
    CKeptScreen screen(*List().viewport());
    const auto tick = [this] { page->Timers().Fire(CDlgTmpTab::kRefreshTimer); };
    // The first tick may still paint what opening the page left over; the idle ticks are counted
    // from a settled screen.
    screen.Tick(tick);
    for (int idle = 0; idle < 3; ++idle) EXPECT_FALSE(screen.Tick(tick)) << "idle tick " << idle;

    std::vector<uint8_t> settings = Settings(kOpcUa, true);
    const uint8_t address[] = {192, 168, 1, 10};
    const auto found = std::search(settings.begin(), settings.end(), std::begin(address), std::end(address));
    ASSERT_NE(found, settings.end());
    found[3] = 11;
    SettingsBytes bytes{};
    std::copy(settings.begin(), settings.end(), bytes.begin());
    // Delivery changes the hub's data only. The page picks the new value up at the tick below.
    ASSERT_TRUE(hub.Deliver(SettingsLine(kOpcUa, bytes)));
    const int row = RowOfSetting(71);
    EXPECT_TRUE(screen.Tick(tick));
    EXPECT_EQ(Row(row)[2], QStringLiteral("192.168.1.11"));
    EXPECT_EQ(screen.Stale(), QRect());
    // The painted area must lie inside the one row's rectangle, so repainting the whole list would
    // fail here even though the texts were right.
    EXPECT_TRUE(List().GetItemRect(row).contains(screen.LastPainted().boundingRect())) << "the address's row alone";
}

}  // namespace

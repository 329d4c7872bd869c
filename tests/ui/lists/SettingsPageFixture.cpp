/*
 * Carries out the steps shared by the settings page tests: it loads the station into the fake hub,
 * opens a page on a unit, finds rows and sends mouse and key events to them. Tests call Open
 * first, since the other helpers work on the page it creates. They then take a row from RowOf,
 * which brings it into view, and pass it to the clicking helpers, which aim at viewport positions.
 */
#include "ui/lists/SettingsPageFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/lists/pages/SettingsStation.h"

void SettingsPageFixture::SetUp() {
    GuiTest::SetUp();
    ASSERT_TRUE(SettingsStation::Load(hub));
}

// The page may be absent when a test ended before opening one. It goes before the hub, to which it
// holds a pointer.
void SettingsPageFixture::TearDown() {
    if (page && page->HasWindow()) page->Window()->hide();
    page.reset();
    GuiTest::TearDown();
}

void SettingsPageFixture::Open(int pageKind, uint8_t unit, int connection) {
    OpenOn(hub, pageKind, SettingsStation::WordOf(unit), unit, connection);
}

void SettingsPageFixture::OpenOn(CFakeHub& station, int pageKind, uint32_t word, uint8_t unit, int connection) {
    if (page && page->HasWindow()) page->Window()->hide();
    page = std::make_unique<CTestSettingsPage>(pageKind);
    page->SetDataIF(&station);
    page->CreateWindow();
    page->NotifyState(0, connection);
    page->SetUnit(word, unit);
    page->Window()->show();
    page->Window()->activateWindow();
    ASSERT_TRUE(WaitUntilActive(page->Window()));
    page->UpdateView();
    // Opening makes calls of its own; dropping them lets a test count from zero.
    station.ClearCalls();
}

CSetList& SettingsPageFixture::List() {
    return *page->List();
}

// A negative shown row means the setting's group is closed. The row is looked up again after the
// click, since opening a group inserts rows. For the same reason a row number kept by a caller
// goes stale once a group above it opens.
int SettingsPageFixture::RowOf(int settingNo, int element) {
    const int header = page->HeaderRowOf(element);
    if (page->ShownRowOf(settingNo, element) < 0 && header >= 0) {
        List().EnsureVisible(header, false);
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, List().GetCellRect(header, 1).center());
    }
    const int row = page->ShownRowOf(settingNo, element);
    EXPECT_GE(row, 0) << "no row for setting " << settingNo << " element " << element;
    List().EnsureVisible(row, false);
    return row;
}

int SettingsPageFixture::ValueColumn() const {
    return page->List()->ColumnCount() - 1;
}

// Reading has side effects: the page is refreshed, and RowOf may open a group and scroll the list.
QString SettingsPageFixture::SetValue(int settingNo, int element) {
    page->UpdateView();
    return List().GetCellText(RowOf(settingNo, element), ValueColumn());
}

QString SettingsPageFixture::CurrentValue(int settingNo, int element) {
    page->UpdateView();
    return List().GetCellText(RowOf(settingNo, element), ValueColumn() - 1);
}

void SettingsPageFixture::ClickValue(int listRow) {
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {},
                      List().GetCellRect(listRow, ValueColumn()).center());
}

void SettingsPageFixture::RightClick(int listRow) {
    QTest::mouseClick(List().viewport(), Qt::RightButton, {}, List().GetCellRect(listRow, 2).center());
}

// The item must be enabled: a click on a greyed one leaves the menu open, and the last wait would
// fail.
void SettingsPageFixture::ChooseFromMenu(int listRow, int item) {
    RightClick(listRow);
    QMenu* menu = page->ContextMenu();
    ASSERT_TRUE(WaitUntilExposed(menu));
    const QRect place = menu->actionGeometry(menu->actions().at(item));
    QTest::mouseMove(menu, place.center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
    ASSERT_TRUE(WaitUntil([menu] { return !menu->isVisible(); }));
}

void SettingsPageFixture::EnterInto(QLineEdit* editor, const QString& text) {
    // One character from 0x80 up, such as "é" (0xE9), sends the whole text down the second path.
    bool ascii = true;
    for (const QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        TypeInto(editor, text);
    } else {
        // QTest's key clicks know only ASCII keys: other characters come as the text of a key
        // event without a key code, as an input method sends them.
        TypeInto(editor, QString());
        for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), {});
    }
    CommitWithEnter(editor);
}

void SettingsPageFixture::Choose(const QString& text) {
    ChooseItemByClick(page->ChoiceEditor(), text);
}

void SettingsPageFixture::ClickBatchBox() {
    UserClick(page->GetDlgItem(CListTmpDlg::kBatchCheck));
}

int SettingsPageFixture::SetUnitDataCalls() const {
    return static_cast<int>(hub.CallsStartingWith("SetUnitData").size());
}

std::vector<uint8_t> SettingsPageFixture::EditBytes(int offset, int n) {
    return SettingsStation::Settings(hub, page->UnitNumber(), offset, n);
}

#include "ui/lists/SettingsPageFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/lists/pages/SettingsStation.h"

void SettingsPageFixture::SetUp() {
    GuiTest::SetUp();
    ASSERT_TRUE(SettingsStation::Load(hub));
}

void SettingsPageFixture::TearDown() {
    if (page && page->HasWindow()) page->Window()->hide();
    page.reset();
    GuiTest::TearDown();
}

void SettingsPageFixture::Open(int pageKind, uint8_t unit, int connection) {
    page = std::make_unique<CTestSettingsPage>(pageKind);
    page->SetDataIF(&hub);
    page->CreateWindow();
    page->NotifyState(0, connection);
    page->SetUnit(SettingsStation::WordOf(unit), unit);
    page->Window()->show();
    page->Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->Window()));
    page->UpdateView();
    hub.ClearCalls();
}

CSetList& SettingsPageFixture::List() {
    return *page->List();
}

int SettingsPageFixture::RowOf(int settingNo, int element) {
    const int row = page->ShowRowOf(settingNo, element);
    EXPECT_GE(row, 0) << "no row for setting " << settingNo << " element " << element;
    List().EnsureVisible(row, false);
    return row;
}

int SettingsPageFixture::ValueColumn() const {
    return page->List()->ColumnCount() - 1;
}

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

void SettingsPageFixture::EnterInto(QLineEdit* editor, const QString& text) {
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
}

void SettingsPageFixture::Choose(const QString& text) {
    CCloseUpComboBox* combo = page->ChoiceEditor();
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    combo->hidePopup();
}

int SettingsPageFixture::SetUnitDataCalls() const {
    return static_cast<int>(hub.CallsStartingWith("SetUnitData").size());
}

std::vector<uint8_t> SettingsPageFixture::EditBytes(int offset, int n) {
    return SettingsStation::Settings(hub, page->UnitNumber(), offset, n);
}

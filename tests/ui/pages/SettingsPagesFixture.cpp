/*
 * Runs a settings page over a fake hub loaded with the test station, and lets tests click its
 * controls and read its list as text. A test must put its page in place before Show, which
 * connects it to the hub and opens its window. The row, column and click helpers then work on that
 * page's list, while Settings reads the hub's model directly.
 */
#include "ui/pages/SettingsPagesFixture.h"

#include <QAbstractButton>
#include <QTest>

#include "data/DataBlock.h"
#include "ui/framework/lists/CListHeadr.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/SettingsPagesStation.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/WaitUntil.h"

void SettingsPagesFixture::SetUp() {
    GuiTest::SetUp();
    ASSERT_TRUE(hub.LoadStation(SettingsPagesStation::kName));
    hub.ClearCalls();
}

// The page goes before the base class cleans up; the checks allow for a test that never made a
// page or window.
void SettingsPagesFixture::TearDown() {
    if (page && page->HasWindow()) page->Window()->hide();
    page.reset();
    GuiTest::TearDown();
}

// The unit indexes kWords unchecked, so it must be one of the station's units.
void SettingsPagesFixture::Show(uint8_t unit, int connection) {
    page->SetDataIF(&hub);
    page->CreateWindow();
    page->Window()->resize(760, 560);
    page->SetUnit(SettingsPagesStation::kWords[unit], unit);
    page->NotifyState(0, connection);
    page->Window()->show();
    ASSERT_TRUE(WaitUntilExposed(page->Window()));
    // Drops the calls made while opening, so a test sees just those its own actions cause.
    hub.ClearCalls();
}

CSetList& SettingsPagesFixture::List() const {
    return *page->List();
}

QAbstractButton* SettingsPagesFixture::Button(int controlId) const {
    // Null when the control is not a button.
    return qobject_cast<QAbstractButton*>(page->GetDlgItem(controlId));
}

void SettingsPagesFixture::Press(int controlId) const {
    UserClick(Button(controlId));
}

QStringList SettingsPagesFixture::Row(int listRow) const {
    QStringList texts;
    for (int column = 0; column < List().ColumnCount(); ++column) texts << List().GetCellText(listRow, column);
    return texts;
}

QStringList SettingsPagesFixture::Column(int column) const {
    QStringList texts;
    for (int row = 0; row < List().GetItemCount(); ++row) texts << List().GetCellText(row, column);
    return texts;
}

QStringList SettingsPagesFixture::Headings() const {
    QStringList texts;
    for (int column = 0; column < List().GetColumnCount(); ++column) texts << List().GetColumnHeading(column);
    return texts;
}

void SettingsPagesFixture::ClickRow(int listRow) const {
    // Scroll first: the cell's rectangle is taken afterwards, so the click lands inside the
    // viewport.
    List().EnsureVisible(listRow, false);
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, List().GetCellRect(listRow, 2).center());
}

std::vector<uint8_t> SettingsPagesFixture::Settings(uint8_t unit, bool deviceCopy) {
    DataBlock block(nullptr, 256, kUnitSettings, DataBlock::kModePlain, 0,
                    deviceCopy ? DataBlock::kSelectorDevice : DataBlock::kSelectorEdit);
    hub.Model().GetUnitData(unit, &block);
    if (block.pData == nullptr) return {};
    // Copied out because the block is local to this call.
    return std::vector<uint8_t>(block.pData, block.pData + block.wLength);
}

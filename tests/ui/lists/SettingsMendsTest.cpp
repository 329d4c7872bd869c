/*
 * Edits a settings page the way a user does, with clicks, typing and the context menu, then
 * compares the text and colour the list draws, the text its cells hold and the bytes stored as the
 * unit's edit settings. Each test opens a page over the fixture's hub and finds its rows by
 * setting number. The hub outlives a page, so a value written through one page is still there when
 * the next one opens.
 */
#include <QApplication>
#include <QClipboard>
#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <iterator>

#include "data/DataBlock.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/lists/SettingsPageFixture.h"
#include "ui/lists/pages/SettingsStation.h"

namespace {

using namespace SettingsStation;

const QString kMask = QString::fromLatin1(CSetList::kMaskText);

class SettingsMendsTest : public SettingsPageFixture {
protected:
    // Samples one pixel 3 in from the cell's top right corner, to read the background rather than
    // the border or the text. The row must be in view, because the image covers the viewport
    // alone; RowOf scrolls to the row it returns.
    QColor ValueCellColour(int row) {
        const QImage image = List().viewport()->grab().toImage();
        const QRect cell = List().GetCellRect(row, ValueColumn());
        return image.pixel(cell.right() - 3, cell.top() + 3);
    }
};

TEST_F(SettingsMendsTest, PasswordsAreMaskedInBothValueColumnsAndStillMarkedWhenChanged) {
    Open(0, kOpcUa);
    for (int settingNo : {75, 80, 82, 84}) {
        const int row = RowOf(settingNo);
        EXPECT_EQ(List().GetDrawnText(row, ValueColumn()), kMask) << settingNo;
        EXPECT_EQ(List().GetDrawnText(row, ValueColumn() - 1), kMask) << settingNo;
        EXPECT_EQ(ValueCellColour(row), QColor(Qt::white)) << settingNo;
    }
    // The mask is confined to the value columns: column 1 of the same row is drawn as its cell
    // holds it.
    EXPECT_EQ(List().GetDrawnText(RowOf(80), 1), List().GetCellText(RowOf(80), 1));
    for (int settingNo : {74, 79, 81, 83})
        EXPECT_NE(List().GetDrawnText(RowOf(settingNo), ValueColumn()), kMask) << settingNo;
    EXPECT_EQ(List().GetDrawnText(RowOf(79), ValueColumn()), QStringLiteral("opcuser"));

    // Setting 80 keeps its text from offset 128, so this makes its set value differ from the
    // current one. Both are drawn as the same mask, which leaves the amber cell to show the
    // change.
    std::vector<uint8_t> changed(16, 0);
    changed[0] = 'x';
    hub.Model().SetUnitData(kOpcUa, DataBlock(changed.data(), 16, kUnitSettings, DataBlock::kModeViewOffset,
                                              128, DataBlock::kSelectorEdit));
    page->UpdateView();
    EXPECT_EQ(ValueCellColour(RowOf(80)), CSetList::kAmber);
    EXPECT_EQ(List().GetDrawnText(RowOf(80), ValueColumn()), kMask);
}

TEST_F(SettingsMendsTest, PasswordBoxMasksWhatIsTypedAndTheRowIsNeverCopied) {
    Open(0, kOpcUa);
    ClickValue(RowOf(80));
    ASSERT_TRUE(page->TextEditor()->isVisible());
    EXPECT_EQ(page->TextEditor()->echoMode(), QLineEdit::Password);
    EnterInto(page->TextEditor(), QStringLiteral("newpass"));
    EXPECT_EQ(EditBytes(128, 8), (std::vector<uint8_t>{'n', 'e', 'w', 'p', 'a', 's', 's', 0}));

    // The same text box serves both kinds of setting, so its echo mode must return to normal after
    // a password.
    ClickValue(RowOf(79));
    EXPECT_EQ(page->TextEditor()->echoMode(), QLineEdit::Normal);
    CommitWithEnter(page->TextEditor());

    // A fresh page: no row chosen for copying yet.
    page->Window()->hide();
    Open(0, kOpcUa);
    // A known text goes in first, so that anything the menu copied would replace it and show.
    QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
    // Copy is greyed on the password row: a click on it leaves the menu open and copies nothing.
    RightClick(RowOf(84));
    QMenu* menu = page->ContextMenu();
    ASSERT_TRUE(WaitUntilExposed(menu));
    QAction* copy = menu->actions().at(0);
    EXPECT_FALSE(copy->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([menu] { return !menu->isVisible(); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("left alone"));
}

TEST_F(SettingsMendsTest, TextsAreWrittenAndShownAsUtf8Bytes) {
    const struct {
        QString text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {QStringLiteral("a+b~c"), {'a', '+', 'b', '~', 'c', 0}},
        {QStringLiteral("é"), {0xC3, 0xA9, 0}},
        {QStringLiteral("日本"), {0xE6, 0x97, 0xA5, 0xE6, 0x9C, 0xAC, 0}},
        {QStringLiteral("a b"), {'a', ' ', 'b', 0}},
    };
    // The bytes compared include the closing zero, which catches leftovers of the text before: "é"
    // must put its zero at the third byte, where the 'b' of "a+b~c" stood.
    for (const auto& c : cases) {
        Open(0, kOpcUa);
        ClickValue(RowOf(74));
        EnterInto(page->TextEditor(), c.text);
        EXPECT_EQ(EditBytes(64, static_cast<int>(c.bytes.size())), c.bytes) << c.text.toStdString();
        EXPECT_EQ(SetValue(74), c.text);
        page->Window()->hide();
    }
}

TEST_F(SettingsMendsTest, ATextWhoseBytesExceedTheItemIsRefused) {
    Open(0, kOpcUa);
    CMsgBoxAnswerer answerer;
    // The answer is set up beforehand, because the message appears while EnterInto is still
    // running.
    answerer.Answer(1);
    ClickValue(RowOf(74));
    EnterInto(page->TextEditor(), QStringLiteral("日本語のテキスト"));  // 8 characters, 24 bytes
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("The number of input characters are exceeded "));
    EXPECT_EQ(SetUnitDataCalls(), 0);
    EXPECT_EQ(SetValue(74), QStringLiteral("admin"));
}

TEST_F(SettingsMendsTest, ConnectorRowsReadAndWriteTheirOwnConnector) {
    Open(1, kDigitalInOut);
    ASSERT_EQ(page->ElementCount(), 4);
    ASSERT_EQ(page->ItemCount(), 2);
    ClickValue(RowOf(8, 3));
    // Cleared once the drop-down is open, so the first write found below is the one the choice
    // causes.
    hub.ClearCalls();
    Choose(QStringLiteral("ON"));
    // The look-up right before the write names element 3.
    const std::vector<std::string>& calls = hub.Calls();
    const auto write = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("SetUnitData", 0) == 0;
    });
    ASSERT_NE(write, calls.end());
    // Searches backwards from the write, so it finds the nearest look-up before it and not an
    // earlier one for another element.
    const auto lookUp =
        std::find_if(std::make_reverse_iterator(write), calls.rend(),
                     [](const std::string& call) { return call.rfind("RetrieveMemMap", 0) == 0; });
    ASSERT_NE(lookUp, calls.rend());
    EXPECT_EQ(*lookUp, "RetrieveMemMap(3,e3,#8)");
    // Setting 8: one byte at 10, one bit per connector counted from the least significant bit.
    EXPECT_EQ(EditBytes(10, 1), std::vector<uint8_t>{0x08});
    // Element 3 is bit 3, 1 << 3 = 0x08. Its neighbour stays off, and so does the current value,
    // since the choice changes the edit settings alone.
    EXPECT_EQ(SetValue(8, 3), QStringLiteral("ON"));
    EXPECT_EQ(SetValue(8, 1), QStringLiteral("OFF"));
    EXPECT_EQ(CurrentValue(8, 3), QStringLiteral("OFF"));
}

}  // namespace

/*
 * Drives the Copy and Paste commands of the settings page through its context menu and Ctrl+C, and
 * checks the clipboard text, the edited bytes, the warning boxes and the count of unit writes. A
 * typical test opens a unit, copies a row as text, then pastes on a row of another unit or channel
 * and compares the bytes with a worked result. SetUp must deliver the unit images before a page
 * opens on them. The clipboard is shared state, so each test starts from a known marker text.
 * Refused pastes must show exactly one box and leave the bytes as they were.
 */
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/WaitUntil.h"
#include "ui/lists/SettingsPageFixture.h"
#include "ui/lists/pages/SettingsStation.h"
#include "ui/texts/ThreadUiLanguage.h"

namespace {

using namespace SettingsStation;

// Setting 11 of a digital input unit: 4 bytes from 244, 2 bits per point; point 2 lies at bit
// position 4, that is bits 2 and 3 of byte 247.
constexpr int kSetting = 11;
constexpr int kPoint = 2;
// The text a copy of point 2 gives when it holds 3. The posbyte 00F4 is 244, the first byte of the
// whole setting and not the byte 247 that holds the point; posbit 04 is the point's place within
// the setting. The value stands at the top of set: 3 in 2 bits is binary 11, followed by 30 zero
// bits, which gives C0000000.
const QString kCopied = QStringLiteral(
    "{\"copy_info\": {\"unit\": \"2B080100\",\"no\" : \"04\"},\"copy_list\": "
    "[{\"posbyte\":\"00F4\", \"posbit\": \"04\",\"set\":\"C0000000\"},]}");

class SettingsClipboardTest : public SettingsPageFixture {
protected:
    // Gives the two units of one kind different values in the same setting, so that a value copied
    // from the first shows up as a change in the second.
    void SetUp() override {
        SettingsPageFixture::SetUp();
        std::vector<uint8_t> source = InitialSettings(kDigitalInA);
        // 0x30 is 00 11 00 00 in pairs of bits, points 3 down to 0, so only point 2 is set.
        source[247] = 0x30;  // point 2 = 3
        ASSERT_TRUE(DeliverSettings(hub, kDigitalInA, source));
        std::vector<uint8_t> target = InitialSettings(kDigitalInB);
        target[246] = 0xAA;
        // 0xC5 is 11 00 01 01, points 3 down to 0. Pasting 3 into point 2 turns it into 11 11 01
        // 01, which is 0xF5; any other result means that a neighbouring point was touched. The
        // 0xAA in byte 246 guards the byte before it in the same way.
        target[247] = 0xC5;  // point 2 = 0, the other points not
        ASSERT_TRUE(DeliverSettings(hub, kDigitalInB, target));
        // A marker text: a copy that does nothing leaves it in place, so it can be told from one
        // that wrote something.
        QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
    }
    QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    // Puts the text on the clipboard first, then chooses the second menu entry, Paste, on the row
    // of point 2.
    void PasteText(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        ChooseFromMenu(RowOf(kSetting, kPoint), 1);
    }
    // Escape goes to the menu itself, and the wait makes sure it is gone before the test sends its
    // next click or key to the list.
    void CloseMenu() {
        QTest::keyClick(page->ContextMenu(), Qt::Key_Escape);
        ASSERT_TRUE(WaitUntil([this] { return !page->ContextMenu()->isVisible(); }));
    }
};

// Besides the texts, each entry must carry its command number as data, and both must be enabled on
// a setting row whatever the language.
TEST_F(SettingsClipboardTest, ContextMenuSpeaksTheChosenLanguage) {
    const struct {
        uint16_t language;
        QString copy;
        QString paste;
    } cases[] = {
        {0x0409, QStringLiteral("Copy"), QStringLiteral("Paste")},
        {0x0411, QStringLiteral("コピー"), QStringLiteral("貼り付け")},
        {0x0804, QStringLiteral("复制"), QStringLiteral("粘贴")},
    };
    // The language belongs to the thread and would outlast this test, so it is kept here and put
    // back at the end.
    const uint16_t before = GetThreadUiLanguage();
    Open(2, kDigitalInA);
    // The language changes while the page is open: the next menu follows it.
    for (const auto& c : cases) {
        SetThreadUiLanguage(c.language);
        RightClick(RowOf(kSetting, kPoint));
        const QList<QAction*> actions = page->ContextMenu()->actions();
        ASSERT_EQ(actions.size(), 2);
        EXPECT_EQ(actions[0]->text(), c.copy);
        EXPECT_EQ(actions[1]->text(), c.paste);
        EXPECT_TRUE(actions[0]->isEnabled());
        EXPECT_TRUE(actions[1]->isEnabled());
        EXPECT_EQ(actions[0]->data().toInt(), CListTmpDlg::kCopyMenu);
        EXPECT_EQ(actions[1]->data().toInt(), CListTmpDlg::kPasteMenu);
        CloseMenu();
    }
    SetThreadUiLanguage(before);
}

// A heading row holds no value: Copy is greyed there, and a paste on it says where to paste.
TEST_F(SettingsClipboardTest, OnAHeadingRowCopyIsGreyedAndPasteSaysWhy) {
    // A valid copy goes onto the clipboard first, so the refusal on the heading below can only
    // come from the row and not from the text.
    Open(2, kDigitalInA);
    ChooseFromMenu(RowOf(kSetting, kPoint), 0);
    ASSERT_EQ(Clipboard(), kCopied);
    page->Window()->hide();

    Open(2, kDigitalInB);
    const int heading = page->HeaderRowOf(kPoint);
    ASSERT_GE(heading, 0);
    RightClick(heading);
    QMenu* menu = page->ContextMenu();
    // The menu has to be on screen before its entries are measured and clicked with the mouse.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* copy = menu->actions().at(0);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(menu->actions().at(1)->isEnabled());
    const QRect place = menu->actionGeometry(copy);
    // A real click on the greyed entry: the clipboard must still hold the text of point 2
    // afterwards.
    QTest::mouseMove(menu, place.center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
    EXPECT_EQ(Clipboard(), kCopied);
    CloseMenu();

    const std::vector<uint8_t> before = EditBytes(0, 256);
    // Clears the recorded calls so that the zero expected below counts this paste alone.
    hub.ClearCalls();
    CMsgBoxAnswerer answerer;
    answerer.Answer(1);
    ChooseFromMenu(page->HeaderRowOf(kPoint), 1);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("Right-click a setting row to paste into."));
    EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(SetUnitDataCalls(), 0);
    EXPECT_EQ(EditBytes(0, 256), before);

    // The copied value still pastes on the setting's own row.
    ChooseFromMenu(RowOf(kSetting, kPoint), 1);
    // The count stays at the one box from the heading row, so this paste raised none.
    EXPECT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(EditBytes(244, 4), (std::vector<uint8_t>{0x00, 0x00, 0xAA, 0xF5}));
}

// The empty copy range, -1, is checked after the copy and again after the paste, since neither may
// leave rows marked for the next command.
TEST_F(SettingsClipboardTest, CopyPutsTheTextAndPasteChangesOnlyThoseBits) {
    Open(2, kDigitalInA);
    ChooseFromMenu(RowOf(kSetting, kPoint), 0);
    EXPECT_EQ(Clipboard(), kCopied);
    EXPECT_EQ(page->CopyFirst(), -1);
    page->Window()->hide();

    Open(2, kDigitalInB);
    ChooseFromMenu(RowOf(kSetting, kPoint), 1);
    EXPECT_EQ(EditBytes(244, 4), (std::vector<uint8_t>{0x00, 0x00, 0xAA, 0xF5}));
    EXPECT_EQ(page->CopyFirst(), -1);
}

TEST_F(SettingsClipboardTest, CtrlCCopiesTheChosenRowAndNothingWithoutOne) {
    Open(2, kDigitalInA);
    // No row has been chosen since the page opened, so the keys must leave the marker text alone.
    QTest::keyClick(&List(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), QStringLiteral("left alone"));
    // The right click chooses the row, and the choice has to survive closing the menu without a
    // command.
    RightClick(RowOf(kSetting, kPoint));
    CloseMenu();
    QTest::keyClick(&List(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), kCopied);
}

TEST_F(SettingsClipboardTest, BlanksAnywhereStillPaste) {
    Open(2, kDigitalInB);
    QString spaced;
    // Puts a space before and a tab after every character, even inside names and hexadecimal
    // digits, so the paste must drop blanks everywhere and not only between the parts.
    for (const QChar c : kCopied) spaced += QStringLiteral(" ") + c + QStringLiteral("\t");
    PasteText(spaced);
    EXPECT_EQ(EditBytes(244, 4), (std::vector<uint8_t>{0x00, 0x00, 0xAA, 0xF5}));
}

TEST_F(SettingsClipboardTest, APasteThatCannotApplySaysWhyAndWritesNothing) {
    // Builds a whole clipboard text from the unit, the setting's no and the list of entries, so
    // that a case can spoil one part and keep the rest valid.
    auto with = [](const char* unit, const char* no, const char* list) {
        return QStringLiteral("{\"copy_info\": {\"unit\": \"%1\",\"no\" : \"%2\"},\"copy_list\": [%3]}")
            .arg(QLatin1String(unit), QLatin1String(no), QLatin1String(list));
    };
    // Builds one list entry with the trailing comma that a real copy also has. It returns bytes
    // because the result is handed on as a plain character pointer.
    auto entry = [](const char* posbyte, const char* posbit, const char* set) {
        return QStringLiteral("{\"posbyte\":\"%1\", \"posbit\": \"%2\",\"set\":\"%3\"},")
            .arg(QLatin1String(posbyte), QLatin1String(posbit), QLatin1String(set))
            .toLatin1();
    };
    const QByteArray good = entry("00F4", "04", "C0000000");
    const QString noCopy = QStringLiteral("The clipboard holds no copied settings.");
    const QString otherKind = QStringLiteral("The copied settings are of another unit kind.");
    const QString otherSetting = QStringLiteral("The copied setting is not the setting of this row.");
    // The first two cases are well formed but do not fit the row, and each has its own message.
    // The rest cannot be read as a copy and share one message. The odd cases drop digits, such as
    // 0F4 with three digits in place of 00F4, while the others keep the length and put in a
    // character that is not hexadecimal.
    const struct {
        const char* name;
        QString text;
        QString why;
    } cases[] = {
        {"another unit kind", with("2B100002", "04", good), otherKind},
        {"another setting", with("2B080100", "04", entry("00E6", "03", "C0000000")), otherSetting},
        {"empty", QString(), noCopy},
        {"plain text", QStringLiteral("left alone"), noCopy},
        {"no 12", with("2B080100", "12", good), noCopy},
        {"no entries", with("2B080100", "04", ""), noCopy},
        {"odd unit", with("2B08010", "04", good), noCopy},
        {"unit not hexadecimal", with("2B0801XY", "04", good), noCopy},
        {"odd no", with("2B080100", "4", good), noCopy},
        {"odd posbyte", with("2B080100", "04", entry("0F4", "04", "C0000000")), noCopy},
        {"posbyte not hexadecimal", with("2B080100", "04", entry("00G4", "04", "C0000000")), noCopy},
        {"odd posbit", with("2B080100", "04", entry("00F4", "4", "C0000000")), noCopy},
        {"posbit not hexadecimal", with("2B080100", "04", entry("00F4", "0Z", "C0000000")), noCopy},
        {"odd set", with("2B080100", "04", entry("00F4", "04", "C00")), noCopy},
        {"set not hexadecimal", with("2B080100", "04", entry("00F4", "04", "CX000000")), noCopy},
    };
    Open(2, kDigitalInB);
    const std::vector<uint8_t> before = EditBytes(0, 256);
    for (const auto& c : cases) {
        // A new answerer for each case makes the count of one box belong to that case only.
        CMsgBoxAnswerer answerer;
        answerer.Answer(1);
        hub.ClearCalls();
        PasteText(c.text);
        ASSERT_EQ(answerer.Seen().size(), 1u) << c.name;
        EXPECT_EQ(answerer.Seen()[0].text, c.why) << c.name;
        EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Warning) << c.name;
        EXPECT_EQ(SetUnitDataCalls(), 0) << c.name;
        EXPECT_EQ(EditBytes(0, 256), before) << c.name;
    }
}

// Clicking a value cell makes its row the last edited one, and the menu must not fall back to it.
// Channel 2 is copied, channel 0 is edited and left, and the paste goes to channel 1.
TEST_F(SettingsClipboardTest, CopyAndPasteActOnTheRightClickedRowNotOnTheLastEditedOne) {
    // Setting 18 holds channel c in byte 43 - c: channels 0 to 3 hold 4, 3, 2 and 0.
    Open(2, kAnalog4);
    ChooseFromMenu(RowOf(18, 2), 0);
    ClickValue(RowOf(18, 0));
    ASSERT_TRUE(page->ChoiceEditor()->view()->isVisible());
    DismissByEscape(page->ChoiceEditor());
    const std::vector<uint8_t> before = EditBytes(0, 256);
    ChooseFromMenu(RowOf(18, 1), 1);
    std::vector<uint8_t> expected = before;
    // Channel 1 lies in byte 43 - 1 = 42 and takes the 2 of channel 2; the full comparison shows
    // that no other byte moved.
    expected[42] = 0x02;
    EXPECT_EQ(EditBytes(0, 256), expected);
    EXPECT_EQ(SetValue(18, 1), SetValue(18, 2));

    // A copy after a value click takes the right-clicked row too.
    QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
    ClickValue(RowOf(18, 3));
    DismissByEscape(page->ChoiceEditor());
    ChooseFromMenu(RowOf(18, 0), 0);
    // Channel 0 holds 4 in a whole byte, so set begins with 04 and is filled with zeros to eight
    // digits.
    EXPECT_TRUE(Clipboard().contains(QStringLiteral("\"set\":\"04000000\""))) << Clipboard().toStdString();
}

// The refusal depends on the kind of unit and not on the clipboard, so even a matching text gets
// the message, in the language set before the page opens.
TEST_F(SettingsClipboardTest, APasteOnATerminalUnitSaysItHasNoChannelsInEveryLanguage) {
    const struct {
        uint16_t language;
        QString text;
    } cases[] = {
        {0x0409, QStringLiteral("Paste copies settings between channels, and this unit has no channels.")},
        {0x0411, QStringLiteral("貼り付けはチャンネル間で設定をコピーします。このユニットにはチャンネルがありません。")},
        {0x0804, QStringLiteral("粘贴用于在通道之间复制设定，此单元没有通道。")},
    };
    const uint16_t before = GetThreadUiLanguage();
    for (const auto& c : cases) {
        SetThreadUiLanguage(c.language);
        Open(0, kOpcUa);
        // Even the text just copied from the same row.
        ChooseFromMenu(RowOf(45), 0);
        CMsgBoxAnswerer answerer;
        answerer.Answer(1);
        ChooseFromMenu(RowOf(45), 1);
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].text, c.text);
        EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(SetUnitDataCalls(), 0);
        // Byte 20 holds setting 45 and must still be 0x10, that is 16.
        EXPECT_EQ(EditBytes(20, 1), std::vector<uint8_t>{0x10});
        page->Window()->hide();
    }
    SetThreadUiLanguage(before);
}

}  // namespace

namespace {

// Setting 5 of the 16-point output unit: 24 bits per point in 48 bytes from byte 16, point 0
// the most significant, at bit position 360 (0x168).
TEST_F(SettingsClipboardTest, ABitPositionPastOneByteIsCopiedLeastSignificantByteFirstAndPastes) {
    // The value is stored most significant byte first: 12345 is 0x003039, so bytes 16 to 18 hold
    // 00 30 39. The position 0x168 needs two bytes and is written low byte first, as 6801, while
    // posbyte stays high byte first, as 0010 for 16.
    std::vector<uint8_t> image = InitialSettings(kDigitalOut);
    image[16] = 0x00;
    image[17] = 0x30;
    image[18] = 0x39;  // point 0 = 12345
    ASSERT_TRUE(DeliverSettings(hub, kDigitalOut, image));
    Open(2, kDigitalOut);
    ChooseFromMenu(RowOf(5, 0), 0);
    EXPECT_TRUE(Clipboard().contains(QStringLiteral("\"posbyte\":\"0010\", \"posbit\": \"6801\",\"set\":\"003039")))
        << Clipboard().toStdString();
    // Point 3 starts 3 * 3 = 9 bytes after point 0, at byte 25, so the value appears in the last
    // three of the 12 bytes compared below, and points 1 and 2 between them stay zero.
    ChooseFromMenu(RowOf(5, 3), 1);
    EXPECT_EQ(SetValue(5, 3), QStringLiteral("12345"));
    EXPECT_EQ(EditBytes(16, 12), (std::vector<uint8_t>{0x00, 0x30, 0x39, 0, 0, 0, 0, 0, 0, 0x00, 0x30, 0x39}));
}

}  // namespace

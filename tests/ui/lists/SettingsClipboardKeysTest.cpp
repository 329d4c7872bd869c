#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <vector>

#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/lists/SettingsPageFixture.h"
#include "ui/lists/pages/SettingsStation.h"

namespace {

using namespace SettingsStation;

// Setting 18 of the 4-channel analog unit holds channel c in byte 43 - c: channels 0 to 3 hold
// 4, 3, 2 and 0.
constexpr int kSetting = 18;

// Ctrl+C and Ctrl+V act on the row chosen with the keys (the list's current row), whichever row
// was right-clicked before.
class SettingsClipboardKeysTest : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        Open(2, kAnalog4);
        QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
    }
    QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (!page->Window()->isActiveWindow()) {
            page->Window()->activateWindow();
            ASSERT_TRUE(WaitUntilActive(page->Window()));
        }
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Down or Up until the current row is the row.
    void MoveTo(int listRow) {
        ASSERT_GE(listRow, 0);
        for (int step = 0; step < 200 && List().CurrentRow() != listRow; ++step)
            Press(List().CurrentRow() < listRow ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(List().CurrentRow(), listRow);
    }
    // A right click on the row that opens the context menu, closed again with Escape.
    void RightClickAndLeave(int listRow) {
        RightClick(listRow);
        ASSERT_TRUE(WaitUntil([this] { return page->ContextMenu()->isVisible(); }));
        QTest::keyClick(page->ContextMenu(), Qt::Key_Escape);
        ASSERT_TRUE(WaitUntil([this] { return !page->ContextMenu()->isVisible(); }));
    }
};

TEST_F(SettingsClipboardKeysTest, CtrlCCopiesTheRowChosenWithTheKeys) {
    const int channel0 = RowOf(kSetting, 0);
    const int channel2 = RowOf(kSetting, 2);
    RightClickAndLeave(channel0);
    TabTo(&List());
    MoveTo(channel2);
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Clipboard().contains(QStringLiteral("\"set\":\"02000000\""))) << Clipboard().toStdString();
    EXPECT_EQ(page->CopyFirst(), -1) << "every copy ends with the range empty";
}

TEST_F(SettingsClipboardKeysTest, CtrlVPastesIntoTheRowChosenWithTheKeysOnly) {
    const int channel1 = RowOf(kSetting, 1);
    const int channel2 = RowOf(kSetting, 2);
    const int channel3 = RowOf(kSetting, 3);
    TabTo(&List());
    MoveTo(channel2);
    Press(Qt::Key_C, Qt::ControlModifier);
    const std::vector<uint8_t> before = EditBytes(0, 256);
    // A right click elsewhere, then the keys choose the row the value goes to.
    RightClickAndLeave(channel3);
    MoveTo(channel1);
    // A paste that cannot apply says why in a box, which no one answers here.
    CMsgBoxAnswerer answerer;
    Press(Qt::Key_V, Qt::ControlModifier);
    std::vector<uint8_t> expected = before;
    expected[42] = 0x02;
    EXPECT_EQ(EditBytes(0, 256), expected) << "only channel 1 takes the value";
    EXPECT_EQ(SetValue(kSetting, 1), SetValue(kSetting, 2));
    EXPECT_EQ(page->CopyFirst(), -1) << "every paste ends with the range empty";

    // The next paste goes where the keys are now, not to the row pasted into before.
    MoveTo(channel3);
    Press(Qt::Key_V, Qt::ControlModifier);
    expected[40] = 0x02;
    EXPECT_EQ(EditBytes(0, 256), expected);
}

// In an open number or text box the keys act on its text, as in any text box.
class SettingsBoxKeysTest : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        Open(0, kOpcUa);
    }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    static void PressIn(QLineEdit* box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, key, modifiers);
    }
};

TEST_F(SettingsBoxKeysTest, CtrlVPastesANumberIntoTheOpenBox) {
    CMsgBoxAnswerer answerer;
    QGuiApplication::clipboard()->setText(QStringLiteral("25"));
    ClickValue(RowOf(45));
    QLineEdit* box = page->NumberEditor();
    ASSERT_TRUE(box->isVisible());
    PressIn(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("25"));
    CommitWithEnter(box);
    EXPECT_EQ(SetValue(45), QStringLiteral("25"));
    EXPECT_TRUE(answerer.Seen().empty());
}

TEST_F(SettingsBoxKeysTest, CopyCutSelectAllAndPasteActOnTheTextOfTheOpenBox) {
    struct Case {
        const char* name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;  // after the box opens, all selected
        QString box;
        QString clipboard;
    };
    const Case cases[] = {
        {"Ctrl+C", {{Qt::Key_C, Qt::ControlModifier}}, QStringLiteral("admin"), QStringLiteral("admin")},
        {"Ctrl+X", {{Qt::Key_X, Qt::ControlModifier}}, QString(), QStringLiteral("admin")},
        {"Ctrl+V", {{Qt::Key_V, Qt::ControlModifier}}, QStringLiteral("from a sheet"), QStringLiteral("from a sheet")},
        {"End, Ctrl+A, x",
         {{Qt::Key_End, Qt::NoModifier}, {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_X, Qt::NoModifier}},
         QStringLiteral("x"),
         QStringLiteral("from a sheet")},
    };
    const std::vector<uint8_t> before = EditBytes(0, 256);
    for (const Case& c : cases) {
        CMsgBoxAnswerer answerer;
        QGuiApplication::clipboard()->setText(QStringLiteral("from a sheet"));
        ClickValue(RowOf(74));
        QLineEdit* box = page->TextEditor();
        ASSERT_TRUE(box->isVisible()) << c.name;
        for (const auto& [key, modifiers] : c.keys) PressIn(box, key, modifiers);
        EXPECT_EQ(box->text(), c.box) << c.name;
        EXPECT_EQ(Clipboard(), c.clipboard) << c.name;
        EXPECT_TRUE(answerer.Seen().empty()) << c.name;
        // Escape leaves the box and writes nothing.
        PressIn(box, Qt::Key_Escape);
        EXPECT_FALSE(box->isVisible()) << c.name;
        EXPECT_EQ(EditBytes(0, 256), before) << c.name;
    }
}

}  // namespace

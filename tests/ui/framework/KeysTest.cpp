/*
 * Presses real keys on the controls of a sample tabbed window and checks what each control did and
 * that the window stayed open. The table test opens a fresh window per row, tabs to one control,
 * sends one key and compares signals, text and pop-up with the row. The other tests share the
 * window the fixture opens and look at the end of an edit's input, the tips of disabled controls
 * and the hand cursor. The interface language is state outside the window, so the fixture puts it
 * back after each test.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/CSampleTabbedWindow.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/texts/CLanguage.h"
#include "ui/texts/LoadStringById.h"

namespace {

// The sample window shown with its page; each key case meets the controls as they open.
struct ShownSampleWindow {
    // The fixture closes its window in TearDown and this destructor closes it again, so
    // DestroyPages and DestroyWindow must bear a second call.
    ~ShownSampleWindow() { Close(); }
    // Keys need a window that is really on screen, hence the wait. ASSERT_TRUE compiles only in a
    // function returning void, so this cannot move into a constructor.
    void Show() {
        window.CreateWindow();
        window.Window()->show();
        ASSERT_TRUE(WaitUntilExposed(window.Window()));
    }
    void Close() {
        window.DestroyPages();
        window.DestroyWindow();
    }
    CSampleTabbedWindow window{nullptr, 1};
    // Bound to a page inside window, so it must stay declared after it: members are initialised in
    // the order of their declaration.
    CSamplePage& page = window.SamplePage(0);
};

class KeysTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        shown.Show();
    }
    // The window goes before the base class cleans up, and the language returns to 0x0009 because
    // a test here switches it to 0x0011.
    void TearDown() override {
        shown.Close();
        GetLanguageHolder().SetUiLanguage(0x0009);
        GuiTest::TearDown();
    }

    ShownSampleWindow shown;
    // Short names into shown, which must therefore be declared first.
    CSampleTabbedWindow& window = shown.window;
    CSamplePage& page = shown.page;
};

// Counts the focus-out events a control receives, as the program's editors watch them.
class FocusOutCounter : public QObject {
public:
    explicit FocusOutCounter(QWidget* control) { control->installEventFilter(this); }
    int count = 0;

protected:
    // Returning false lets the event go on to the control, so counting does not change how it
    // behaves.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) ++count;
        return false;
    }
};

enum class Key { Enter, Escape, Space, Letter };

// Indexed by the enum's value: a new Key needs its name at the same position here.
const char* KeyName(Key key) {
    static const char* const kNames[] = {"Enter", "Escape", "Space", "Letter"};
    return kNames[static_cast<int>(key)];
}

void Press(QWidget* control, Key key) {
    switch (key) {
        case Key::Enter:
            QTest::keyClick(control, Qt::Key_Return);
            break;
        case Key::Escape:
            QTest::keyClick(control, Qt::Key_Escape);
            break;
        case Key::Space:
            QTest::keyClick(control, Qt::Key_Space, Qt::NoModifier);
            break;
        case Key::Letter:
            // The letter is "b" because the combo and the list start on Alpha and should jump to
            // Beta by its first letter.
            QTest::keyClicks(control, QStringLiteral("b"));
            break;
    }
}

// What a key did to a control: the signals it fired and the state it left.
struct Effect {
    int clicks = 0;            // button clicked / check box toggled / edit's end of input / list activated
    QString text;              // edit text, combo or list current text, check state
    bool popupShown = false;   // combo pop-up
};

TEST_F(KeysTest, EveryControlByEveryKey) {
    struct Row {
        const char* control;
        Key key;
        Effect expected;
    };
    // Enter works the controls here and Space does not: a stock Qt button or check box reacts to
    // Space, but these rows expect no click and an unchanged check. Escape has no effect on any
    // control.
    const Row rows[] = {
        {"edit", Key::Enter, {1, QString(), false}},
        {"edit", Key::Escape, {0, QString(), false}},
        {"edit", Key::Space, {0, QStringLiteral(" "), false}},
        {"edit", Key::Letter, {0, QStringLiteral("b"), false}},
        {"button", Key::Enter, {1, QString(), false}},
        {"button", Key::Escape, {0, QString(), false}},
        {"button", Key::Space, {0, QString(), false}},
        {"button", Key::Letter, {0, QString(), false}},
        {"checkbox", Key::Enter, {1, QStringLiteral("checked"), false}},
        {"checkbox", Key::Escape, {0, QStringLiteral("unchecked"), false}},
        {"checkbox", Key::Space, {0, QStringLiteral("unchecked"), false}},
        {"checkbox", Key::Letter, {0, QStringLiteral("unchecked"), false}},
        {"combo", Key::Enter, {0, QStringLiteral("Alpha"), false}},
        {"combo", Key::Escape, {0, QStringLiteral("Alpha"), false}},
        {"combo", Key::Space, {0, QStringLiteral("Alpha"), false}},
        {"combo", Key::Letter, {0, QStringLiteral("Beta"), false}},
        {"list", Key::Enter, {1, QStringLiteral("Alpha"), false}},
        {"list", Key::Escape, {0, QStringLiteral("Alpha"), false}},
        {"list", Key::Space, {0, QStringLiteral("Alpha"), false}},
        {"list", Key::Letter, {0, QStringLiteral("Beta"), false}},
    };
    for (const Row& row : rows) {
        const std::string name = std::string(row.control) + " " + KeyName(row.key);
        // A new window for each row keeps one key's effect, such as a checked box or a typed
        // letter, out of the next row.
        ShownSampleWindow fresh;
        fresh.Show();
        CSamplePage& sample = fresh.page;
        // The spies must be in place before the key is sent. Only the target's own spy is read
        // below, so what the other controls emit does not enter the row.
        QSignalSpy editEnded(sample.Edit(), &QLineEdit::editingFinished);
        QSignalSpy clicked(sample.Button(), &QPushButton::clicked);
        QSignalSpy toggled(sample.CheckBox(), &QCheckBox::toggled);
        QSignalSpy activated(sample.List(), &QAbstractItemView::activated);

        const std::string control = row.control;
        // The casts give the branches a common type, which two unrelated control pointers lack.
        // Any name not matched falls through to the list, so a misspelt row would test the list.
        QWidget* target = control == "edit"       ? static_cast<QWidget*>(sample.Edit())
                          : control == "button"   ? sample.Button()
                          : control == "checkbox" ? sample.CheckBox()
                          : control == "combo"    ? static_cast<QWidget*>(sample.Combo())
                                                  : sample.List();
        TabTo(target);
        Press(target, row.key);

        Effect seen;
        if (control == "edit") {
            seen.clicks = static_cast<int>(editEnded.count());
            seen.text = sample.Edit()->text();
        } else if (control == "button") {
            // A button has no state to read, so its text stays null and matches the QString() in
            // its rows.
            seen.clicks = static_cast<int>(clicked.count());
        } else if (control == "checkbox") {
            seen.clicks = static_cast<int>(toggled.count());
            seen.text =
                sample.CheckBox()->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
        } else if (control == "combo") {
            seen.text = sample.Combo()->currentText();
            seen.popupShown = sample.Combo()->view()->isVisible();
        } else {
            seen.clicks = static_cast<int>(activated.count());
            seen.text = sample.List()->currentItem()->text();
        }
        EXPECT_EQ(seen.clicks, row.expected.clicks) << name;
        EXPECT_EQ(seen.text.toStdString(), row.expected.text.toStdString()) << name;
        EXPECT_EQ(seen.popupShown, row.expected.popupShown) << name;
        EXPECT_TRUE(fresh.window.Window()->isVisible()) << name << " closed the dialog";
        EXPECT_TRUE(sample.Window()->isVisible()) << name << " closed the page";
    }
}

// Enter ends the input as the focus leaving would (those who watch the edit see it lose the
// focus), once, while the edit keeps the focus and the window stays open; the focus really
// leaving afterwards ends nothing more.
TEST_F(KeysTest, EnterEndsTheEditsInputOnceAndTheFocusLeavingAddsNoSecond) {
    QSignalSpy editEnded(page.Edit(), &QLineEdit::editingFinished);
    FocusOutCounter focusOuts(page.Edit());
    TypeInto(page.Edit(), QStringLiteral("1 2"));
    CommitWithEnter(page.Edit());
    EXPECT_EQ(editEnded.count(), 1);
    // The edit has seen a focus-out event although, as the next line checks, it still holds the
    // focus.
    EXPECT_EQ(focusOuts.count, 1);
    EXPECT_TRUE(page.Edit()->hasFocus());
    EXPECT_TRUE(window.Window()->isVisible());
    // Now the focus really leaves. QLineEdit would normally report editingFinished here, yet the
    // count must stay at 1. The focus-out count is not compared again, since a real leaving sends
    // its own event.
    TabTo(page.Combo());
    EXPECT_EQ(editEnded.count(), 1);
    EXPECT_EQ(page.Edit()->text(), QStringLiteral("1 2"));
}

TEST_F(KeysTest, DisabledControlShowsTheTipOfItsStringInTheCurrentLanguage) {
    GetLanguageHolder().SetUiLanguage(0x0011);
    page.EnableWithTip(CSamplePage::kButton, false, 463);
    QString japanese;
    LoadStringById(japanese, 463);
    // Without this, an empty string would match an empty tip and the test would pass without
    // showing anything.
    ASSERT_FALSE(japanese.isEmpty());
    EXPECT_FALSE(page.Button()->isEnabled());
    EXPECT_EQ(page.Button()->toolTip(), japanese);

    const QPoint inside = page.Button()->rect().center();
    // The help event is sent by hand, so the test need not hover and wait for the tip to appear.
    // It carries the point both in the button's and in screen coordinates.
    QHelpEvent help(QEvent::ToolTip, inside, page.Button()->mapToGlobal(inside));
    QApplication::sendEvent(page.Button(), &help);
    EXPECT_EQ(QToolTip::text(), japanese);
    // The tip is shared by the whole application and would otherwise stay for later checks.
    QToolTip::hideText();

    // Enabling drops the tip even though the string id is passed again.
    page.EnableWithTip(CSamplePage::kButton, true, 463);
    EXPECT_TRUE(page.Button()->isEnabled());
    EXPECT_TRUE(page.Button()->toolTip().isEmpty());
}

// Two calls that must be ignored: one on a page whose window was not created, one with an id,
// 4242, that belongs to no control of the page.
TEST_F(KeysTest, EnableWithTipWithoutWindowOrControlChangesNothing) {
    CSamplePage windowless("windowless", nullptr);
    windowless.EnableWithTip(CSamplePage::kButton, false, 463);
    page.EnableWithTip(4242, false, 463);
    EXPECT_TRUE(page.Button()->isEnabled());
}

TEST_F(KeysTest, TheHandCursorIsExactlyOverTheOwnControls) {
    const std::vector<std::pair<QWidget*, bool>> controls = {
        {page.Label(), false}, {page.Button(), true}, {page.CheckBox(), true},
        {page.Edit(), false},  {page.Combo(), true},  {page.List(), false},
    };
    for (const auto& [control, own] : controls) {
        // Without WA_SetCursor, cursor() gives the parent's shape, so the attribute is tested
        // first to count only a hand set on the control itself.
        const bool hand = control->testAttribute(Qt::WA_SetCursor) && control->cursor().shape() == Qt::PointingHandCursor;
        EXPECT_EQ(hand, own) << control->metaObject()->className();
    }
}

}  // namespace

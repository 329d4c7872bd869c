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
#include "ui/texts/CLanguage.h"
#include "ui/texts/LoadStringById.h"

namespace {

class KeysTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        window.CreateWindow();
        window.Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Window()));
    }
    void TearDown() override {
        window.DestroyPages();
        window.DestroyWindow();
        GetLanguageHolder().SetUiLanguage(0x0009);
        GuiTest::TearDown();
    }

    CSampleTabbedWindow window{nullptr, 1};
    CSamplePage& page = window.SamplePage(0);
};

enum class Key { Enter, Escape, Space, Letter };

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
    const Row rows[] = {
        {"edit", Key::Enter, {1, QString(), false}},
        {"edit", Key::Escape, {0, QString(), false}},
        {"edit", Key::Space, {0, QString(), false}},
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
        page.Edit()->clear();
        page.CheckBox()->setChecked(false);
        page.Combo()->setCurrentIndex(0);
        page.List()->setCurrentRow(0);
        QSignalSpy editEnded(page.Edit(), &QLineEdit::editingFinished);
        QSignalSpy clicked(page.Button(), &QPushButton::clicked);
        QSignalSpy toggled(page.CheckBox(), &QCheckBox::toggled);
        QSignalSpy activated(page.List(), &QAbstractItemView::activated);

        const std::string control = row.control;
        QWidget* target = control == "edit"       ? static_cast<QWidget*>(page.Edit())
                          : control == "button"   ? page.Button()
                          : control == "checkbox" ? page.CheckBox()
                          : control == "combo"    ? static_cast<QWidget*>(page.Combo())
                                                  : page.List();
        target->setFocus();
        Press(target, row.key);

        Effect seen;
        if (control == "edit") {
            seen.clicks = static_cast<int>(editEnded.count());
            seen.text = page.Edit()->text();
        } else if (control == "button") {
            seen.clicks = static_cast<int>(clicked.count());
        } else if (control == "checkbox") {
            seen.clicks = static_cast<int>(toggled.count());
            seen.text = page.CheckBox()->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
        } else if (control == "combo") {
            seen.text = page.Combo()->currentText();
            seen.popupShown = page.Combo()->view()->isVisible();
        } else {
            seen.clicks = static_cast<int>(activated.count());
            seen.text = page.List()->currentItem()->text();
        }
        EXPECT_EQ(seen.clicks, row.expected.clicks) << name;
        EXPECT_EQ(seen.text, row.expected.text) << name;
        EXPECT_EQ(seen.popupShown, row.expected.popupShown) << name;
        EXPECT_TRUE(window.Window()->isVisible()) << name << " closed the dialog";
        EXPECT_TRUE(page.Window()->isVisible()) << name << " closed the page";
    }
}

TEST_F(KeysTest, EnterEndsTheEditsInputOnceAndTheFocusLeavingAddsNoSecond) {
    QSignalSpy editEnded(page.Edit(), &QLineEdit::editingFinished);
    page.Edit()->setFocus();
    QTest::keyClicks(page.Edit(), QStringLiteral("12"));
    QTest::keyClick(page.Edit(), Qt::Key_Return);
    page.Button()->setFocus();
    EXPECT_EQ(editEnded.count(), 1);
    EXPECT_EQ(page.Edit()->text(), QStringLiteral("12"));
}

TEST_F(KeysTest, DisabledControlShowsTheTipOfItsStringInTheCurrentLanguage) {
    GetLanguageHolder().SetUiLanguage(0x0011);
    page.EnableWithTip(CSamplePage::kButton, false, 463);
    QString japanese;
    LoadStringById(japanese, 463);
    ASSERT_FALSE(japanese.isEmpty());
    EXPECT_FALSE(page.Button()->isEnabled());
    EXPECT_EQ(page.Button()->toolTip(), japanese);

    const QPoint inside = page.Button()->rect().center();
    QHelpEvent help(QEvent::ToolTip, inside, page.Button()->mapToGlobal(inside));
    QApplication::sendEvent(page.Button(), &help);
    EXPECT_EQ(QToolTip::text(), japanese);
    QToolTip::hideText();

    page.EnableWithTip(CSamplePage::kButton, true, 463);
    EXPECT_TRUE(page.Button()->isEnabled());
    EXPECT_TRUE(page.Button()->toolTip().isEmpty());
}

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
        const bool hand = control->testAttribute(Qt::WA_SetCursor) && control->cursor().shape() == Qt::PointingHandCursor;
        EXPECT_EQ(hand, own) << control->metaObject()->className();
    }
}

}  // namespace

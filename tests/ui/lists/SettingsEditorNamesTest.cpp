#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/lists/ReaderLanguages.h"
#include "ui/lists/SettingsPageFixture.h"
#include "ui/lists/pages/SettingsStation.h"
#include "ui/texts/CLanguage.h"

namespace {

using namespace SettingsStation;

// What a screen reader on Linux says for a drop-down: the label bound to it (Qt answers its name
// with its current text), then its value.
QString LabelAndValue(QWidget* control) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    const auto labels = node->relations(QAccessible::Label);
    const QString label = labels.isEmpty() ? QStringLiteral("<no label>") : labels.first().first->text(QAccessible::Name);
    return label + QStringLiteral(", ") + node->text(QAccessible::Value);
}

class SettingsEditorNamesTest : public SettingsPageFixture {
protected:
    // The page's window made active first, as the window manager does when a pop-up over it closes.
    void Activate() {
        if (page->Window()->isActiveWindow()) return;
        page->Window()->activateWindow();
        ASSERT_TRUE(WaitUntilActive(page->Window()));
    }
    void Press(Qt::Key key) {
        Activate();
        QTest::keyClick(QApplication::focusWidget(), key);
    }
};

// The drop-down over a setting's value is heard with the setting it edits, as its row shows it,
// then the value, in every language.
TEST_F(SettingsEditorNamesTest, TheDropDownIsHeardWithTheSettingItEditsAndItsValue) {
    Open(2, kIolinkMaster);
    Activate();
    TabTo(&List());
    for (const int language : {ReaderLanguages::kJapanese, ReaderLanguages::kChinese, ReaderLanguages::kEnglish}) {
        GetLanguageHolder().SetUiLanguage(language);
        page->NotifyState(1, language);
        Press(Qt::Key_Home);
        if (page->ShownRowOf(59, 0) < 0) Press(Qt::Key_Return);
        const int row = page->ShownRowOf(59, 0);
        ASSERT_GE(row, 0);
        for (int step = 0; step < 200 && List().CurrentRow() != row; ++step) Press(Qt::Key_Down);
        ASSERT_EQ(List().CurrentRow(), row);
        const QString setting = List().GetCellText(row, List().ColumnCount() - 3);
        ASSERT_FALSE(setting.isEmpty());
        Press(Qt::Key_Return);
        CCloseUpComboBox* choice = page->ChoiceEditor();
        ASSERT_TRUE(WaitUntil([choice] { return choice->view()->isVisible(); }));
        EXPECT_EQ(LabelAndValue(choice), setting + QStringLiteral(", ") + SetValue(59, 0)) << language;
        DismissByEscape(choice);
    }
}

}  // namespace

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "MenuPageFixture.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"

namespace {

constexpr int kParameterRole = 1;

std::string Example16() {
    return SharedIodd("community-examples/IO-Link-16-SimpleProcessDataDevice-20211215-IODD1.1.xml");
}

// Example 16's parameter menu driven by the keyboard alone: nothing is clicked. Its rows: the two
// items of each channel's record (a number shown in hundredths, and a number with the name
// "Disabled" for 0), the teach-in channel (a choice of three), the "Teach In" command button,
// the teach-in status (read only) and the "Application reset" command button.
class MenuPageKeyboardTest : public MenuPageFixture {
protected:
    void SetUp() override {
        MenuPageFixture::SetUp();
        Open(0, Example16(), kParameterRole);
        ClearRequests();
    }
    // The items of both channels' records carry the names of their shared record type, so the
    // occurrence of the name in the file's order tells the channels apart.
    int RowOf(const std::string& variableId, const std::string& subindex, int occurrence = 0) {
        QString name;
        page->GetItemNameText(variableId, subindex, name);
        for (int row = 0; row < List().GetItemCount(); ++row)
            if (List().GetCellText(row, kName) == name && occurrence-- == 0) return row;
        return -1;
    }
    // The value bytes of the write mails in the queue, as hexadecimal text.
    std::vector<std::string> WrittenValues() {
        std::vector<std::string> values;
        for (const std::string& mail : Queue())
            if (mail[4] == '8') values.push_back(mail.substr(16));
        return values;
    }
    // The list is the control that takes the keys in its window; the window itself may not be
    // the active one right after a pop-up over it closed.
    bool ListTakesTheKeys() { return host->focusWidget() == &List(); }
    CCloseUpComboBox* Combo() { return page->ValueCombo(); }
    QLineEdit* Edit() { return page->ValueEdit(); }
};

// The keys enter on the parameter's name and keep its column from row to row; Right takes them on
// to the values, whose column they keep in turn.
TEST_F(MenuPageKeyboardTest, TabReachesTheListAndTheKeysMoveTheCurrentRow) {
    TabTo(&List());
    EXPECT_EQ(List().CurrentCellRect(), List().GetCellRect(0, kName)) << "Tab";
    const int last = List().GetItemCount() - 1;
    ASSERT_GE(last, 5);
    const struct {
        Qt::Key key;
        int row;
        int column;
    } steps[] = {{Qt::Key_Home, 0, kName},       {Qt::Key_Down, 1, kName},     {Qt::Key_Down, 2, kName},
                 {Qt::Key_Up, 1, kName},         {Qt::Key_End, last, kName},   {Qt::Key_Down, last, kName},
                 {Qt::Key_PageUp, 0, kName},     {Qt::Key_Up, 0, kName},       {Qt::Key_PageDown, last, kName},
                 {Qt::Key_Right, last, kRights}, {Qt::Key_Right, last, kCurrent}, {Qt::Key_Right, last, kSet},
                 {Qt::Key_Up, last - 1, kSet},   {Qt::Key_Home, 0, kSet},      {Qt::Key_Left, 0, kCurrent}};
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(List().CurrentRow(), step.row) << QTest::toString(step.key);
        // The frame marks the cell the keys are on.
        EXPECT_EQ(List().CurrentCellRect(), List().GetCellRect(step.row, step.column)) << QTest::toString(step.key);
        EXPECT_TRUE(List().hasFocus()) << QTest::toString(step.key);
    }
    EXPECT_TRUE(Queue().empty()) << "moving sends nothing";
}

TEST_F(MenuPageKeyboardTest, EnterOpensTheTextFieldAndEnterWritesWhatWasTyped) {
    const int row = RowOf("V_X_ParamChannel1", "1");
    TabTo(&List());
    MoveTo(row);
    ASSERT_EQ(List().CurrentCellRect(), List().GetCellRect(row, kName));
    Press(Qt::Key_Return);
    ASSERT_TRUE(Edit()->isVisible()) << "Enter opens no text field";
    ASSERT_TRUE(Edit()->hasFocus());
    EXPECT_EQ(Edit()->geometry(), List().GetCellRect(row, kSet));
    TypeInto(Edit(), QStringLiteral("12.5"));
    CommitWithEnter(Edit());
    EXPECT_FALSE(Edit()->isVisible());
    const std::vector<std::string> written = WrittenValues();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].substr(0, 4), "04E2") << "12.5 in hundredths";
    // The keys go on in the list, from the parameter's name.
    EXPECT_TRUE(List().hasFocus());
    EXPECT_EQ(List().CurrentCellRect(), List().GetCellRect(row, kName));
    Press(Qt::Key_Down);
    EXPECT_EQ(List().CurrentRow(), row + 1);
}

TEST_F(MenuPageKeyboardTest, F2OpensTheTextFieldAndEscapeLeavesItWritingNothing) {
    const int row = RowOf("V_X_ParamChannel2", "1", 1);
    TabTo(&List());
    MoveTo(row);
    Press(Qt::Key_F2);
    ASSERT_TRUE(Edit()->hasFocus()) << "F2 opens no text field";
    TypeInto(Edit(), QStringLiteral("3"));
    QTest::keyClick(Edit(), Qt::Key_Escape);
    EXPECT_FALSE(Edit()->isVisible());
    EXPECT_TRUE(WrittenValues().empty());
    EXPECT_EQ(List().GetCellText(row, kSet), QString());
    EXPECT_TRUE(host->isVisible());
    EXPECT_TRUE(List().hasFocus());
    EXPECT_EQ(List().CurrentCellRect(), List().GetCellRect(row, kName));
    Press(Qt::Key_Up);
    EXPECT_EQ(List().CurrentRow(), row - 1);
}

TEST_F(MenuPageKeyboardTest, EnterOpensTheDropDownTheKeysChooseAndEscapeKeepsTheValue) {
    const int row = RowOf("V_X_TeachinSelect", "");
    ASSERT_TRUE(DeliverIsduReply(station.hub, IolinkStation::kUnit, IsduReplyMail(0, 2, 0, 0, {0x00}),
                                 IndexOf("V_X_TeachinSelect"), 0));
    page->UpdateView();
    ClearRequests();
    TabTo(&List());
    MoveTo(row);
    Press(Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([this] { return Combo()->view()->isVisible(); })) << "Enter opens no drop-down";
    ChooseItemByKeys(Combo(), 1);
    EXPECT_FALSE(Combo()->isVisible());
    std::vector<std::string> written = WrittenValues();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].substr(0, 2), "01");
    EXPECT_TRUE(ListTakesTheKeys());
    EXPECT_EQ(List().CurrentCellRect(), List().GetCellRect(row, kName));

    ClearRequests();
    const QString shown = List().GetCellText(row, kSet);
    Press(Qt::Key_F2);
    ASSERT_TRUE(WaitUntil([this] { return Combo()->view()->isVisible(); })) << "F2 opens no drop-down";
    DismissByEscape(Combo());
    EXPECT_FALSE(Combo()->isVisible());
    EXPECT_TRUE(WrittenValues().empty());
    EXPECT_EQ(List().GetCellText(row, kSet), shown);
    EXPECT_TRUE(ListTakesTheKeys());
    EXPECT_EQ(List().CurrentCellRect(), List().GetCellRect(row, kName));
    Press(Qt::Key_Down);
    EXPECT_EQ(List().CurrentRow(), row + 1);
}

// The text field and the drop-down over a parameter's value are heard with the parameter they edit,
// as its row names it; the drop-down through the label bound to it (Qt answers a drop-down's name
// with its current text), then its value.
TEST_F(MenuPageKeyboardTest, TheEditorsAreHeardWithTheParameterTheyEdit) {
    const auto spoken = [](QWidget* control) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
        const auto labels = node->relations(QAccessible::Label);
        return (labels.isEmpty() ? QStringLiteral("<no label>") : labels.first().first->text(QAccessible::Name)) +
               QStringLiteral(" | ") + node->text(QAccessible::Name) + QStringLiteral(" | ") +
               node->text(QAccessible::Value);
    };
    const int numberRow = RowOf("V_X_ParamChannel1", "1");
    TabTo(&List());
    MoveTo(numberRow);
    Press(Qt::Key_Return);
    ASSERT_TRUE(Edit()->hasFocus());
    const QString number = List().GetCellText(numberRow, kName);
    EXPECT_EQ(spoken(Edit()), number + QStringLiteral(" | ") + number + QStringLiteral(" | ") + Edit()->text());
    QTest::keyClick(Edit(), Qt::Key_Escape);

    const int choiceRow = RowOf("V_X_TeachinSelect", "");
    MoveTo(choiceRow);
    Press(Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([this] { return Combo()->view()->isVisible(); }));
    const QString choice = List().GetCellText(choiceRow, kName);
    EXPECT_EQ(spoken(Combo()).section(QStringLiteral(" | "), 0, 0), choice);
    EXPECT_EQ(spoken(Combo()).section(QStringLiteral(" | "), 2, 2), Combo()->currentText());
    DismissByEscape(Combo());
}

TEST_F(MenuPageKeyboardTest, EnterOnACommandButtonSendsItsCommand) {
    const int row = List().GetItemCount() - 1;
    ASSERT_EQ(List().GetCellText(row, kSet), QStringLiteral("Application reset"));
    TabTo(&List());
    Press(Qt::Key_End);
    Press(Qt::Key_Return);
    const std::vector<std::string> written = WrittenValues();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].substr(0, 2), "81") << "the application reset command";
    EXPECT_TRUE(List().hasFocus());
}

}  // namespace

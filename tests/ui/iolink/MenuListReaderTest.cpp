#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "MenuPageFixture.h"
#include "ui/kit/CCachingReader.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/lists/ReaderLanguages.h"
#include "ui/texts/CLanguage.h"
#include "ui/texts/LoadStringById.h"

namespace {

using Heard = CScreenReader::Heard;

using namespace ReaderLanguages;
constexpr int kParameterRole = 1;

std::string Example16() {
    return SharedIodd("community-examples/IO-Link-16-SimpleProcessDataDevice-20211215-IODD1.1.xml");
}

// Example 16's parameter menu as a screen reader reads it.
class MenuListReaderTest : public MenuPageFixture {
protected:
    void SetUp() override {
        MenuPageFixture::SetUp();
        Open(0, Example16(), kParameterRole);
        row = ChannelRow();
        ASSERT_GE(row, 0);
    }
    void TearDown() override {
        GetLanguageHolder().SetUiLanguage(kEnglish);
        MenuPageFixture::TearDown();
    }
    int ChannelRow() {
        QString name;
        page->GetItemNameText("V_X_ParamChannel1", "1", name);
        return RowNamed(name);
    }
    void ReplyChannel(const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(DeliverIsduReply(station.hub, IolinkStation::kUnit, IsduReplyMail(0, 2, 0, 0, bytes),
                                     IndexOf("V_X_ParamChannel1"), 1));
        page->UpdateView();
    }
    QWidget* Table() { return &List(); }
    QStringList RowTexts(int listRow) {
        QStringList texts;
        for (int column = 0; column < List().GetColumnCount(); ++column)
            texts << CScreenReader::CellText(Table(), listRow, column);
        return texts;
    }
    QStringList ShownTexts(int listRow) {
        QStringList texts;
        for (int column = 0; column < List().GetColumnCount(); ++column)
            texts << List().GetCellText(listRow, column).trimmed();
        return texts;
    }

    // With "Sequential writing" on or off, the keys a user presses to enter 12.5 as the channel's
    // set value: to the list, down to its row, Enter, the value, Enter; then the set cell as told.
    void TypeChannelByKeys(bool sequentialWriting) {
        ReplyChannel({0x01, 0xF4});
        auto* sequential = qobject_cast<QCheckBox*>(page->GetDlgItem(CIoddDeviceList::kSequentialCheck));
        if (sequential->isChecked() != sequentialWriting) UserClick(sequential);
        ASSERT_EQ(sequential->isChecked(), sequentialWriting);
        host->activateWindow();
        ASSERT_TRUE(WaitUntilActive(host.get()));
        TabTo(Table());
        for (int step = 0; step < 50 && List().CurrentRow() < row; ++step) Press(Qt::Key_Down);
        CScreenReader reader;
        List().viewport()->repaint();
        if (!sequentialWriting) {
            EXPECT_EQ(CScreenReader::CellStates(Table(), row, kSet), QString());
        }
        Press(Qt::Key_Return);
        ASSERT_TRUE(page->ValueEdit()->hasFocus());
        TypeInto(page->ValueEdit(), QStringLiteral("12.5"));
        CommitWithEnter(page->ValueEdit());
        ASSERT_TRUE(reader.WaitToHear([this](const Heard& heard) {
            return heard.type == QAccessible::DescriptionChanged && heard.object == Table() && heard.row == row &&
                   heard.column == kSet;
        }));
        EXPECT_EQ(CScreenReader::CellText(Table(), row, kSet), QStringLiteral("12.50"));
    }

    bool HeardOnList(const Heard& heard, QAccessible::Event type) const {
        return heard.type == type && heard.object == page->List();
    }
    // What a caching reader says on entering the row's name cell: the name, then its states.
    std::string NameAsHeard(int listRow) {
        return (List().GetCellText(listRow, kName).trimmed() + QStringLiteral(" / ") +
                CScreenReader::CellStates(Table(), listRow, kName))
            .toStdString();
    }
    // The name of the label a reader hears the control by.
    static QString LabelOf(QWidget* control) {
        const auto labels = CScreenReader::Node(control)->relations(QAccessible::Label);
        return labels.isEmpty() ? QStringLiteral("<no label>") : labels.first().first->text(QAccessible::Name);
    }

    int row = -1;
};

TEST_F(MenuListReaderTest, TheMenusRowsAsShownAndTheCellTheKeysAreOn) {
    ReplyChannel({0x01, 0xF4});
    QStringList headings;
    for (int column = 0; column < List().GetColumnCount(); ++column) headings << List().GetColumnHeading(column);
    EXPECT_EQ(CScreenReader::Headings(Table()), headings);
    EXPECT_EQ(RowTexts(row), ShownTexts(row));
    EXPECT_EQ(CScreenReader::CellText(Table(), row, kCurrent), List().GetCellText(row, kCurrent).trimmed());
    EXPECT_EQ(CScreenReader::CellText(Table(), row, kCurrent), QStringLiteral("5.00"));

    CScreenReader reader;
    host->activateWindow();
    ASSERT_TRUE(WaitUntilActive(host.get()));
    TabTo(Table());
    Press(Qt::Key_Down);
    const int next = List().CurrentRow();
    ASSERT_EQ(next, 1);
    // From the parameter's name, Right on to its set value, heard with the name as its row header.
    for (int column = kName; column < kSet; ++column) Press(Qt::Key_Right);
    ASSERT_TRUE(reader.WaitToHear([this, next](const Heard& heard) {
        return heard.type == QAccessible::Focus && heard.object == Table() && heard.row == next && heard.column == kSet;
    }));
    QAccessibleInterface* focused = CScreenReader::Node(Table())->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->state().focused);
    EXPECT_EQ(focused->text(QAccessible::Name), List().GetCellText(next, kSet).trimmed());
    const QList<QAccessibleInterface*> headers = focused->tableCellInterface()->rowHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.first()->text(QAccessible::Name), List().GetCellText(next, kName).trimmed());
}

TEST_F(MenuListReaderTest, ANewValueIsToldAndAnUnchangedRefreshIsNot) {
    ReplyChannel({0x01, 0xF4});
    CScreenReader reader;
    List().viewport()->repaint();
    reader.Forget();
    page->UpdateView();
    List().viewport()->repaint();
    EXPECT_TRUE(reader.HeardSoFar().empty());

    const QString before = CScreenReader::CellText(Table(), row, kCurrent);
    ReplyChannel({0x02, 0x58});
    ASSERT_TRUE(reader.WaitToHear([this](const Heard& heard) {
        return heard.type == QAccessible::NameChanged && heard.object == Table() && heard.row == row &&
               heard.column == kCurrent;
    }));
    EXPECT_NE(CScreenReader::CellText(Table(), row, kCurrent), before);
    EXPECT_EQ(CScreenReader::CellText(Table(), row, kCurrent), List().GetCellText(row, kCurrent).trimmed());
}

// A value typed but not yet written is amber; the reader is told so in words, in each language.
TEST_F(MenuListReaderTest, AValueTypedButNotSentIsToldInWordsInEveryLanguage) {
    ASSERT_NO_FATAL_FAILURE(TypeChannelByKeys(false));
    for (const auto& [language, words] : ChangedNotSentWords()) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        page->NotifyState(1, language);
        EXPECT_EQ(CScreenReader::CellStates(Table(), row, kSet), words);
        EXPECT_EQ(CScreenReader::CellStates(Table(), row, kCurrent), QString());
        EXPECT_EQ(CScreenReader::Headings(Table()).at(kSet), List().GetColumnHeading(kSet));
    }
}

// With "Sequential writing" a value typed is written at once: while its row's status shows it on its
// way, the reader is told that the amber value is being sent, as the row shows, in each language.
TEST_F(MenuListReaderTest, AValueOnItsWayIsToldAsBeingSentAsItsRowShowsInEveryLanguage) {
    ASSERT_NO_FATAL_FAILURE(TypeChannelByKeys(true));
    for (const auto& [language, words] : ChangedSendingWords()) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        page->NotifyState(1, language);
        // The refresh tick shows the row's status in the new language.
        page->UpdateView();
        QString sending;
        ASSERT_EQ(List().GetCellText(row, kStatus), LoadStringById(sending, 132));
        EXPECT_EQ(CScreenReader::CellStates(Table(), row, kSet), words);
    }
}

// A parameter's current and set values have its name as their row header, so a reader says which
// parameter a value belongs to; the table describes the row by the name too.
// A value written and answered OK while the current value is not yet read back is told as written,
// not as a change never sent; the read-back showing it ends the word, and an edit after the write is
// a change not sent again.
TEST_F(MenuListReaderTest, AValueWrittenIsToldAsWrittenUntilItShowsAsTheCurrentValue) {
    ASSERT_NO_FATAL_FAILURE(TypeChannelByKeys(true));
    ASSERT_TRUE(DeliverIsduReply(station.hub, IolinkStation::kUnit, IsduReplyMail(0x80, 2, 0, 0, {}),
                                 IndexOf("V_X_ParamChannel1"), 1));
    page->UpdateView();
    ASSERT_EQ(List().GetCellText(row, kStatus).trimmed(), QStringLiteral("OK"));
    ASSERT_EQ(List().GetCellText(row, kCurrent).trimmed(), QStringLiteral("5.00"));
    for (const auto& [language, words] : WrittenNotCurrentWords()) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        page->NotifyState(1, language);
        page->UpdateView();
        EXPECT_EQ(CScreenReader::CellStates(Table(), row, kSet), words);
    }
    GetLanguageHolder().SetUiLanguage(kEnglish);
    page->NotifyState(1, kEnglish);
    ReplyChannel({0x04, 0xE2});
    ASSERT_EQ(List().GetCellText(row, kCurrent).trimmed(), QStringLiteral("12.50"));
    EXPECT_EQ(CScreenReader::CellStates(Table(), row, kSet), QString());

    auto* sequential = qobject_cast<QCheckBox*>(page->GetDlgItem(CIoddDeviceList::kSequentialCheck));
    UserClick(sequential);
    ASSERT_FALSE(sequential->isChecked());
    TabTo(Table());
    Press(Qt::Key_Return);
    ASSERT_TRUE(page->ValueEdit()->hasFocus());
    TypeInto(page->ValueEdit(), QStringLiteral("7"));
    CommitWithEnter(page->ValueEdit());
    page->UpdateView();
    EXPECT_EQ(List().GetCellText(row, kStatus).trimmed(), QStringLiteral("OK"));
    EXPECT_EQ(CScreenReader::CellStates(Table(), row, kSet), ChangedNotSentWords().front().second);
}

TEST_F(MenuListReaderTest, EachValueHasItsParametersNameAsItsRowHeader) {
    QAccessibleTableInterface* table = CScreenReader::Table(Table());
    const QString name = List().GetCellText(row, 0).trimmed();
    ASSERT_FALSE(name.isEmpty());
    for (const int column : {kCurrent, kSet}) {
        const QList<QAccessibleInterface*> headers = table->cellAt(row, column)->tableCellInterface()->rowHeaderCells();
        ASSERT_EQ(headers.size(), 1) << column;
        EXPECT_EQ(headers.first()->text(QAccessible::Name), name) << column;
    }
    EXPECT_EQ(table->rowDescription(row), name);
}

// Entering the parameter list, a reader hears the parameter the keys are on by its name; Enter on
// the name opens the text field of the parameter's set value, focused and named after the
// parameter, and Escape brings the keys back to the name, in every language.
TEST_F(MenuListReaderTest, EnteringTheListSaysTheParameterWhoseSetValueEnterEditsInEveryLanguage) {
    QLineEdit* editor = page->ValueEdit();
    const QString name = List().GetCellText(row, kName).trimmed();
    ASSERT_FALSE(name.isEmpty());
    CScreenReader listener;
    CCachingReader reader;
    for (const int language : {kJapanese, kChinese, kEnglish}) {
        SCOPED_TRACE(language);
        ShowInLanguage(language);
        TabTo(page->GetDlgItem(CIoddDeviceList::kSequentialCheck));
        // The list is drawn without the focus before the keys come back, as between a user's keys.
        QApplication::processEvents();
        listener.Forget();
        TabTo(Table());
        ASSERT_TRUE(listener.WaitToHear([this](const Heard& heard) { return HeardOnList(heard, QAccessible::Focus); }));
        reader.Take(listener);
        ASSERT_FALSE(reader.Said().isEmpty());
        EXPECT_EQ(reader.Said().back().toStdString(), NameAsHeard(List().CurrentRow())) << "entering the list";

        MoveTo(row);
        Press(Qt::Key_Return);
        ASSERT_TRUE(editor->isVisible()) << "Enter opens no text field";
        EXPECT_EQ(editor->geometry(), List().GetCellRect(row, kSet));
        QAccessibleInterface* field = CScreenReader::Node(editor);
        EXPECT_TRUE(field->state().focused);
        EXPECT_EQ(field->text(QAccessible::Name), name);
        EXPECT_EQ(LabelOf(editor), name);

        reader.Forget();
        listener.Forget();
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_FALSE(editor->isVisible());
        ASSERT_TRUE(listener.WaitToHear([this](const Heard& heard) { return HeardOnList(heard, QAccessible::Focus); }));
        reader.Take(listener);
        ASSERT_FALSE(reader.Said().isEmpty());
        EXPECT_EQ(reader.Said().back().toStdString(), NameAsHeard(row)) << "Escape";
    }
}

}  // namespace

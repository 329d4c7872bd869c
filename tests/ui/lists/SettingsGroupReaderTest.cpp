#include <QApplication>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CCachingReader.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/lists/ReaderLanguages.h"
#include "ui/lists/SettingsPageFixture.h"
#include "ui/lists/pages/SettingsStation.h"
#include "ui/texts/CLanguage.h"

namespace {

using namespace ReaderLanguages;
using namespace SettingsStation;
using Heard = CScreenReader::Heard;

// Keeps the kind of each change of a table's rows it hears, and passes every event on to the
// reader it was installed over.
class CRowChangeKinds {
public:
    CRowChangeKinds() { s_previous = QAccessible::installUpdateHandler(&Hear); }
    ~CRowChangeKinds() { QAccessible::installUpdateHandler(s_previous); }
    CRowChangeKinds(const CRowChangeKinds&) = delete;
    CRowChangeKinds& operator=(const CRowChangeKinds&) = delete;

    static inline std::vector<QAccessibleTableModelChangeEvent::ModelChangeType> kinds;

private:
    static void Hear(QAccessibleEvent* event) {
        if (event->type() == QAccessible::TableModelChanged)
            kinds.push_back(static_cast<QAccessibleTableModelChangeEvent*>(event)->modelChangeType());
        if (s_previous != nullptr) s_previous(event);
    }
    static inline QAccessible::UpdateHandler s_previous = nullptr;
};

// A settings group opened and closed by Enter on its header row, as a reader hears it.
class SettingsGroupReaderTest : public SettingsPageFixture {
protected:
    void TearDown() override {
        listener.reset();
        SettingsPageFixture::TearDown();
        GetLanguageHolder().SetUiLanguage(kEnglish);
    }
    // Opens the page in the language with a new listener, and takes the keys to the first group's
    // header row by Tab and Home; false when the listener is not told of the cell entered.
    bool EnterTheFirstGroup(int language) {
        // One listener at a time, none while the page opens: each hands the update handler back
        // to the one it was installed over.
        listener.reset();
        GetLanguageHolder().SetUiLanguage(language);
        Open(2, kIolinkMaster);
        listener = std::make_unique<CScreenReader>();
        List().viewport()->repaint();
        TabTo(&List());
        QTest::keyClick(&List(), Qt::Key_Home);
        return listener->WaitToHear([](const Heard& heard) { return heard.type == QAccessible::Focus; });
    }
    QAccessible::State HeaderState(int column) {
        return CScreenReader::Table(&List())->cellAt(0, column)->state();
    }
    const Heard* Told(const CScreenReader& reader, QAccessible::Event type) {
        const auto told = std::find_if(reader.HeardSoFar().begin(), reader.HeardSoFar().end(),
                                       [type](const Heard& heard) { return heard.type == type; });
        return told == reader.HeardSoFar().end() ? nullptr : &*told;
    }

    std::unique_ptr<CScreenReader> listener;
};

TEST_F(SettingsGroupReaderTest, EnterOnAGroupTellsItsRowsAndItsStateInEveryLanguage) {
    for (const int language : {kEnglish, kJapanese, kChinese}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(EnterTheFirstGroup(language));
        CScreenReader& reader = *listener;
        CRowChangeKinds kinds;
        ASSERT_EQ(List().CurrentRow(), 0);
        const int closedRows = List().GetItemCount();
        EXPECT_TRUE(HeaderState(0).expandable);
        EXPECT_TRUE(HeaderState(0).collapsed);
        EXPECT_FALSE(HeaderState(0).expanded);

        const struct {
            QAccessibleTableModelChangeEvent::ModelChangeType change;
            bool expanded;
        } presses[] = {{QAccessibleTableModelChangeEvent::RowsInserted, true},
                       {QAccessibleTableModelChangeEvent::RowsRemoved, false}};
        for (const auto& press : presses) {
            SCOPED_TRACE(press.expanded ? "opened" : "closed");
            reader.Forget();
            CRowChangeKinds::kinds.clear();
            // A reader keeps the name of every cell object it has read: the cells below the group
            // must be new objects once the rows move, not the former ones holding other texts.
            const QAccessible::Id below = QAccessible::uniqueId(CScreenReader::Table(&List())->cellAt(1, 1));
            QTest::keyClick(&List(), Qt::Key_Return);
            ASSERT_TRUE(reader.WaitToHear([](const Heard& heard) { return heard.type == QAccessible::StateChanged; }));
            const Heard* rows = Told(reader, QAccessible::TableModelChanged);
            ASSERT_NE(rows, nullptr);
            EXPECT_EQ(rows->row, 1);
            EXPECT_EQ(CRowChangeKinds::kinds, decltype(CRowChangeKinds::kinds)({press.change}));
            const Heard* state = Told(reader, QAccessible::StateChanged);
            EXPECT_EQ(state->row, 0);
            EXPECT_EQ(state->text, CScreenReader::CellText(&List(), 0, state->column));
            EXPECT_EQ(HeaderState(state->column).expanded, press.expanded);
            EXPECT_EQ(HeaderState(state->column).collapsed, !press.expanded);
            EXPECT_EQ(CScreenReader::Table(&List())->rowCount(), List().GetItemCount());
            EXPECT_EQ(CScreenReader::Table(&List())->rowCount() > closedRows, press.expanded);
            EXPECT_NE(QAccessible::uniqueId(CScreenReader::Table(&List())->cellAt(1, 1)), below);
            // A row of the group itself neither opens nor closes anything.
            if (press.expanded) {
                EXPECT_FALSE(CScreenReader::Table(&List())->cellAt(1, 0)->state().expandable);
            }
        }
    }
}

// A reader on the bus hears only what Qt's bridge carries there: Enter on a group tells it at once
// that the group opened and how many rows it holds, or that it closed.
TEST_F(SettingsGroupReaderTest, EnterOnAGroupIsToldAtOnceThroughTheFocusedCellsDescriptionInEveryLanguage) {
    const struct {
        int language;
        const char* expanded;
        const char* collapsed;
    } languages[] = {{kJapanese, "展開、%1行", "折りたたみ"},
                     {kChinese, "已展开，%1行", "已折叠"},
                     {kEnglish, "Expanded, %1 rows", "Collapsed"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        ASSERT_TRUE(EnterTheFirstGroup(language.language));
        CCachingReader reader;
        const int closedRows = List().GetItemCount();
        reader.Take(*listener);
        EXPECT_TRUE(reader.Said().back().endsWith(QString::fromUtf8(language.collapsed))) << reader.Said().back().toStdString();

        QTest::keyClick(&List(), Qt::Key_Return);
        ASSERT_TRUE(listener->WaitToHear([](const Heard& heard) { return heard.type == QAccessible::DescriptionChanged; }));
        reader.Forget();
        reader.Take(*listener);
        const int groupRows = List().GetItemCount() - closedRows;
        ASSERT_GT(groupRows, 1);
        EXPECT_EQ(reader.Said(), QStringList({QString::fromUtf8(language.expanded).arg(groupRows)}));

        QTest::keyClick(&List(), Qt::Key_Return);
        ASSERT_TRUE(listener->WaitToHear([](const Heard& heard) { return heard.type == QAccessible::DescriptionChanged; }));
        reader.Forget();
        reader.Take(*listener);
        EXPECT_EQ(reader.Said(), QStringList({QString::fromUtf8(language.collapsed)}));
    }
}

// The first cell of a group row shows only a drawn mark: a reader entering it hears a word for
// the group with its state, not a blank.
TEST_F(SettingsGroupReaderTest, AGroupRowsMarkCellIsHeardAsAGroupWithItsStateInEveryLanguage) {
    const struct {
        int language;
        const char* group;
        const char* collapsed;
    } languages[] = {{kJapanese, "グループ", "折りたたみ"}, {kChinese, "组", "已折叠"}, {kEnglish, "Group", "Collapsed"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        ASSERT_TRUE(EnterTheFirstGroup(language.language));
        CCachingReader reader;
        ASSERT_EQ(List().ReaderCurrentCell(), std::make_pair(0, 0));
        reader.Take(*listener);
        const QString group = QString::fromUtf8(language.group);
        EXPECT_EQ(reader.Said().back(), group + QStringLiteral(" / ") + QString::fromUtf8(language.collapsed));
        EXPECT_EQ(CScreenReader::CellText(&List(), 0, 0), group);
    }
}

}  // namespace

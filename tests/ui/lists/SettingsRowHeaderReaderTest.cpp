#include <QAccessible>
#include <QTest>

#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/UserTyping.h"
#include "ui/lists/ReaderLanguages.h"
#include "ui/lists/SettingsPageFixture.h"
#include "ui/lists/pages/SettingsStation.h"
#include "ui/texts/CLanguage.h"

namespace {

using namespace ReaderLanguages;
using namespace SettingsStation;

class SettingsRowHeaderReaderTest : public SettingsPageFixture {
protected:
    void TearDown() override {
        SettingsPageFixture::TearDown();
        GetLanguageHolder().SetUiLanguage(kEnglish);
    }
    // The names of the row headers a reader finds for the cell.
    static QStringList RowHeadersOf(QAccessibleInterface* cell) {
        QStringList names;
        for (QAccessibleInterface* header : cell->tableCellInterface()->rowHeaderCells())
            names << header->text(QAccessible::Name);
        return names;
    }
};

// A value heard in the list comes with the name of its setting: the current and set values of each
// row of an opened group have the setting's name cell as their row header, and the table describes
// the row by it, in every language.
TEST_F(SettingsRowHeaderReaderTest, EachValueHasItsSettingsNameAsItsRowHeaderInEveryLanguage) {
    for (const int language : {kJapanese, kChinese, kEnglish}) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        Open(2, kIolinkMaster);
        TabTo(&List());
        QTest::keyClick(&List(), Qt::Key_Home);
        QTest::keyClick(&List(), Qt::Key_Return);
        QAccessibleTableInterface* table = CScreenReader::Table(&List());
        ASSERT_GT(table->rowCount(), 2);
        const int name = ValueColumn() - 2;
        for (int row = 1; row < table->rowCount() && List().ReaderRowExpansion(row) == CListCtrl_Base::RowExpansion::None; ++row) {
            SCOPED_TRACE(row);
            const QString setting = List().GetCellText(row, name);
            ASSERT_FALSE(setting.isEmpty());
            for (const int column : {ValueColumn() - 1, ValueColumn()})
                EXPECT_EQ(RowHeadersOf(table->cellAt(row, column)), QStringList({setting})) << column;
            EXPECT_EQ(table->rowDescription(row), setting);
            EXPECT_EQ(RowHeadersOf(table->cellAt(row, name)), QStringList()) << "the name heads its row, not itself";
        }
    }
}

}  // namespace

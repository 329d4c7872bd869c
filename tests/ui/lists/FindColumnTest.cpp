/*
 * Checks how a heading text is turned into a column number, with 255 as the answer when there is
 * none. A table of texts is looked up in one list of five columns, and a null list and a list
 * without columns are tried after it.
 */
#include <QString>
#include <vector>

#include "ui/framework/CDlgTmpTab.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/kit/GuiTest.h"

namespace {

class FindColumnTest : public GuiTest {};

TEST_F(FindColumnTest, ExactCaseSensitiveHeadingsAnd255ForNoMatchOrNoList) {
    CListCtrl_Base list;
    list.resize(400, 100);
    const std::vector<ListColumnDef> columns{{0.2, QStringLiteral("NO.")},
                                             {0.2, QStringLiteral("IO")},
                                             {0.3, QStringLiteral("Error Code")},
                                             {0.3, QStringLiteral("IO")},
                                             {0.1, QString(130, QLatin1Char('A'))}};
    list.SetupColumns(columns.data(), static_cast<int>(columns.size()));
    // The last heading has 130 characters, of which 127 take part in the comparison. A text of 127
    // therefore equals what is read and finds column 4, while the full 130 characters are longer
    // than that and match nothing.
    const struct {
        QString text;
        uint8_t column;
    } cases[] = {
        {QStringLiteral("NO."), 0},
        {QStringLiteral("IO"), 1},  // the first of two
        {QStringLiteral("Error Code"), 2},
        {QStringLiteral("error code"), 255},
        {QStringLiteral("Error Code "), 255},
        {QStringLiteral("Error"), 255},
        {QString(), 255},
        {QString(127, QLatin1Char('A')), 4},  // a heading is read as far as 127 characters
        {QString(130, QLatin1Char('A')), 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDlgTmpTab::FindColumnByHeaderText(c.text, &list), c.column) << c.text.toStdString();
    EXPECT_EQ(CDlgTmpTab::FindColumnByHeaderText(QStringLiteral("NO."), nullptr), 255);
    CListCtrl_Base empty;
    EXPECT_EQ(CDlgTmpTab::FindColumnByHeaderText(QStringLiteral("NO."), &empty), 255);
}

}  // namespace

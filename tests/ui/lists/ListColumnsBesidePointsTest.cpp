#include <QTest>
#include <algorithm>
#include <array>
#include <vector>

#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/framework/reader/ReaderWords.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/WaitUntil.h"
#include "ui/lists/ReaderLanguages.h"
#include "ui/texts/CLanguage.h"

namespace {

using namespace ReaderLanguages;

using Heard = CScreenReader::Heard;

// One row: a label, eight points of which the last is on, and a note column after them.
class PointsBetweenColumnsList : public COwnerDrw_List {
public:
    std::vector<QRect> ValueCells() const override { return m_points; }

protected:
    void DrawItem(const ListDrawItem& item) override {
        if (!IsDrawingForReader()) m_points.clear();
        DrawCellText(*item.pDC, GetCellRect(item.itemID, 0), Qt::AlignCenter, QStringLiteral("IN"));
        DrawNumberCell(item, GetCellRect(item.itemID, 1), {m_bytes.data(), 0, 0, 1}, 0);
        DrawCellText(*item.pDC, GetCellRect(item.itemID, 2), Qt::AlignCenter, QStringLiteral("spare"));
    }
    void DrawBitCell(const ListDrawItem& item, const QRect& rect, int bit, const ListCellArea& source,
                     uint32_t word) override {
        COwnerDrw_List::DrawBitCell(item, rect, bit, source, word);
        if (!IsDrawingForReader()) m_points.push_back(rect);
    }

private:
    std::array<uint8_t, 1> m_bytes{0x01};
    std::vector<QRect> m_points;
};

class ListColumnsBesidePointsTest : public GuiTest {
protected:
    void TearDown() override {
        GetLanguageHolder().SetUiLanguage(kEnglish);
        GuiTest::TearDown();
    }
};

auto FocusOn(int column) {
    return [column](const Heard& heard) {
        return heard.type == QAccessible::Focus && heard.row == 0 && heard.column == column;
    };
}

// Right at the last point moves to the column after the points, Left from there back to the last
// point, and Left at the first point to the column before them; each move is told as focus on the
// cell the keys reach, named as the point where it is one.
TEST_F(ListColumnsBesidePointsTest, LeftAndRightPastTheEndPointsMoveToTheColumnsBeside) {
    PointsBetweenColumnsList list;
    list.resize(500, 80);
    const ListColumnDef columns[] = {
        {0.15, QStringLiteral("Kind")}, {0.6, QStringLiteral("Points")}, {0.24, QStringLiteral("Note")}};
    list.SetupColumns(columns, 3);
    list.SetRowHeight(30);
    list.SetItemCountTo(1);
    list.show();
    ASSERT_TRUE(WaitUntilExposed(&list));
    CScreenReader reader;
    list.activateWindow();
    list.setFocus();
    ASSERT_TRUE(WaitUntil([&] { return list.hasFocus(); }));
    list.viewport()->repaint();
    ASSERT_TRUE(reader.WaitToHear(FocusOn(1)));

    for (const int language : {kEnglish, kJapanese, kChinese}) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        const QString on = ReaderWords::Word(ReaderWords::kOn);
        QTest::keyClick(&list, Qt::Key_End);
        list.viewport()->repaint();
        const struct {
            Qt::Key key;
            int column;
            QString name;
            QString states;
        } steps[] = {{Qt::Key_Right, 2, QStringLiteral("spare"), QString()},
                     {Qt::Key_Left, 1, QStringLiteral("7"), on},
                     {Qt::Key_Home, -1, QString(), QString()},
                     {Qt::Key_Left, 0, QStringLiteral("IN"), QString()},
                     {Qt::Key_Right, 1, QStringLiteral("0"), QString()}};
        for (const auto& step : steps) {
            SCOPED_TRACE(static_cast<int>(step.key));
            reader.Forget();
            QTest::keyClick(&list, step.key);
            list.viewport()->repaint();
            if (step.column < 0) continue;
            ASSERT_TRUE(reader.WaitToHear(FocusOn(step.column)));
            const auto told =
                std::find_if(reader.HeardSoFar().begin(), reader.HeardSoFar().end(), FocusOn(step.column));
            EXPECT_EQ(told->text, step.name);
            EXPECT_EQ(CScreenReader::CellText(&list, 0, step.column), step.name);
            EXPECT_EQ(CScreenReader::CellStates(&list, 0, step.column), step.states);
        }
    }

    // At the last column the keys stay, and nothing is told.
    QTest::keyClick(&list, Qt::Key_End);
    QTest::keyClick(&list, Qt::Key_Right);
    list.viewport()->repaint();
    reader.Forget();
    QTest::keyClick(&list, Qt::Key_Right);
    list.viewport()->repaint();
    EXPECT_TRUE(reader.HeardSoFar().empty());
    EXPECT_EQ(CScreenReader::CellText(&list, 0, 2), QStringLiteral("spare"));
    list.hide();
}

}  // namespace

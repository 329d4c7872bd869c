/*
 * Finds texts that the visible lists of a window draw shortened, by rendering each list's viewport
 * through CDrawnTexts and examining the texts it reports. The three public functions all start
 * from ShownLists and render afresh, so no result is kept between calls. CutWhileRoomFree goes
 * further: it maps each text to a column by its x position and adds up the width that the other
 * columns and the area right of the header leave unused.
 */
#include "CutTexts.h"

#include <QWidget>
#include <algorithm>
#include <map>

#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/framework/lists/CListHeadr.h"
#include "ui/kit/CDrawnTexts.h"

namespace {

// A text counts as cut when its last character is this one; three plain dots do not match.
const QChar kEllipsis(0x2026);
// Room a cell keeps beside its text, and what rounding leaves unused.
constexpr int kCellPadding = 8;
constexpr int kRounding = 8;

// isVisibleTo asks whether a list would show once the window does, so lists are found even while
// the window itself is hidden.
std::vector<CListCtrl_Base*> ShownLists(QWidget& window) {
    std::vector<CListCtrl_Base*> lists;
    for (CListCtrl_Base* list : window.findChildren<CListCtrl_Base*>())
        if (list->isVisibleTo(&window)) lists.push_back(list);
    return lists;
}

// Gives -1 when no column lies at x; SpareWidths skips such texts.
int ColumnAt(const CListCtrl_Base& list, qreal x) {
    return list.Header()->logicalIndexAt(static_cast<int>(x));
}

// The width of each column that neither its widest whole text nor its heading uses; only
// columns that draw a text count.
std::map<int, int> SpareWidths(const CListCtrl_Base& list, const std::vector<CDrawnTexts::Text>& texts) {
    std::map<int, int> widest;
    for (const CDrawnTexts::Text& text : texts) {
        const int column = ColumnAt(list, text.position.x());
        if (column >= 0) widest[column] = std::max(widest[column], static_cast<int>(text.width));
    }
    std::map<int, int> spare;
    for (const auto& [column, width] : widest) {
        const int heading = list.Header()->isHidden()
                                ? 0
                                : list.Header()->fontMetrics().horizontalAdvance(list.GetColumnHeading(column));
        // A kept minimum width holds room for texts that are not drawn now (a status still to come).
        const int kept = list.GetColumnMinWidth(column);
        // A column 100 px wide with a 60 px text and a 40 px heading spares 100 - (60 + 8) = 32
        // px; a kept minimum of 80 px lowers that to 20.
        spare[column] =
            std::max(0, list.GetColumnWidth(column) - std::max(std::max(width, heading) + kCellPadding, kept));
    }
    return spare;
}

}  // namespace

std::vector<std::string> CutWhileRoomFree(QWidget& window) {
    std::vector<std::string> problems;
    for (CListCtrl_Base* list : ShownLists(window)) {
        CDrawnTexts drawn(list->viewport()->size());
        drawn.Render(*list->viewport());
        const std::map<int, int> spare = SpareWidths(*list, drawn.Texts());
        const int unused = std::max(0, list->ClientWidth() - list->Header()->length());
        for (const CDrawnTexts::Text& text : drawn.Texts()) {
            if (!text.text.endsWith(kEllipsis)) continue;
            const int column = ColumnAt(*list, text.position.x());
            // The cut text's own column adds nothing. With 5 px right of the columns and 10 px
            // spare in another column, the 15 px exceed kRounding and are reported; exactly 8 px
            // would not be.
            int free = unused;
            for (const auto& [other, width] : spare)
                if (other != column) free += width;
            if (free > kRounding)
                problems.push_back(QStringLiteral("\"%1\" in column %2 with %3 px free")
                                       .arg(text.text)
                                       .arg(column)
                                       .arg(free)
                                       .toStdString());
        }
    }
    return problems;
}

std::vector<std::string> CutTexts(QWidget& window) {
    std::vector<std::string> cut;
    for (CListCtrl_Base* list : ShownLists(window)) {
        CDrawnTexts drawn(list->viewport()->size());
        drawn.Render(*list->viewport());
        for (const CDrawnTexts::Text& text : drawn.Texts())
            if (text.text.endsWith(kEllipsis)) cut.push_back(QStringLiteral("\"%1\"").arg(text.text).toStdString());
    }
    return cut;
}

bool DrawsListTexts(QWidget& window) {
    for (CListCtrl_Base* list : ShownLists(window)) {
        CDrawnTexts drawn(list->viewport()->size());
        drawn.Render(*list->viewport());
        // A text of blanks alone does not count, and the first list with a real text ends the
        // search.
        if (std::any_of(drawn.Texts().begin(), drawn.Texts().end(),
                        [](const CDrawnTexts::Text& text) { return !text.text.trimmed().isEmpty(); }))
            return true;
    }
    return false;
}

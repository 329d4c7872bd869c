/*
 * Presents a list control to screen readers as a table and tells them what changes in it. A
 * reader's questions end in Reading, which adds the group state and the last result to what the
 * list draws. The list's own news comes in through the static calls, which find the list's
 * interface and pass it on. After a paint, the rows drawn are compared with the readings kept from
 * earlier paints, and differences go out as events. The members hold what the reader was last
 * told, so they must change together with the events sent.
 */
#include "ui/framework/lists/CListAccessible.h"

#include <QApplication>
#include <QScrollBar>
#include <cstdlib>
#include <utility>

#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/framework/lists/CListRowReader.h"
#include "ui/framework/reader/ReaderWords.h"
#include "ui/framework/reader/TellReader.h"

CListAccessible::CListAccessible(CListCtrl_Base* list) : CListTableAccessible(list, 0) {}

QAccessibleInterface* CListAccessible::Factory(const QString&, QObject* object) {
    auto* list = qobject_cast<CListCtrl_Base*>(object);
    // Null for any other object lets Qt go on to the next accessibility factory.
    return list == nullptr ? nullptr : new CListAccessible(list);
}

void CListAccessible::ListPainted(CListCtrl_Base* list, int first, int last, const QRect& exposed) {
    // Qt caches the interface of an object, so what one paint stored is there for the next.
    if (auto* table = dynamic_cast<CListAccessible*>(QAccessible::queryAccessibleInterface(list)))
        table->AfterPaint(first, last, exposed);
}

void CListAccessible::GroupToggled(CListCtrl_Base* list, int row, int count) {
    // A toggle passed over here leaves the told row count behind the list's, and the next
    // AfterPaint then resets the whole table.
    if (!IsReaderListening()) return;
    if (auto* table = dynamic_cast<CListAccessible*>(QAccessible::queryAccessibleInterface(list)))
        table->TellGroupToggled(row, count);
}

bool CListAccessible::ResultShown(CListCtrl_Base* list, const QString& result) {
    auto* table = dynamic_cast<CListAccessible*>(QAccessible::queryAccessibleInterface(list));
    return table != nullptr && table->TellResult(result);
}

QAccessibleInterface* CListAccessible::child(int index) const {
    // The last index stands for the viewport, which makes an editor opened in it reachable;
    // indexOfChild has to give the same index back.
    if (index == childCount() - 1) return QAccessible::queryAccessibleInterface(List()->viewport());
    return CListTableAccessible::child(index);
}

int CListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child != nullptr && child->object() == List()->viewport()) return childCount() - 1;
    return CListTableAccessible::indexOfChild(child);
}

// An in-place editor open in the viewport has the focus, else the cell the keys are on.
QAccessibleInterface* CListAccessible::focusChild() const {
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && List()->viewport()->isAncestorOf(focus))
        return QAccessible::queryAccessibleInterface(focus);
    return CListTableAccessible::focusChild();
}

QString CListAccessible::columnDescription(int column) const {
    return List()->ReaderColumnHeading(column);
}

QString CListAccessible::rowDescription(int row) const {
    const int naming = List()->ReaderRowHeaderColumn();
    // A negative column means that no column names the rows.
    if (naming < 0 || naming >= columnCount() || row < 0 || row >= rowCount()) return {};
    // Asks the base's Reading by name: this class's own would put the group state, a result or
    // just the part under the keys into the row's name.
    return CListTableAccessible::Reading(row, naming).text;
}

int CListAccessible::SelectedRow() const {
    return List()->ReaderSelectedRow();
}

ListCellReading CListAccessible::Reading(int row, int column) const {
    ListCellReading reading = DrawnReading(row, column);
    // Not tied to a column, so any cell of a group row tells whether the group is open.
    const QString group = GroupWords(row);
    // The first cell of a group row shows only the drawn open or closed mark.
    if (!group.isEmpty() && column == 0 && reading.text.isEmpty())
        reading.text = ReaderWords::Word(ReaderWords::kGroup);
    // The group comes before the result, after any states drawn: states A, group B and result C
    // read as "A; B; C".
    for (const QString& words : {group, ResultWords(row, column)}) {
        if (!words.isEmpty())
            reading.states = reading.states.isEmpty() ? words : reading.states + QStringLiteral("; ") + words;
    }
    return reading;
}

ListCellReading CListAccessible::DrawnReading(int row, int column) const {
    CListCtrl_Base& list = *List();
    const QRect part = list.ReaderCurrentPart();
    // Just the cell the keys are on, in a list with the focus, is narrowed to its current part;
    // other cells, and cells without parts, read whole.
    if (!list.hasFocus() || part.isEmpty() || list.ReaderCurrentCell() != std::make_pair(row, column))
        return CListTableAccessible::Reading(row, column);
    ListCellReading reading = CListRowReader::ReadIn(list, row, part);
    const QRect label = list.ReaderPartLabel(part);
    // The label goes in front: label "Speed" and part "12" read as "Speed 12".
    if (!label.isEmpty()) reading.text = CListRowReader::ReadIn(list, row, label).text + QLatin1Char(' ') + reading.text;
    return reading;
}

QString CListAccessible::GroupWords(int row) const {
    switch (List()->ReaderRowExpansion(row)) {
        case CListCtrl_Base::RowExpansion::Collapsed:
            return ReaderWords::Word(ReaderWords::kCollapsed);
        case CListCtrl_Base::RowExpansion::Expanded: {
            const int size = List()->ReaderGroupSize(row);
            // One row has wording of its own; any other size, 0 included, goes into the plural
            // text.
            return size == 1 ? ReaderWords::Word(ReaderWords::kExpandedOneRow)
                             : ReaderWords::Word(ReaderWords::kExpandedRows).arg(size);
        }
        case CListCtrl_Base::RowExpansion::None:
            break;
    }
    return {};
}

QString CListAccessible::ResultWords(int row, int column) const {
    const std::pair<int, int> cell{row, column};
    // The result belongs to the cell it was told on and is heard while the keys stay there. The
    // pair -1, -1 means no result and matches no real cell.
    if (cell != m_resultCell || !List()->hasFocus() || List()->ReaderCurrentCell() != cell) return {};
    return m_result;
}

// Attaches a result to the cell the keys are on and returns false, changing nothing, when the list
// lacks the focus or that cell is outside the table.
bool CListAccessible::TellResult(const QString& result) {
    const std::pair<int, int> keys = List()->ReaderCurrentCell();
    if (!List()->hasFocus() || keys.first < 0 || keys.second < 0 || keys.first >= rowCount() ||
        keys.second >= columnCount())
        return false;
    // The former cell is told first that its description changed, while m_resultCell still names
    // it. On the same cell the new result simply replaces the old.
    if (keys != m_resultCell) ForgetResult();
    m_result = result;
    m_resultCell = keys;
    TellDescribed(keys);
    return true;
}

void CListAccessible::ForgetResult() {
    // Cleared before the event goes out, so that a reader asking for the description at once no
    // longer finds the result.
    const std::pair<int, int> cell = std::exchange(m_resultCell, std::make_pair(-1, -1));
    m_result.clear();
    // The cell may have gone with its row since the result was told.
    if (cell.first >= 0 && cell.first < rowCount() && cell.second < columnCount()) TellDescribed(cell);
}

void CListAccessible::TellDescribed(std::pair<int, int> cell) {
    QAccessibleEvent described(Cell(cell.first, cell.second), QAccessible::DescriptionChanged);
    TellReader(described);
}

void CListAccessible::AfterPaint(int first, int last, const QRect& exposed) {
    CListCtrl_Base* list = List();
    if (rowCount() != m_nToldRows || columnCount() != m_nToldColumns) {
        // A negative count means nothing was told yet: the first paint takes over the sizes
        // without announcing a reset.
        const bool told = m_nToldRows >= 0;
        m_nToldRows = rowCount();
        m_nToldColumns = columnCount();
        m_readings.clear();
        // Forgotten before the reset is told, so that a reader asking in reply gets new cells.
        ForgetCellsFrom(0);
        // The cells the reader holds as focused and chosen went: the new ones are told anew.
        m_toldCurrent = {-1, -1};
        m_toldPartPlace = QPoint(-1, -1);
        m_nToldSelected = -1;
        m_result.clear();
        m_resultCell = {-1, -1};
        if (told) {
            QAccessibleTableModelChangeEvent reset(list, QAccessibleTableModelChangeEvent::ModelReset);
            TellReader(reset);
        }
    }
    // Readings are kept for the rows in view alone. A row that scrolls out and back counts as new
    // and causes no change events.
    std::erase_if(m_readings, [first, last](const auto& kept) { return kept.first < first || kept.first > last; });
    for (int row = first; row <= last; ++row) {
        // A row outside the exposed area was not redrawn, so its kept reading stands.
        if (!list->GetItemRect(row).intersects(exposed)) continue;
        std::vector<ListCellReading> now = CListRowReader::Read(*list, row);
        const auto kept = m_readings.find(row);
        // Compared before the new reading is moved into the map below. A row without a kept
        // reading is stored silently, as there is nothing it could differ from.
        if (kept != m_readings.end() && kept->second != now) TellChangedCells(row, kept->second, now);
        m_readings[row] = std::move(now);
    }
    TellCurrentCell();
}

void CListAccessible::TellChangedCells(int row, const std::vector<ListCellReading>& before,
                                       const std::vector<ListCellReading>& now) {
    QAccessibleTableModelChangeEvent change(List(), QAccessibleTableModelChangeEvent::DataChanged);
    change.setFirstRow(row);
    change.setLastRow(row);
    change.setFirstColumn(0);
    // The table event spans the whole row; the events after it go just to the cells whose text or
    // states differ.
    change.setLastColumn(columnCount() - 1);
    TellReader(change);
    for (int column = 0; column < static_cast<int>(now.size()); ++column) {
        // The earlier reading may have fewer cells; a missing one counts as empty, so a new cell
        // with text is told as renamed.
        const ListCellReading old = column < static_cast<int>(before.size()) ? before[column] : ListCellReading{};
        if (old.states != now[column].states) {
            QAccessibleEvent described(Cell(row, column), QAccessible::DescriptionChanged);
            TellReader(described);
        }
        if (old.text != now[column].text) {
            QAccessibleEvent named(Cell(row, column), QAccessible::NameChanged);
            TellReader(named);
        }
    }
}

void CListAccessible::TellCurrentCell() {
    CListCtrl_Base* list = List();
    const int selected = list->ReaderSelectedRow();
    const auto [row, column] = list->ReaderCurrentCell();
    if (selected != m_nToldSelected) {
        m_nToldSelected = selected;
        if (selected >= 0 && selected < rowCount() && columnCount() > 0) {
            // With the keys on no column the row's first cell stands for the selection.
            QAccessibleEvent chosen(Cell(selected, std::max(0, column)), QAccessible::Selection);
            TellReader(chosen);
        }
    }
    // Losing the focus turns the current cell into -1, -1. That counts as a move, so the same cell
    // is told as focused again when the list regains the focus.
    const std::pair<int, int> current = list->hasFocus() && row >= 0 && column >= 0 ? std::make_pair(row, column)
                                                                                    : std::make_pair(-1, -1);
    const QRect part = current.first < 0 ? QRect() : list->ReaderCurrentPart();
    // Measured from the cell's corner, not the viewport's: scrolling moves cell and part together
    // and must not look like a step to another part.
    const QPoint partPlace = part.isEmpty() ? QPoint(-1, -1) : part.topLeft() - list->GetCellRect(row, column).topLeft();
    if (m_resultCell.first >= 0 && current != m_resultCell) ForgetResult();
    if (current == m_toldCurrent && partPlace == m_toldPartPlace) return;
    const std::pair<int, int> left = m_toldCurrent;
    const bool leftPart = m_toldPartPlace != QPoint(-1, -1);
    m_toldCurrent = current;
    m_toldPartPlace = partPlace;
    // The cell left was last read as one of its parts and now reads whole again. The bounds are
    // checked because it may no longer exist.
    if (leftPart && left != current && left.first < rowCount() && left.second < columnCount()) TellCellRenamed(left);
    if (current.first < 0) return;
    // A reader keeps what it read of a cell: the one entered reads as the part the keys are on
    // before it is told as the focus, not as the whole cell it read when the keys left it.
    if (current == left || partPlace != QPoint(-1, -1)) TellCellRenamed(current);
    // From one part to another of the same cell the focus stays where it was: the new name is
    // told, but no focus event.
    if (current == left) return;
    QAccessibleEvent focused(Cell(current.first, current.second), QAccessible::Focus);
    TellReader(focused);
}

void CListAccessible::TellCellRenamed(std::pair<int, int> cell) {
    TellRenamed(Cell(cell.first, cell.second));
}

void CListAccessible::TellGroupToggled(int row, int count) {
    if (row < 0 || row >= rowCount() || columnCount() == 0) return;
    // The rows after the group's move: what a paint kept of them is read anew.
    m_readings.clear();
    // Taken over now, or the next paint would see a different row count and reset the table on top
    // of the events below.
    m_nToldRows = rowCount();
    m_nToldColumns = columnCount();
    if (count != 0) {
        // Cells up to the group's own row keep their places; those after it would answer for the
        // wrong rows.
        ForgetCellsFrom(row + 1);
        QAccessibleTableModelChangeEvent rows(List(), count > 0 ? QAccessibleTableModelChangeEvent::RowsInserted
                                                                : QAccessibleTableModelChangeEvent::RowsRemoved);
        rows.setFirstRow(row + 1);
        // A count above 0 means rows opened, below 0 rows closed: row 4 with -3 tells rows 5 to 7
        // as removed.
        rows.setLastRow(row + std::abs(count));
        rows.setFirstColumn(0);
        rows.setLastColumn(columnCount() - 1);
        TellReader(rows);
    }
    const auto [keysRow, keysColumn] = List()->ReaderCurrentCell();
    QAccessible::State changed;
    // The flags set here name the states that changed, not their new values, so both are set
    // whether the group opened or closed.
    changed.expanded = true;
    changed.collapsed = true;
    // The cell under the keys if they are on this row, since that is the one being read, else the
    // first.
    const std::pair<int, int> cell{row, keysRow == row ? keysColumn : 0};
    QAccessibleStateChangeEvent toggled(Cell(cell.first, cell.second), changed);
    TellReader(toggled);
    // Qt's bridge on the bus carries neither the rows' nor the state's change: the description of
    // the cell the keys are on, which says the group's state, is what reaches a reader at once.
    TellDescribed(cell);
}

#pragma once

#include <QTest>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/pages/CForceList.h"
#include "ui/pages/ForceCellArea.h"

// The cell a forced-I/O list drew for the point, if it drew one.
inline std::optional<ForceCellArea> FindForceCell(const std::vector<ForceCellArea>& cells, uint32_t point) {
    const auto found =
        std::find_if(cells.begin(), cells.end(), [point](const ForceCellArea& cell) { return cell.index == point; });
    return found == cells.end() ? std::nullopt : std::optional<ForceCellArea>(*found);
}

// The list's cells are laid out while it paints: it paints first, so that the cell is where the
// list shows it now.
inline std::optional<ForceCellArea> DrawnForceCell(CForceList& list, uint32_t point) {
    list.viewport()->repaint();
    return FindForceCell(list.GetCellAreas(), point);
}

// A click on the point's cell as the list shows it; false when the list shows no such cell.
inline bool ClickForceCell(CForceList& list, uint32_t point) {
    const std::optional<ForceCellArea> cell = DrawnForceCell(list, point);
    if (cell) QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell->rect.center());
    return cell.has_value();
}

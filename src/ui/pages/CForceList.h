#pragma once

#include <cstdint>
#include <vector>

#include "ui/pages/CIOList.h"
#include "ui/pages/ForceCellArea.h"

// The one-row list of a unit's force block: the edit copy, whose cells the user clicks, or the
// device copy. Points are drawn as marks when forced (ON filled) and as boxes when free, analog
// channels as circles when forced; every drawn cell is recorded with its rectangle for hit
// tests. The row holds copies of the blocks.
class CForceList : public CIOList {
public:
    static constexpr uint8_t kNoHotCell = 255;
    static constexpr uint8_t kStyleOn = 2;
    static constexpr uint8_t kStyleDisabled = 8;
    static constexpr uint8_t kStyleHot = 0x10;

    explicit CForceList(QWidget* parent = nullptr) : CIOList(parent) {}

    void SetRow(const IoListRow& row) { m_row = row; }
    const IoListRow& ShownRow() const { return m_row; }
    std::vector<ForceCellArea> GetCellAreas() const { return m_areas; }
    void SetHotCell(uint8_t index) { m_byHotCell = index; }
    uint8_t HotCell() const { return m_byHotCell; }
    int ValuesColumn() const override { return 1; }
    // The cells a click forces: every point's and every enabled channel's.
    std::vector<QRect> ValueCells() const override;

protected:
    void DrawItem(const ListDrawItem& item) override;
    void DrawBitCell(const ListDrawItem& item, const QRect& rect, int bitIndex, const ListCellArea& source,
                     uint32_t word) override;
    void DrawChannelCell(const ListDrawItem& item, const QRect& rect, bool forced, uint8_t channel,
                         bool enabled, uint8_t unitNumber) override;
    const IoListRow& DrawnRow(int) const override { return m_row; }

private:
    void DrawCells(const ListDrawItem& item);
    const IoListPart* PartOf(const ListCellArea& source) const;

    IoListRow m_row;
    std::vector<ForceCellArea> m_areas;
    uint8_t m_byHotCell = kNoHotCell;
};

/*
 * Paints the single row of a force block and, while painting, records the rectangle, index, side
 * and force state of the cells that can be clicked. The base class lays out the values and calls
 * back DrawBitCell or DrawChannelCell for the cells; the overrides here draw the force state and
 * add to the list of areas. The areas therefore describe the last paint, not a row set since then,
 * and a drawing for a screen reader must leave them as they were.
 */
#include "ui/pages/CForceList.h"

#include "data/units/UnitIdWord.h"
#include "ui/units/UnitIoSizeTable.h"

namespace {

constexpr int kCellInset = 10;

}  // namespace

void CForceList::DrawItem(const ListDrawItem& item) {
    // A reader's drawing keeps the hit areas of the last paint.
    if (IsDrawingForReader()) {
        const std::vector<ForceCellArea> kept = m_areas;
        DrawCells(item);
        m_areas = kept;
        return;
    }
    m_areas.clear();
    DrawCells(item);
}

void CForceList::DrawCells(const ListDrawItem& item) {
    // On a paint of stale rows DrawItem has already emptied the areas, so nothing is drawn and no
    // cell stays recorded.
    if (AreRowsStale()) return;
    DrawIoLabels(item, m_row, GetCellRect(item.itemID, 0).adjusted(0, kCellInset, 0, -kCellInset));
    const QRect values = GetCellRect(item.itemID, ValuesColumn()).adjusted(0, kCellInset, 0, -kCellInset);
    switch (::UnitIdWord(m_row.dwUnitId).Family()) {
        case ::UnitIdWord::kFamilyDigital:
        case ::UnitIdWord::kFamilyIolinkMaster:
            DrawPartValues(item, m_row, values);
            break;
        case ::UnitIdWord::kFamilyAnalog:
            DrawAnalogValues(item, m_row, values, 0);
            break;
        case ::UnitIdWord::kFamilyValveIF:
            DrawDigitalValue(item, m_row, values);
            break;
        default:
            break;
    }
}

std::vector<QRect> CForceList::ValueCells() const {
    std::vector<QRect> cells;
    for (const ForceCellArea& area : m_areas) cells.push_back(area.rect);
    return cells;
}

const IoListPart* CForceList::PartOf(const ListCellArea& source) const {
    // The match is by address, not by content: DrawBits hands on the part's own data pointer, so
    // the base must draw from m_row itself and not from a copy.
    for (const IoListPart& part : m_row.parts)
        if (part.IsUsed() && source.pBytes == part.data.data()) return &part;
    return nullptr;
}

void CForceList::DrawBitCell(const ListDrawItem& item, const QRect& rect, int bitIndex,
                             const ListCellArea& source, uint32_t word) {
    const IoListPart* part = PartOf(source);
    if (part == nullptr) {
        CIOList::DrawBitCell(item, rect, bitIndex, source, word);
        return;
    }
    // Force bytes run against the bit numbers: with 2 held bytes, bit 9 lies in byte 2 - 1 - 1 = 0
    // under mask 0x02.
    const int forceByte = part->HeldBytes() - 1 - bitIndex / 8;
    if (bitIndex < 0 || forceByte < 0) return;
    const uint8_t bit = static_cast<uint8_t>(1u << (bitIndex % 8));
    uint8_t style = bitIndex == m_byHotCell ? kStyleHot : 0;
    ForceCellArea area;
    area.index = static_cast<uint32_t>(bitIndex);
    area.isInput = part->nKind == kIoPartInputData ? 1 : 0;
    if (part->forceMask[static_cast<size_t>(forceByte)] & bit) {
        if (part->forceValue[static_cast<size_t>(forceByte)] & bit) style |= kStyleOn;
        area.rect = DrawBitMark(item, rect, style);
        area.forced = 1;
    } else {
        // A free point never gets the ON style here, even when its data bit is set.
        area.rect = DrawStateBox(item, rect, style);
    }
    area.style = style & ~kStyleHot;
    m_areas.push_back(area);
}

void CForceList::DrawChannelCell(const ListDrawItem& item, const QRect& rect, bool forced, uint8_t channel,
                                 bool enabled, uint8_t /*unitNumber*/) {
    uint8_t style = enabled ? 0 : kStyleDisabled;
    // The hot cell and the recorded index count the channel within its side.
    const int inputs = UnitIoSizeTable(m_row.dwUnitId).inputPoints;
    const bool input = channel < inputs;
    // With 4 inputs, channel 5 becomes output 1. An input can have the same index, so isInput is
    // needed to tell them apart.
    const uint32_t index = input ? channel : channel - inputs;
    if (index == m_byHotCell) style |= kStyleHot;
    if (forced) {
        DrawCircle(item, rect, style);
    } else {
        FillCellByState(item, rect, style);
    }
    // A disabled channel is drawn but not recorded, so a hit test cannot find it.
    if (!enabled) return;
    ForceCellArea area;
    area.index = index;
    area.isInput = input ? 1 : 0;
    area.style = style;
    area.forced = forced ? 0xFF : 0;
    area.rect = rect;
    m_areas.push_back(area);
}

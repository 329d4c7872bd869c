#pragma once

#include <QColor>
#include <QSize>

#include "ui/framework/ListCellArea.h"
#include "ui/framework/lists/CListCtrl_Base.h"

// The owner-drawn lists' shared painters: a default row painter (centred texts, one highlighted
// row) and the painters of a cell state byte (bit 0 adds a red frame; the rest picks the look:
// 2, 8, 16, 18, 24 or the default) as a box, a round mark or a row of numbered bit cells, in a
// fixed palette. Every painter leaves the state's text colour set on the item's painter.
class COwnerDrw_List : public CListCtrl_Base {
    Q_OBJECT
public:
    static constexpr QColor kStateRed{255, 61, 0};
    static constexpr QColor kStateGreen{0, 176, 107};
    static constexpr QColor kStateBlue{0, 120, 215};
    static constexpr QColor kForcedOn{4, 192, 133};
    static constexpr QColor kForced{205, 230, 247};
    static constexpr QColor kGrey{225, 225, 225};
    static constexpr QColor kHighlightRow{167, 219, 162};
    // How the round mark is drawn for a reader (CListRowReader), which tells it from a box by this.
    static constexpr Qt::BrushStyle kReaderMarkPattern = Qt::Dense4Pattern;

    explicit COwnerDrw_List(QWidget* parent = nullptr);

    void SetHighlightRow(int row) { m_nHighlightRow = row; }
    int HighlightRow() const { return m_nHighlightRow; }

    void FillCellByState(const ListDrawItem& item, const QRect& rect, uint8_t state);
    QRect DrawStateBox(const ListDrawItem& item, const QRect& cell, uint8_t state);
    void DrawCircle(const ListDrawItem& item, const QRect& rect, uint8_t state);
    QRect DrawBitMark(const ListDrawItem& item, const QRect& cell, uint8_t state);
    void DrawNumberCell(const ListDrawItem& item, const QRect& cell, const ListCellArea& source,
                        uint32_t word);
    static int GetSubCellX(const QRect& cell, int count, int index);
    QSize DigitExtent() const { return m_digitExtent; }
    // The palette's states: on, forced, forced on, error.
    QString StateWordOf(const QColor& colour, ColourUse use) const override;

protected:
    void DrawItem(const ListDrawItem& item) override;
    // One bit cell: the state 2 box when the bit is set, else the state 0 box.
    virtual void DrawBitCell(const ListDrawItem& item, const QRect& rect, int bitIndex,
                             const ListCellArea& source, uint32_t word);

private:
    QSize m_digitExtent;
    int m_nHighlightRow = -1;
};

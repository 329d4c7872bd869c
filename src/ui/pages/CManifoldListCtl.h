#pragma once

#include <QColor>
#include <cstdint>

#include "ui/framework/lists/CListCtrl_Base.h"

// The I/O memory page's unit list: one row per unit and a total row last, the selected unit in
// blue with white text and the unit under the mouse in light blue (the mouse is tracked without
// a button pressed, with the hand cursor over a unit row).
class CManifoldListCtl : public CListCtrl_Base {
public:
    static constexpr uint8_t kNoRow = 255;
    static constexpr QColor kTotalRow{167, 219, 162};
    static constexpr QColor kSelectedRow{0, 120, 215};
    static constexpr QColor kHoverRow{205, 230, 247};

    explicit CManifoldListCtl(QWidget* parent = nullptr);

    // With create the seven columns are made; otherwise only their headings are set again.
    void SetupColumns(bool create);
    void SetSelectedRow(uint8_t row) { m_bySelectedRow = row; }
    void SetHoverRow(uint8_t row) { m_byHoverRow = row; }
    uint8_t SelectedRow() const { return m_bySelectedRow; }
    uint8_t HoverRow() const { return m_byHoverRow; }
    // The unit clicked, not the row the keys are on.
    int ReaderSelectedRow() const override { return m_bySelectedRow == kNoRow ? -1 : m_bySelectedRow; }

protected:
    void DrawItem(const ListDrawItem& item) override;
    void MouseMoved(Qt::MouseButtons buttons, const QPoint& point) override;

private:
    uint8_t m_bySelectedRow = kNoRow;
    uint8_t m_byHoverRow = kNoRow;
};

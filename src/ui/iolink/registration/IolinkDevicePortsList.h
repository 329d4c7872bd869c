#pragma once

#include <QColor>
#include <cstdint>

#include "ui/framework/lists/CListCtrl_Base.h"

// The registration page's port list: every cell's text centred on one line; the selected row
// filled blue with white text, the row under the mouse light blue.
class IolinkDevicePortsList : public CListCtrl_Base {
    Q_OBJECT
public:
    static constexpr QColor kSelectedFill{0, 120, 215};
    static constexpr QColor kHotFill{205, 231, 247};
    static constexpr uint8_t kNoRow = 255;

    explicit IolinkDevicePortsList(QWidget* parent = nullptr);

    void SetSelectedRow(uint8_t row);
    uint8_t SelectedRow() const { return m_bySelectedRow; }
    int HotRow() const { return m_nHotRow; }
    // The port chosen, not the row the keys are on.
    int ReaderSelectedRow() const override { return m_bySelectedRow == kNoRow ? -1 : m_bySelectedRow; }

protected:
    void DrawItem(const ListDrawItem& item) override;
    void MouseMoved(Qt::MouseButtons buttons, const QPoint& point) override;

private:
    uint8_t m_bySelectedRow = kNoRow;
    int m_nHotRow = -1;
};

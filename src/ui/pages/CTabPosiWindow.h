#pragma once

#include "ui/framework/CEventWindow.h"

class CTabPosi;

// The unit configuration page's window: it paints the station picture and reports the mouse,
// which it tracks without a button pressed, to its page.
class CTabPosiWindow : public CPageWindow {
public:
    CTabPosiWindow(QWidget* parent, CWindowEvents* events, CTabPosi& page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CTabPosi* m_pPage;
};

/*
 * Converts template positions to pixels with the font of the page's window, so that window must
 * exist before a placer is made; the constructor also resets the page's geometry to the template
 * size.
 */
#include "ui/iolink/base/CPagePlacer.h"

#include <QWidget>

#include "ui/framework/CDlgTmpTab.h"

CPagePlacer::CPagePlacer(CDlgTmpTab& page, int width, int height)
    : m_page(page), m_units(page.Window()->font()) {
    page.Geometry().Reset(QSize(m_units.X(width), m_units.Y(height)));
}

QWidget* CPagePlacer::Parent() const {
    return m_page.Window();
}

void CPagePlacer::Place(int controlId, QWidget* control, int x, int y, int width, int height) {
    control->setGeometry(m_units.ToPixels(x, y, width, height));
    if (controlId != 0) m_page.RegisterControl(controlId, control);
}

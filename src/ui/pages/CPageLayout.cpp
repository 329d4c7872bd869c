/*
 * Takes the size the window has after the base class laid it out as the reference for anchoring,
 * then lifts the window's size limits.
 */
#include "ui/pages/CPageLayout.h"

#include <QWidget>

#include "ui/framework/CDlgTmpTab.h"

CPageLayout::CPageLayout(CDlgTmpTab& page, int width, int height)
    : CTemplateLayout(page, width, height, QString()) {
    QWidget* window = page.Window();
    const QSize size = window->size();
    page.Geometry().Reset(size);
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(size);
}

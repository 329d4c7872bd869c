/*
 * Sizes a dialog's window and places its controls in dialog units measured from the window's own
 * font, so the window must exist before a layout is constructed.
 */
#include "ui/dialogs/CTemplateLayout.h"

CTemplateLayout::CTemplateLayout(CTmplDlg& dialog, int width, int height, const QString& caption)
    : m_dialog(dialog), m_units(dialog.Window()->font()) {
    QWidget* window = dialog.Window();
    window->setFixedSize(m_units.X(width), m_units.Y(height));
    window->setWindowTitle(caption);
}

void CTemplateLayout::Place(int controlId, QWidget* control, int x, int y, int width, int height) {
    control->setGeometry(m_units.ToPixels(x, y, width, height));
    if (controlId != 0) m_dialog.RegisterControl(controlId, control);
}

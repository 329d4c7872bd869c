#pragma once

#include <QString>
#include <QWidget>

#include "ui/framework/CDialogUnits.h"
#include "ui/framework/CTmplDlg.h"

// Builds a dialog's window as its template lays it out: the window's fixed size and caption,
// and each control at its place in dialog units, registered under its control id.
class CTemplateLayout {
public:
    CTemplateLayout(CTmplDlg& dialog, int width, int height, const QString& caption);

    // Makes the control as a child of the window; a control id of 0 is not registered.
    template <typename Control>
    Control* Add(int controlId, int x, int y, int width, int height) {
        auto* control = new Control(m_dialog.Window());
        Place(controlId, control, x, y, width, height);
        return control;
    }
    void Place(int controlId, QWidget* control, int x, int y, int width, int height);

private:
    CTmplDlg& m_dialog;
    CDialogUnits m_units;
};

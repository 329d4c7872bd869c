#pragma once

#include "ui/framework/CDialogUnits.h"

class CTmplDlg;
class QWidget;

// Puts a page's controls where its template has them, in dialog units of the page's font, and
// registers each under its control id (0: not registered).
class CPagePlacer {
public:
    explicit CPagePlacer(CTmplDlg& page);

    template <typename Control>
    Control* Add(int controlId, int x, int y, int width, int height) {
        auto* control = new Control(Parent());
        Place(controlId, control, x, y, width, height);
        return control;
    }
    void Place(int controlId, QWidget* control, int x, int y, int width, int height);

private:
    QWidget* Parent() const;

    CTmplDlg& m_page;
    CDialogUnits m_units;
};

#pragma once

#include "ui/framework/CDialogUnits.h"

class CDlgTmpTab;
class QWidget;

// Puts a page's controls where its template has them, in dialog units of the page's font, and
// registers each under its control id (0: not registered). The template's size (dialog units)
// is the size from which the page's anchored controls follow it.
class CPagePlacer {
public:
    CPagePlacer(CDlgTmpTab& page, int width, int height);

    template <typename Control>
    Control* Add(int controlId, int x, int y, int width, int height) {
        auto* control = new Control(Parent());
        Place(controlId, control, x, y, width, height);
        return control;
    }
    void Place(int controlId, QWidget* control, int x, int y, int width, int height);

private:
    QWidget* Parent() const;

    CDlgTmpTab& m_page;
    CDialogUnits m_units;
};

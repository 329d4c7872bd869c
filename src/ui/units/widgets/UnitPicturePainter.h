#pragma once

#include <QImage>
#include <QPainter>

#include "ui/units/widgets/UnitPictureDesign.h"

class CUIDataCnv;

// Draws one unit picture: a housing with the connectors, ports or valve manifold of its role,
// its texts, and a window under every LED of the layouts that lie on it.
class UnitPicturePainter {
public:
    UnitPicturePainter(const UnitPictureDesign& design, const CUIDataCnv& displays);

    QImage Paint();

private:
    // Picture units to pixels: 46 (45 for a valve interface) units wide, 105 high.
    QPointF At(double x, double y) const;
    double UnitX() const;
    double UnitY() const;

    void DrawHousing(const QColor& band);
    void DrawTexts();
    void DrawConnector(double x, double y, double radius, const QColor& ring);
    void DrawConnectorRow(double y, double radius, const QColor& ring);
    void DrawTerminal();
    void DrawDigitalM8();
    void DrawDigitalM12();
    void DrawDigitalInOut();
    void DrawSixteenPorts(const QColor& ring);
    void DrawTerminalBlock();
    void DrawAnalog();
    void DrawValveManifold();
    void DrawLedWindows();

    const UnitPictureDesign& m_design;
    const CUIDataCnv& m_displays;
    QImage m_image;
    QPainter m_painter;
};

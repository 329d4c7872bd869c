#pragma once

#include <QFont>
#include <QRect>

// Dialog units to pixels for a dialog font: horizontal units are quarters of the font's average
// character width, vertical units eighths of its height, rounded as the dialog manager does.
class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);

    int X(int dialogUnits) const;
    int Y(int dialogUnits) const;
    QRect ToPixels(int x, int y, int width, int height) const;

private:
    int m_baseX = 0;
    int m_baseY = 0;
};

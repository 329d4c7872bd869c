#pragma once

class QPainter;
class QRect;

// The two green bands painted across the program's main windows: one near the top and one as
// far from the bottom, each inset from the left and right edges.
struct WindowBands {
    int top;     // the top band's first row
    int height;  // each band's height
    int inset;   // from the left and right edges

    void Paint(QPainter& painter, const QRect& client) const;
};

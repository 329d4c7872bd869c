#pragma once

#include <QRect>

class QPainter;

// The item-drawing record a list hands to its row painter: where to draw, which row, and the
// row's bounds over every column (viewport coordinates).
struct ListDrawItem {
    QPainter* pDC = nullptr;
    int itemID = -1;
    QRect rcItem;
};

#pragma once

#include <QRect>
#include <vector>

#include "ui/framework/lists/ListCellReading.h"

class CListCtrl_Base;

// Reads a list row as it is drawn: the row is painted, whether in view or not, onto a device that
// keeps the texts drawn and the colours filled or framed under them instead of pixels. Each text
// falls to the column it is drawn in; a colour the list names (its StateWordOf) becomes a word
// for the texts it lies under, each after the name of its group where the list names one (its
// ReaderGroupAt), or for the whole cell where it lies under none.
class CListRowReader {
public:
    // One reading per column; empty for a row outside the list.
    static std::vector<ListCellReading> Read(CListCtrl_Base& list, int row);
    // What the row draws inside the area (viewport coordinates): the texts whose middle lies in
    // it, after the name of their group where the list names one, with the words of the colours
    // over it.
    static ListCellReading ReadIn(CListCtrl_Base& list, int row, const QRect& area);
};

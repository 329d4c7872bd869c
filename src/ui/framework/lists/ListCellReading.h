#pragma once

#include <QString>

// What a screen reader is told of one list cell: the texts it shows, in reading order, and the
// states it shows only by colour, in words of the window's language.
struct ListCellReading {
    QString text;
    QString states;
    bool operator==(const ListCellReading&) const = default;
};

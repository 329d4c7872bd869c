#pragma once

#include <QString>

// One column of a list's column table: its share of the list's client width and its heading.
struct ListColumnDef {
    double dWidthFraction = 0.0;
    QString strHeading;

    ListColumnDef(double widthFraction, const QString& heading) : dWidthFraction(widthFraction), strHeading(heading) {}
};

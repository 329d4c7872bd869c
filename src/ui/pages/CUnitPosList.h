#pragma once

#include <QString>

#include "ui/pages/CUnitinfoList.h"

// The unit information list as drawn: a green label cell and the value beside it, per row.
class CUnitPosList : public CUnitinfoList {
public:
    explicit CUnitPosList(QWidget* parent = nullptr) : CUnitinfoList(parent) {}

    // The texts a row draws, in the current language.
    QString RowLabel(int row) const;
    QString RowValue(int row) const;
    QString CellToolTip(int row, int column) const override;

protected:
    void DrawItem(const ListDrawItem& item) override;

private:
    QRect TextRect(int row, int column) const;
    QString CellText(int row, int column) const;
};

#pragma once

#include "ui/framework/lists/CListCtrl_Base.h"

// The thin base of the byte lists: their smaller font and columns sized as fractions of the
// client width.
class CListCtrlEx : public CListCtrl_Base {
    Q_OBJECT
public:
    explicit CListCtrlEx(QWidget* parent = nullptr);

    void InitStyle();
    // Appends a column of client width x fraction (truncated).
    void AddColumn(const QString& heading, double fraction);
};

#pragma once

#include <QString>

class CListCtrl_Base;

// Sets the cell's text only when it differs, so a refresh repaints only the rows that changed.
void SetListTextIfChanged(CListCtrl_Base& list, int row, int column, const QString& text);

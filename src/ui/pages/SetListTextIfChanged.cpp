/*
 * Compares the cell's current text with the new one before writing it.
 */
#include "ui/pages/SetListTextIfChanged.h"

#include "ui/framework/lists/CListCtrl_Base.h"

void SetListTextIfChanged(CListCtrl_Base& list, int row, int column, const QString& text) {
    if (list.GetItemText(row, column) != text) list.SetItemText(row, column, text);
}

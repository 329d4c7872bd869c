/*
 * Compares pointers, turning a null control away first so that it cannot equal a null lookup
 * result.
 */
#include "ui/dialogs/IsControlAmong.h"

#include "ui/framework/CTmplDlg.h"

bool IsControlAmong(const CTmplDlg& dialog, const QWidget* control, std::initializer_list<int> controlIds) {
    if (control == nullptr) return false;
    for (int id : controlIds)
        if (control == dialog.GetDlgItem(id)) return true;
    return false;
}

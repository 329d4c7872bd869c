/*
 * Looks the control up, loads the string and notes its id on the control; a null dialog or an
 * unknown control ends the call before anything is loaded.
 */
#include "ui/framework/SetItemTextFromId.h"

#include <QWidget>

#include "ui/framework/CTmplDlg.h"
#include "ui/framework/SetControlText.h"
#include "ui/texts/LoadStringById.h"

void SetItemTextFromId(unsigned stringId, int controlId, CTmplDlg* dialog) {
    if (dialog == nullptr) return;
    QWidget* control = dialog->GetDlgItem(controlId);
    if (control == nullptr) return;
    QString text;
    SetControlText(control, LoadStringById(text, stringId));
    control->setProperty("ksvStringId", stringId);
}

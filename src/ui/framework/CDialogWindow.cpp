/*
 * Ends a rejected dialog with IDCANCEL instead of QDialog's own code.
 */
#include "ui/framework/CDialogWindow.h"

#include "ui/framework/runs/MsgBoxResult.h"

void CDialogWindow::reject() { done(IDCANCEL); }

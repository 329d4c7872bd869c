#include "ui/framework/CDialogWindow.h"

#include "ui/framework/MsgBoxResult.h"

void CDialogWindow::reject() { done(IDCANCEL); }

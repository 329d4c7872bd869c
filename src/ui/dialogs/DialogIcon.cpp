/*
 * Leaves the dialog unchanged when picture 128 is missing or no window exists, so it must be
 * called after the window is made.
 */
#include "ui/dialogs/DialogIcon.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include "ui/framework/CPictureProvider.h"
#include "ui/framework/CTmplDlg.h"

void SetDialogIcon(CTmplDlg& dialog) {
    constexpr int kApplicationIcon = 128;
    const QImage icon = CPictureProvider::Instance().Picture(kApplicationIcon);
    if (!icon.isNull() && dialog.HasWindow()) dialog.Window()->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

/*
 * Sends the close request through the native handle, not QWidget::close.
 */
#include "ui/kit/UserClose.h"

#include <QWidget>
#include <QWindow>

void CloseAsWindowSystem(QWidget* widget) {
    widget->window()->windowHandle()->close();
}

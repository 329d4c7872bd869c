#include "ui/kit/UserClick.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

void UserClick(QWidget* widget) {
    QWidget* window = widget->window();
    const QPoint position = widget->mapTo(window, widget->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, position);
}

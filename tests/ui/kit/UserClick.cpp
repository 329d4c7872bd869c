/*
 * Sends clicks to the top-level window's handle, so points are first mapped from widget to window
 * coordinates.
 */
#include "ui/kit/UserClick.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

void UserClick(QWidget* widget) {
    UserClickAt(widget, widget->rect().center());
}

void UserClickAt(QWidget* widget, const QPoint& point) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(window, point));
}

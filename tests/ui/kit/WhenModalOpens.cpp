/*
 * Queues its wait and returns, so it must be called before the code that opens the modal window;
 * the zero timer then fires inside that run's event loop.
 */
#include "ui/kit/WhenModalOpens.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "ui/kit/WaitUntil.h"

void WhenModalOpens(std::function<void(QWidget& window)> action) {
    QTimer::singleShot(0, [action = std::move(action)] {
        if (!WaitUntil([] { return QApplication::activeModalWidget() != nullptr; })) {
            ADD_FAILURE() << "no modal window opened";
            return;
        }
        QWidget* window = QApplication::activeModalWidget();
        EXPECT_TRUE(WaitUntilExposed(window));
        action(*window);
    });
}

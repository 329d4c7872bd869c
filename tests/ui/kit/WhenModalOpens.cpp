#include "ui/kit/WhenModalOpens.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

void WhenModalOpens(std::function<void(QWidget& window)> action) {
    QTimer::singleShot(0, [action = std::move(action)] {
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; })) {
            ADD_FAILURE() << "no modal window opened";
            return;
        }
        QWidget* window = QApplication::activeModalWidget();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        action(*window);
    });
}

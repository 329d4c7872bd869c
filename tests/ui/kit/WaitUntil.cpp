#include "ui/kit/WaitUntil.h"

#include <QTest>
#include <QWidget>

bool WaitUntil(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, kEventWaitMs);
}

bool WaitUntilExposed(QWidget* window) {
    return QTest::qWaitForWindowExposed(window, kEventWaitMs);
}

bool WaitUntilActive(QWidget* window) {
    return QTest::qWaitForWindowActive(window, kEventWaitMs);
}

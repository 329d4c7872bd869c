#include "ui/kit/WaitUntil.h"

#include <QTest>
#include <QWidget>

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

bool WaitUntilExposed(QWidget* window) {
    return QTest::qWaitForWindowExposed(window, kEventWaitMs);
}

bool WaitUntilActive(QWidget* window) {
    return QTest::qWaitForWindowActive(window, kEventWaitMs);
}

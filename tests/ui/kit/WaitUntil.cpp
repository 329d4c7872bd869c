/*
 * Gives waits a time limit: SpinUntil polls without running events, the others run Qt's event loop
 * through QTest.
 */
#include "ui/kit/WaitUntil.h"

#include <QTest>
#include <QWidget>
#include <chrono>
#include <thread>

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

bool SpinUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEventWaitMs);
    while (!condition()) {
        // The condition is tested before the clock, so one that already holds succeeds at once.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

bool WaitUntilExposed(QWidget* window) {
    return QTest::qWaitForWindowExposed(window, kEventWaitMs);
}

bool WaitUntilActive(QWidget* window) {
    return QTest::qWaitForWindowActive(window, kEventWaitMs);
}

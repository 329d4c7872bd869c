/*
 * Follows the native window's transient parent; without a handle or parent the answer is false.
 */
#include "ui/kit/IsAboveAShownWindow.h"

#include <QWidget>
#include <QWindow>

bool IsAboveAShownWindow(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    const QWindow* over = handle != nullptr ? handle->transientParent() : nullptr;
    return over != nullptr && over->isVisible();
}

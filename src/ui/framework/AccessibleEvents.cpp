/*
 * Hands each event to the test listener first, then to Qt if its accessibility is active. The
 * listener sits in one function-local static, which SetTestListener replaces and IsListened
 * checks.
 */
#include "ui/framework/AccessibleEvents.h"

#include <QAccessible>
#include <utility>

namespace {

std::function<void(QAccessibleEvent&)>& TestListener() {
    static std::function<void(QAccessibleEvent&)> listener;
    return listener;
}

}  // namespace

namespace AccessibleEvents {

bool IsListened() { return QAccessible::isActive() || TestListener() != nullptr; }

void Send(QAccessibleEvent& event) {
    if (TestListener()) TestListener()(event);
    if (QAccessible::isActive()) QAccessible::updateAccessibility(&event);
}

void SetTestListener(std::function<void(QAccessibleEvent&)> listener) { TestListener() = std::move(listener); }

}  // namespace AccessibleEvents

/*
 * Hands accessibility events to Qt when it is active, else straight to an installed handler.
 */
#include "ui/framework/lists/TellReader.h"

#include <QAccessible>

namespace {

QAccessible::UpdateHandler InstalledHandler() {
    // Installing returns the previous handler, so it is taken out to be read and put back at once.
    const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(handler);
    return handler;
}

}  // namespace

bool IsReaderListening() {
    return QAccessible::isActive() || InstalledHandler() != nullptr;
}

void TellReader(QAccessibleEvent& event) {
    if (QAccessible::isActive()) {
        QAccessible::updateAccessibility(&event);
    } else if (const QAccessible::UpdateHandler handler = InstalledHandler()) {
        handler(&event);
    }
}

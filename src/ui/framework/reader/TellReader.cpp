#include "ui/framework/reader/TellReader.h"

#include <QAccessible>

namespace {

QAccessible::UpdateHandler InstalledHandler() {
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
        // With a bridge active, Qt hands a table's model change to the table before anyone hears
        // it; the program's own listener gets the same order.
        if (event.type() == QAccessible::TableModelChanged) {
            QAccessibleInterface* table = event.accessibleInterface();
            if (table != nullptr && table->tableInterface() != nullptr)
                table->tableInterface()->modelChange(static_cast<QAccessibleTableModelChangeEvent*>(&event));
        }
        handler(&event);
    }
}

// The description first: a reader speaks a focused object's new name with the description it
// keeps, which is then already the new one.
void TellRenamed(QAccessibleInterface* node) {
    QAccessibleEvent described(node, QAccessible::DescriptionChanged);
    TellReader(described);
    QAccessibleEvent named(node, QAccessible::NameChanged);
    TellReader(named);
}

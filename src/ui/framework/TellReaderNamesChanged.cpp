#include "ui/framework/TellReaderNamesChanged.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include "ui/framework/lists/CListTableAccessible.h"
#include "ui/framework/lists/TellReader.h"

namespace {

// The parts a control's interface makes without a widget of their own. A list's cells are only
// those it has handed out: asking for every cell of a long list would make them all.
void TellPartsRenamed(QAccessibleInterface* node) {
    if (node->tableInterface() != nullptr) {
        if (auto* table = dynamic_cast<CListTableAccessible*>(node)) table->TellCellsRenamed();
        return;
    }
    for (int index = 0; index < node->childCount(); ++index) {
        QAccessibleInterface* part = node->child(index);
        if (part != nullptr && part->object() == nullptr) TellRenamed(part);
    }
}

void TellWidgetRenamed(QWidget* widget) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    if (node == nullptr) return;
    TellRenamed(node);
    TellPartsRenamed(node);
}

}  // namespace

void TellReaderNamesChanged() {
    if (!IsReaderListening()) return;
    // Hidden windows too: one shown again keeps what the reader read of it before.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        TellWidgetRenamed(window);
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (!widget->isWindow()) TellWidgetRenamed(widget);
    }
}

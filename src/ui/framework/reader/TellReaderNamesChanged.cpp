#include "ui/framework/reader/TellReaderNamesChanged.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "ui/framework/lists/CListTableAccessible.h"
#include "ui/framework/reader/TellReader.h"

namespace {

// A name always; a description only where there is one: none in one language is none in another.
void TellNode(QAccessibleInterface* node) {
    QAccessibleEvent named(node, QAccessible::NameChanged);
    TellReader(named);
    if (node->text(QAccessible::Description).isEmpty()) return;
    QAccessibleEvent described(node, QAccessible::DescriptionChanged);
    TellReader(described);
}

// The parts a control's interface makes without a widget of their own. A list's cells are only
// those it has handed out: asking for every cell of a long list would make them all.
void TellPartsRenamed(QAccessibleInterface* node) {
    if (node->tableInterface() != nullptr) {
        if (auto* table = dynamic_cast<CListTableAccessible*>(node)) table->TellCellsRenamed();
        return;
    }
    for (int index = 0; index < node->childCount(); ++index) {
        QAccessibleInterface* part = node->child(index);
        if (part != nullptr && part->object() == nullptr) TellNode(part);
    }
}

void TellShownRenamed(QWidget* widget);

// Tells a hidden window or control as it is shown, once.
class CToldWhenShown : public QObject {
public:
    static void Watch(QWidget* widget) { widget->installEventFilter(&Instance()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            TellShownRenamed(static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    static CToldWhenShown& Instance() {
        static CToldWhenShown instance;
        return instance;
    }
};

void TellShownRenamed(QWidget* widget) {
    if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget)) {
        TellNode(node);
        TellPartsRenamed(node);
    }
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;
        if (child->isHidden())
            CToldWhenShown::Watch(child);
        else
            TellShownRenamed(child);
    }
}

}  // namespace

void TellReaderNamesChanged() {
    if (!IsReaderListening()) return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            TellShownRenamed(window);
        else
            CToldWhenShown::Watch(window);
    }
}

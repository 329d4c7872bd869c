/*
 * Reads Qt's accessible tree from an application-wide event filter and throws the answers away,
 * since the reading itself is the purpose. The filter picks the events, and each walk starts at
 * the application, the visible top-level windows and the focused widget, then descends
 * recursively. m_bWalking is set during a walk, so events raised by the reading start no second
 * one.
 */
#include "ui/kit/CAccessibilityWalker.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace {

// Deeper than any window of the program; a cycle in the tree would otherwise never end.
constexpr int kMaxDepth = 40;

// A filter runs before the receiver, so at DeferredDelete the widget still exists while the tree
// is read.
bool IsWalkedEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Close:
    case QEvent::DeferredDelete:
        return true;
    default:
        return false;
    }
}

void ReadText(QAccessibleTextInterface* text) {
    if (text == nullptr) return;
    const int count = text->characterCount();
    (void)text->text(0, count);
    (void)text->cursorPosition();
}

void ReadTable(QAccessibleTableInterface* table) {
    if (table == nullptr) return;
    (void)table->rowCount();
    (void)table->columnCount();
    (void)table->selectedCellCount();
}

}  // namespace

// The whole value is compared, so an empty value or "00" also switches the walker on.
bool CAccessibilityWalker::IsWanted() {
    const char* value = std::getenv("KSV_TEST_ACCESSIBILITY");
    return value != nullptr && std::strcmp(value, "0") != 0;
}

void CAccessibilityWalker::Install() {
    // Needs the application object to exist already, as qApp is both parent and filter target.
    auto* walker = new CAccessibilityWalker(qApp);
    qApp->installEventFilter(walker);
}

bool CAccessibilityWalker::eventFilter(QObject* watched, QEvent* event) {
    if (!m_bWalking && watched->isWidgetType() && IsWalkedEvent(event->type())) WalkShownWindows();
    return false;
}

void CAccessibilityWalker::WalkShownWindows() {
    m_bWalking = true;
    Read(QAccessible::queryAccessibleInterface(qApp), 0);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) Read(QAccessible::queryAccessibleInterface(window), 0);
    // Starting at kMaxDepth reads the focused node alone: its children would be at depth 41 and
    // return at once.
    if (QWidget* focus = QApplication::focusWidget()) Read(QAccessible::queryAccessibleInterface(focus), kMaxDepth);
    m_bWalking = false;
}

void CAccessibilityWalker::Read(QAccessibleInterface* node, int depth) {
    if (node == nullptr || !node->isValid() || depth > kMaxDepth) return;
    (void)QAccessible::uniqueId(node);
    for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
        (void)node->text(kind);
    (void)node->role();
    (void)node->state();
    (void)node->rect();
    (void)node->parent();
    (void)node->focusChild();
    ReadText(node->textInterface());
    // Qt's item views (the file chooser's) count cells their models have not filled yet and warn
    // on each; the program's own lists are no item views.
    if (QAccessibleTableInterface* table = node->tableInterface()) {
        ReadTable(table);
        return;
    }
    const int count = node->childCount();
    for (int index = 0; index < count; ++index) Read(node->child(index), depth + 1);
}

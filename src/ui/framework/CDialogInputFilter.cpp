#include "ui/framework/CDialogInputFilter.h"

#include "ui/framework/lists/CListCtrl_Base.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>
#include <utility>

CDialogInputFilter::CDialogInputFilter(QWidget* window, std::function<bool(QWidget*)> isOwnControl)
    : QObject(window), m_pWindow(window), m_isOwnControl(std::move(isOwnControl)) {
    m_pWindow->setProperty(kDialogWindowProperty, true);
    m_pWindow->installEventFilter(this);
}

void CDialogInputFilter::WatchAll() {
    for (QWidget* child : m_pWindow->findChildren<QWidget*>()) Watch(child);
}

bool CDialogInputFilter::InNestedDialog(const QWidget* widget) const {
    for (; widget != nullptr && widget != m_pWindow; widget = widget->parentWidget())
        if (widget->property(kDialogWindowProperty).toBool()) return true;
    return false;
}

void CDialogInputFilter::Watch(QWidget* widget) {
    // Pop-ups of the controls (a combo box's list) are windows of their own and keep their keys;
    // the controls of a page inside this dialog follow the page's own rules.
    if (widget->window() != m_pWindow->window() || InNestedDialog(widget)) return;
    widget->installEventFilter(this);
    // A default button would take Enter from the dialog itself.
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setAutoDefault(false);
    UpdateCursor(widget);
}

void CDialogInputFilter::UpdateCursor(QWidget* widget) {
    if (widget == m_pWindow) return;
    if (m_isOwnControl(widget))
        widget->setCursor(Qt::PointingHandCursor);
    else
        widget->unsetCursor();
}

bool CDialogInputFilter::InList(const QWidget* widget) const {
    for (; widget != nullptr && widget != m_pWindow; widget = widget->parentWidget())
        if (qobject_cast<const CListCtrl_Base*>(widget) != nullptr) return true;
    return false;
}

bool CDialogInputFilter::TakesSpace(const QWidget* widget) {
    return TakesTypedText(widget) || widget->property(kTakesSpaceProperty).toBool();
}

bool CDialogInputFilter::TakesTypedText(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
}

// A line edit ends its input on Enter as if the focus had left it, and keeps the focus. It has
// the key first (its own Enter handling and whoever watches it), so that its end of input is
// reported once: the focus-out that follows repeats nothing the key already ended, and is not
// sent when the key took the focus away.
void CDialogInputFilter::EnterInLineEdit(QLineEdit* edit, QKeyEvent* enter) {
    QPointer<QLineEdit> guarded(edit);
    m_pKeyPassedTo = edit;
    QCoreApplication::sendEvent(edit, enter);
    m_pKeyPassedTo = nullptr;
    if (guarded.isNull() || !guarded->hasFocus()) return;
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(guarded, &focusOut);
}

bool CDialogInputFilter::HandleKey(QWidget* widget, QKeyEvent* event) {
    if (widget == m_pKeyPassedTo) return false;
    switch (event->key()) {
        case Qt::Key_Escape:
            // A list and its in-place editors end an edit with it; the list lets it go no further.
            return !InList(widget);
        case Qt::Key_Space:
            // A blank is text in an edit control; elsewhere Space would press a button.
            return !TakesSpace(widget);
        case Qt::Key_Menu:
            return OpenContextMenuByKey(widget, event->modifiers());
        case Qt::Key_F10:
            return event->modifiers() == Qt::ShiftModifier && OpenContextMenuByKey(widget, event->modifiers());
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (widget == m_pWindow) return true;
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                button->click();
                return true;
            }
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                EnterInLineEdit(edit, event);
                return true;
            }
            // A list gets the key; what it passes on stops at the dialog's window.
            return false;
        default:
            return false;
    }
}

// Qt opens a context menu on a right click only: the Menu key and Shift+F10 ask the focused
// control for its menu as a right click on it would, and what the control leaves goes up to its
// window.
bool CDialogInputFilter::OpenContextMenuByKey(QWidget* widget, Qt::KeyboardModifiers modifiers) {
    QPoint at = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    if (at.isNull()) at = widget->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at), modifiers);
    QCoreApplication::sendEvent(widget, &menu);
    return true;
}

bool CDialogInputFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
            return HandleKey(widget, static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            return (key == Qt::Key_Escape && !InList(widget)) || (key == Qt::Key_Space && !TakesSpace(widget));
        }
        case QEvent::ChildPolished:
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                Watch(child);
                for (QWidget* grandChild : child->findChildren<QWidget*>()) Watch(grandChild);
            }
            return false;
        case QEvent::Enter:
            UpdateCursor(widget);
            return false;
        default:
            return false;
    }
}

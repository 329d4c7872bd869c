/*
 * Answers an accessibility client about one channel cell by asking the list widget at each call,
 * so no state is copied that could go stale. The list may be gone or have fewer cells by the time
 * a client calls, so the list is checked before it is used.
 */
#include "ui/dialogs/CSelectCHCellAccessible.h"

#include <QWidget>

bool CSelectCHCellAccessible::isValid() const { return IsReal(); }

QWindow* CSelectCHCellAccessible::window() const {
    return IsReal() ? m_list->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CSelectCHCellAccessible::parent() const {
    // Needs only the list itself: a cell whose channel is now out of range still has its parent.
    return m_list.isNull() ? nullptr : QAccessible::queryAccessibleInterface(m_list.data());
}

QString CSelectCHCellAccessible::text(QAccessible::Text kind) const {
    return kind == QAccessible::Name ? QString::number(m_nChannel) : QString();
}

QRect CSelectCHCellAccessible::rect() const {
    if (!IsReal()) return {};
    // Hit areas are in the list's coordinates and the client expects screen ones. A channel
    // without an area gets an empty rectangle.
    for (const CSelectCHList::HitArea& area : m_list->HitAreas())
        if (area.channel == m_nChannel) return QRect(m_list->mapToGlobal(area.rect.topLeft()), area.rect.size());
    return {};
}

QAccessible::State CSelectCHCellAccessible::state() const {
    QAccessible::State state;
    if (!IsReal()) {
        state.invalid = true;
        return state;
    }
    state.checkable = true;
    state.checked = m_list->IsChannelSet(m_nChannel);
    state.focusable = true;
    state.focused = m_list->hasFocus() && m_list->CursorChannel() == m_nChannel;
    state.invisible = !m_list->isVisible();
    return state;
}

void* CSelectCHCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast matters because the action interface is a second base class, whose address differs
    // from that of the object's first base.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList CSelectCHCellAccessible::actionNames() const { return {toggleAction()}; }

void CSelectCHCellAccessible::doAction(const QString& actionName) {
    if (actionName == toggleAction() && IsReal()) m_list->Toggle(m_nChannel);
}

QStringList CSelectCHCellAccessible::keyBindingsForAction(const QString& actionName) const {
    return actionName == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
}

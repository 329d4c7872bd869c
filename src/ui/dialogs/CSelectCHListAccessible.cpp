/*
 * Gives a screen reader one child interface per cell of the channel list, where a child's index is
 * its channel number. The cells are made on demand in child() and registered with QAccessible, and
 * this object keeps their ids to release them when it goes.
 */
#include "ui/dialogs/CSelectCHListAccessible.h"

#include "ui/dialogs/CSelectCHCellAccessible.h"
#include "ui/dialogs/CSelectCHList.h"

CSelectCHListAccessible::CSelectCHListAccessible(CSelectCHList* list) : QAccessibleWidget(list, QAccessible::List) {}

CSelectCHListAccessible::~CSelectCHListAccessible() {
    for (QAccessible::Id id : m_cellIds) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* CSelectCHListAccessible::Factory(const QString&, QObject* object) {
    auto* list = dynamic_cast<CSelectCHList*>(object);
    return list == nullptr ? nullptr : new CSelectCHListAccessible(list);
}

CSelectCHList* CSelectCHListAccessible::List() const { return static_cast<CSelectCHList*>(widget()); }

QString CSelectCHListAccessible::text(QAccessible::Text kind) const {
    // A name set on the widget itself wins over the heading.
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return List()->Heading();
    return QAccessibleWidget::text(kind);
}

int CSelectCHListAccessible::childCount() const { return List()->CellCount(); }

QAccessibleInterface* CSelectCHListAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    // Fills every gap up to the index so that position and channel stay equal: asking first for 5
    // makes cells 0 to 5.
    while (m_cellIds.size() <= static_cast<size_t>(index)) {
        auto* cell = new CSelectCHCellAccessible(List(), static_cast<int>(m_cellIds.size()));
        m_cellIds.push_back(QAccessible::registerAccessibleInterface(cell));
    }
    return QAccessible::accessibleInterface(m_cellIds[static_cast<size_t>(index)]);
}

int CSelectCHListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const CSelectCHCellAccessible*>(child);
    // A cell made before the count shrank stays registered but no longer counts as a child.
    return cell != nullptr && cell->Channel() < childCount() ? cell->Channel() : -1;
}

QAccessibleInterface* CSelectCHListAccessible::childAt(int x, int y) const {
    // The hit areas are in widget coordinates, the reader's point in screen coordinates.
    const QPoint point = List()->mapFromGlobal(QPoint(x, y));
    for (const CSelectCHList::HitArea& area : List()->HitAreas())
        if (area.rect.contains(point)) return child(area.channel);
    return nullptr;
}

QAccessibleInterface* CSelectCHListAccessible::focusChild() const {
    return List()->hasFocus() ? child(List()->CursorChannel()) : nullptr;
}

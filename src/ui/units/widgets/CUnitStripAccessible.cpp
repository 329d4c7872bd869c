/*
 * Presents the station picture to screen readers as a list whose items are created on demand.
 * Questions about units read them afresh through m_reading, so what is kept is the ids of the
 * items already made and the units as last told. Told finds the strip's interface through Qt and
 * has it compare the present units with those, index by index, sending an event for each kind of
 * difference. The items call back into Unit and HasKeys for their content.
 */
#include "ui/units/widgets/CUnitStripAccessible.h"

#include <QWidget>

#include "ui/framework/reader/ReaderWords.h"
#include "ui/framework/reader/TellReader.h"
#include "ui/units/widgets/CUnitStripItemAccessible.h"
#include "ui/units/widgets/UnitStripReading.h"

CUnitStripAccessible::CUnitStripAccessible(QWidget* strip, const UnitStripReading& reading)
    : QAccessibleWidget(strip, QAccessible::List), m_reading(reading) {}

CUnitStripAccessible::~CUnitStripAccessible() {
    // Registering an item handed it to Qt's accessibility cache, so it is deleted through its id
    // and not with delete.
    for (const auto& [index, id] : m_itemIds) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* CUnitStripAccessible::Factory(const QString&, QObject* object) {
    auto* strip = qobject_cast<QWidget*>(object);
    // A cross-cast: the widget's class must derive from UnitStripReading as well as QWidget. A
    // null result leaves the object to Qt's other factories.
    const auto* reading = dynamic_cast<const UnitStripReading*>(object);
    return strip == nullptr || reading == nullptr ? nullptr : new CUnitStripAccessible(strip, *reading);
}

void CUnitStripAccessible::Told(QWidget* strip) {
    // With no listener m_told stays as it was, so the next call that finds one compares against
    // that older state.
    if (!IsReaderListening()) return;
    if (auto* node = dynamic_cast<CUnitStripAccessible*>(QAccessible::queryAccessibleInterface(strip)))
        node->TellChanges();
}

QString CUnitStripAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name) return ReaderWords::Word(ReaderWords::kUnitStrip);
    return QAccessibleWidget::text(kind);
}

int CUnitStripAccessible::childCount() const {
    return static_cast<int>(m_reading.ReaderUnits().size());
}

QAccessibleInterface* CUnitStripAccessible::child(int index) const {
    return index >= 0 && index < childCount() ? Item(index) : nullptr;
}

int CUnitStripAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Searches just the items already made; one whose index now lies past the last unit is invalid
    // and gives -1.
    for (const auto& [index, id] : m_itemIds)
        if (QAccessible::accessibleInterface(id) == child) return child->isValid() ? index : -1;
    return -1;
}

QAccessibleInterface* CUnitStripAccessible::childAt(int x, int y) const {
    // The reader asks in screen coordinates, while the units' places are relative to the widget.
    const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
    const std::vector<UnitStripItem> units = m_reading.ReaderUnits();
    for (size_t index = 0; index < units.size(); ++index)
        if (units[index].place.contains(point)) return Item(static_cast<int>(index));
    return nullptr;
}

QAccessibleInterface* CUnitStripAccessible::focusChild() const {
    if (!HasKeys()) return nullptr;
    const std::vector<UnitStripItem> units = m_reading.ReaderUnits();
    for (size_t index = 0; index < units.size(); ++index)
        if (units[index].selected) return Item(static_cast<int>(index));
    return nullptr;
}

UnitStripItem CUnitStripAccessible::Unit(int index) const {
    const std::vector<UnitStripItem> units = m_reading.ReaderUnits();
    return index >= 0 && index < static_cast<int>(units.size()) ? units[static_cast<size_t>(index)] : UnitStripItem{};
}

bool CUnitStripAccessible::HasKeys() const {
    return widget()->hasFocus();
}

QAccessibleInterface* CUnitStripAccessible::Item(int index) const {
    // One index keeps giving the same object. Items are not dropped when the station shrinks: they
    // turn invalid, and serve again if it grows.
    if (const auto kept = m_itemIds.find(index); kept != m_itemIds.end())
        return QAccessible::accessibleInterface(kept->second);
    auto* item = new CUnitStripItemAccessible(widget(), index);
    m_itemIds[index] = QAccessible::registerAccessibleInterface(item);
    return item;
}

void CUnitStripAccessible::TellChanges() {
    std::vector<UnitStripItem> units = m_reading.ReaderUnits();
    const bool keys = HasKeys();
    for (size_t index = 0; index < units.size(); ++index) {
        const UnitStripItem& now = units[index];
        const bool known = index < m_told.size();
        const UnitStripItem before = known ? m_told[index] : UnitStripItem{};
        QAccessibleInterface* item = Item(static_cast<int>(index));
        // An index beyond the last told list has no earlier name or states to differ from, so
        // neither event is sent for it.
        if (known && (before.number != now.number || before.kind != now.kind)) {
            QAccessibleEvent named(item, QAccessible::NameChanged);
            TellReader(named);
        }
        if (known && (before.error != now.error || before.forced != now.forced || before.changed != now.changed)) {
            QAccessibleEvent described(item, QAccessible::DescriptionChanged);
            TellReader(described);
        }
        // The chosen unit is told again when just the keyboard focus moved: still selected, with
        // keys now true and m_bToldKeys false, it sends Focus; on losing the keys it sends
        // Selection.
        if (now.selected && (!before.selected || keys != m_bToldKeys)) {
            QAccessibleEvent chosen(item, keys ? QAccessible::Focus : QAccessible::Selection);
            TellReader(chosen);
        }
    }
    // Stored after the loop, which needs the old values for every unit.
    m_told = std::move(units);
    m_bToldKeys = keys;
}

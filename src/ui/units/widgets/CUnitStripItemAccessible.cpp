/*
 * Answers a screen reader's questions about one unit of the station picture. An item keeps its
 * index and a guarded pointer to the picture, and looks up the unit's present data through the
 * strip's interface at each question. It can outlast its unit or the picture, so text, rect and
 * state check validity first.
 */
#include "ui/units/widgets/CUnitStripItemAccessible.h"

#include <QStringList>
#include <QWidget>

#include "ui/framework/reader/ReaderWords.h"
#include "ui/units/widgets/CUnitStripAccessible.h"

CUnitStripAccessible* CUnitStripItemAccessible::Strip() const {
    // The QPointer turns null once the widget is destroyed, so a late question finds no strip.
    if (m_pStrip == nullptr) return nullptr;
    return dynamic_cast<CUnitStripAccessible*>(QAccessible::queryAccessibleInterface(m_pStrip.data()));
}

bool CUnitStripItemAccessible::isValid() const {
    const CUnitStripAccessible* strip = Strip();
    // Index 5 is invalid while the strip has five units and valid again once it has six.
    return strip != nullptr && m_nIndex < strip->childCount();
}

QWindow* CUnitStripItemAccessible::window() const {
    return m_pStrip == nullptr ? nullptr : m_pStrip->window()->windowHandle();
}

QAccessibleInterface* CUnitStripItemAccessible::parent() const {
    return Strip();
}

QString CUnitStripItemAccessible::text(QAccessible::Text kind) const {
    const CUnitStripAccessible* strip = Strip();
    if (strip == nullptr || !isValid()) return {};
    const UnitStripItem unit = strip->Unit(m_nIndex);
    if (kind == QAccessible::Name)
        return ReaderWords::Word(ReaderWords::kUnit).arg(unit.number) + QLatin1Char(' ') + unit.kind;
    if (kind != QAccessible::Description) return {};
    QStringList states;
    if (unit.error) states.append(ReaderWords::Word(ReaderWords::kError));
    if (unit.forced) states.append(ReaderWords::Word(ReaderWords::kForced));
    if (unit.changed) states.append(ReaderWords::Word(ReaderWords::kChanged));
    return states.join(QStringLiteral("; "));
}

QRect CUnitStripItemAccessible::rect() const {
    const CUnitStripAccessible* strip = Strip();
    if (strip == nullptr || !isValid()) return {};
    const QRect place = strip->Unit(m_nIndex).place;
    // An empty place gives a null rectangle; otherwise the corner is moved to screen coordinates
    // and the size kept.
    return place.isEmpty() ? QRect() : QRect(m_pStrip->mapToGlobal(place.topLeft()), place.size());
}

QAccessible::State CUnitStripItemAccessible::state() const {
    QAccessible::State state;
    const CUnitStripAccessible* strip = Strip();
    if (strip == nullptr || !isValid()) {
        state.invalid = true;
        return state;
    }
    const UnitStripItem unit = strip->Unit(m_nIndex);
    state.selectable = true;
    state.focusable = true;
    state.selected = unit.selected;
    state.focused = unit.selected && strip->HasKeys();
    // A unit with no place in the picture stays in the list but is marked as out of view.
    state.offscreen = unit.place.isEmpty();
    return state;
}

/*
 * Joins main text, suffix text and fixed text in that order; an id of 0 skips its lookup.
 */
#include "ui/units/UnitTextRef.h"

#include "ui/texts/LoadStringById.h"

QString UnitTextRef::Load() const {
    QString text;
    if (m_id != 0) text = Text(m_id);
    if (m_suffixId != 0) text += Text(m_suffixId);
    return text + QString::fromUtf8(m_fixed);
}

QString UnitTextRef::Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

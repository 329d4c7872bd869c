/*
 * Stands in for the drawn units where the keyboard and a screen reader are concerned, while the
 * units themselves stay with the owner and are asked for through the three callbacks. Keys go to
 * the owner first, and the owner calls UnitsChanged after a change so that the frame and the
 * reader keep up.
 */
#include "ui/pages/CUnitStripFocus.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <utility>

#include "ui/units/widgets/CUnitStripAccessible.h"

CUnitStripFocus::CUnitStripFocus(QWidget* parent, std::function<bool(int key)> onKey,
                                 std::function<std::vector<UnitStripItem>()> units, std::function<QRect()> chosen)
    : QWidget(parent), m_onKey(std::move(onKey)), m_units(std::move(units)), m_chosen(std::move(chosen)) {
    // Kept once however many strips there are.
    QAccessible::installFactory(&CUnitStripAccessible::Factory);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CUnitStripFocus::UnitsChanged() {
    // Repainted only when the frame moves: the picture under it would be repainted with it.
    if (hasFocus() && m_chosen() != m_framed) update();
    CUnitStripAccessible::Told(this);
}

void CUnitStripFocus::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is ignored, so the keypad's Enter works too; with Shift, Ctrl or Alt held
    // the handler is not asked.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_onKey(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CUnitStripFocus::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Remembered so that UnitsChanged can tell whether the frame has moved since it was drawn.
    m_framed = m_chosen();
    // With an empty place the rectangle stays the whole widget, as initFrom set it.
    if (!m_framed.isEmpty()) option.rect = m_framed.adjusted(1, 1, -1, -1);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void CUnitStripFocus::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    CUnitStripAccessible::Told(this);
}

void CUnitStripFocus::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    CUnitStripAccessible::Told(this);
}

/*
 * Moves and resizes anchored controls by their shares of the page's change from the template size.
 * Starting from the stored rectangles each time keeps rounding from adding up.
 */
#include "ui/framework/CPageGeometry.h"

#include <QWidget>
#include <algorithm>

namespace {

int Share(int change, int percent) {
    return change * percent / 100;
}

}  // namespace

void CPageGeometry::Reset(const QSize& templateSize) {
    m_templateSize = templateSize;
    m_controls.clear();
}

void CPageGeometry::Anchor(QWidget* control, ControlAnchor anchor) {
    if (control == nullptr) return;
    // Anchor before Apply has moved the control, or the moved place is stored as its template
    // place.
    m_controls.push_back({control, control->geometry(), anchor});
}

void CPageGeometry::Apply(const QSize& pageSize) const {
    // Until Reset gives a valid size, nothing moves.
    if (!m_templateSize.isValid()) return;
    const int dx = pageSize.width() - m_templateSize.width();
    const int dy = pageSize.height() - m_templateSize.height();
    for (const Anchored& anchored : m_controls) {
        if (anchored.control.isNull()) continue;
        const QRect& rect = anchored.templateRect;
        const ControlAnchor& anchor = anchored.anchor;
        anchored.control->setGeometry(rect.x() + Share(dx, anchor.moveX), rect.y() + Share(dy, anchor.moveY),
                                      std::max(0, rect.width() + Share(dx, anchor.sizeX)),
                                      std::max(0, rect.height() + Share(dy, anchor.sizeY)));
    }
}

#include "app/SubWindowCascade.h"

#include <QRect>
#include <QScreen>
#include <algorithm>

void SubWindowCascade::Place(QWidget& window, const QWidget& mainWindow) {
    if (IsPlaced(window)) return;
    const QPoint step(kStep, kStep);
    QPoint next = m_last.value_or(mainWindow.frameGeometry().topLeft()) + step;
    if (const QScreen* screen = mainWindow.screen()) {
        // Past the bottom the next one starts at the top, past the right edge at the left.
        const QRect free = screen->availableGeometry();
        const QSize size = window.frameGeometry().size();
        if (next.y() + size.height() > free.bottom() + 1) next.setY(free.top());
        if (next.x() + size.width() > free.right() + 1) next.setX(free.left());
        // A window larger than the screen still opens beside the last one.
        if (m_last && next == *m_last) next += step;
    }
    window.move(next);
    m_last = next;
    m_placed.emplace_back(&window);
}

bool SubWindowCascade::IsPlaced(const QWidget& window) const {
    return std::any_of(m_placed.begin(), m_placed.end(),
                       [&window](const QPointer<QWidget>& placed) { return placed == &window; });
}

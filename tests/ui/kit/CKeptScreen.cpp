#include "ui/kit/CKeptScreen.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

CKeptScreen::CKeptScreen(QWidget& widget) : m_widget(widget) {
    // The paints asked for before are on the screen already.
    QCoreApplication::sendPostedEvents();
    m_pixels = Drawing(QRegion(widget.rect()));
    widget.installEventFilter(this);
}

bool CKeptScreen::Tick(const std::function<void()>& tick) {
    m_lastPainted = QRegion();
    m_recording = true;
    tick();
    QCoreApplication::sendPostedEvents();
    m_recording = false;
    if (m_lastPainted.isEmpty()) return false;
    const QImage painted = Drawing(m_lastPainted);
    QPainter painter(&m_pixels);
    painter.setClipRegion(m_lastPainted);
    painter.drawImage(0, 0, painted);
    return true;
}

QRect CKeptScreen::Stale() {
    const QImage whole = Drawing(QRegion(m_widget.rect()));
    QRect differing;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (whole.pixel(x, y) != m_pixels.pixel(x, y)) differing |= QRect(x, y, 1, 1);
    return differing;
}

bool CKeptScreen::eventFilter(QObject*, QEvent* event) {
    if (m_recording && event->type() == QEvent::Paint) m_lastPainted += static_cast<QPaintEvent*>(event)->region();
    return false;
}

// The widget drawn now, inside the region only, on white.
QImage CKeptScreen::Drawing(const QRegion& region) {
    QImage image(m_widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The region's drawing lands with its corner at the offset given.
    m_widget.render(&image, region.boundingRect().topLeft(), region);
    return image;
}

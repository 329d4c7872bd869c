#include "ui/framework/CPictureProvider.h"

#include <QPainter>
#include <QPainterPath>
#include <utility>

namespace {

// A counter-clockwise arrow, bending back to the left over its own start: "undo the last change".
QImage PaintRevertPicture() {
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0, 102, 204);
    QPainterPath bend;
    bend.moveTo(8, 8);
    bend.lineTo(14, 8);
    bend.cubicTo(22, 8, 22, 20, 14, 20);
    bend.lineTo(7, 20);
    painter.setPen(QPen(blue, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(bend);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawPolygon(QPolygonF({QPointF(2, 8), QPointF(9, 2), QPointF(9, 14)}));
    return image;
}

}  // namespace

CPictureProvider::CPictureProvider() {
    Register(kRevertPicture, PaintRevertPicture);
}

CPictureProvider& CPictureProvider::Instance() {
    static CPictureProvider provider;
    return provider;
}

void CPictureProvider::Register(int pictureId, Painter painter) {
    m_painters[pictureId] = std::move(painter);
    m_cache.erase(pictureId);
}

QImage CPictureProvider::Picture(int pictureId) {
    const auto cached = m_cache.find(pictureId);
    if (cached != m_cache.end()) return cached->second;
    const auto painter = m_painters.find(pictureId);
    if (painter == m_painters.end()) return QImage();
    return m_cache[pictureId] = painter->second();
}

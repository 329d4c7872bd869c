/*
 * Draws the framework's pictures in code with QPainter and hands them out by number. The
 * constructor files one paint function per id; Picture looks in the cache first, runs the painter
 * on the first request and keeps its image, so later calls cost a map look-up and a shared QImage
 * copy. Neither map is locked, so calls have to come from one thread at a time.
 */
#include "ui/framework/CPictureProvider.h"

#include <QPainter>
#include <QPainterPath>
#include <utility>

namespace {

// A counter-clockwise arrow, bending back to the left over its own start: "undo the last change".
QImage PaintRevertPicture() {
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the transparent fill has to come before any
    // painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0, 102, 204);
    QPainterPath bend;
    bend.moveTo(8, 8);
    bend.lineTo(14, 8);
    // The curve leaves (14, 8) and ends at (14, 20); its control points at x = 22 pull it out to x
    // = 20 at its middle.
    bend.cubicTo(22, 8, 22, 20, 14, 20);
    bend.lineTo(7, 20);
    painter.setPen(QPen(blue, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(bend);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    // The head's base at x = 9 overlaps the shaft's start at x = 8, so no gap shows between them.
    painter.drawPolygon(QPolygonF({QPointF(2, 8), QPointF(9, 2), QPointF(9, 14)}));
    return image;
}

// A settings file: a sheet with a folded corner, lines of text and its extension.
QImage PaintSettingsFilePicture() {
    QImage image(240, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygon sheet({{80, 8}, {140, 8}, {164, 32}, {164, 112}, {80, 112}});
    painter.setPen(QPen(QColor(90, 90, 90), 2));
    painter.setBrush(Qt::white);
    painter.drawPolygon(sheet);
    painter.setBrush(QColor(210, 210, 210));
    painter.drawPolygon(QPolygon({{140, 8}, {140, 32}, {164, 32}}));
    painter.setPen(QPen(QColor(160, 160, 160), 3));
    // Draws at y = 44, 58 and 72, which keeps the text lines clear of the label that starts at y =
    // 84.
    for (int y = 44; y <= 72; y += 14) painter.drawLine(92, y, 152, y);
    painter.fillRect(QRect(88, 84, 68, 20), QColor(0, 120, 215));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(88, 84, 68, 20), Qt::AlignCenter, QStringLiteral(".cnf"));
    return image;
}

// A station: a terminal unit followed by a row of I/O units, each with its LEDs.
QImage PaintStationPicture() {
    QImage image(240, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(70, 70, 70), 2));
    painter.setBrush(QColor(225, 225, 225));
    painter.drawRect(QRect(24, 14, 52, 96));
    painter.fillRect(QRect(32, 24, 36, 24), QColor(52, 58, 64));
    for (int unit = 0; unit < 6; ++unit) {
        // Units are 20 wide at a step of 22: the first starts at x = 80, the sixth at 80 + 5 * 22
        // = 190, still inside the 240 wide image.
        const QRect body(80 + unit * 22, 24, 20, 86);
        painter.setBrush(unit == 5 ? QColor(200, 200, 200) : QColor(240, 240, 240));
        painter.drawRect(body);
        painter.fillRect(QRect(body.left() + 5, 32, 10, 5),
                         unit % 2 == 0 ? QColor(0, 176, 107) : QColor(255, 160, 0));
    }
    painter.fillRect(QRect(34, 28, 8, 5), QColor(0, 176, 107));
    painter.fillRect(QRect(46, 28, 8, 5), QColor(0, 176, 107));
    return image;
}

}  // namespace

CPictureProvider::CPictureProvider() {
    Register(kRevertPicture, PaintRevertPicture);
    Register(kSettingsFilePicture, PaintSettingsFilePicture);
    Register(kStationPicture, PaintStationPicture);
}

CPictureProvider& CPictureProvider::Instance() {
    static CPictureProvider provider;
    return provider;
}

void CPictureProvider::Register(int pictureId, Painter painter) {
    m_painters[pictureId] = std::move(painter);
    // Drops an image drawn by an earlier painter for this id; otherwise Picture would go on
    // returning it.
    m_cache.erase(pictureId);
}

QImage CPictureProvider::Picture(int pictureId) {
    const auto cached = m_cache.find(pictureId);
    if (cached != m_cache.end()) return cached->second;
    const auto painter = m_painters.find(pictureId);
    if (painter == m_painters.end()) return QImage();
    return m_cache[pictureId] = painter->second();
}

/*
 * Paints the unit icons in code from a table of designs. Paint looks up the id, fills a rounded
 * tile in the design's colour on a transparent image, then sets a white pen and hands over to the
 * drawing function for the design's sign. Those functions work in fractions of the icon's size and
 * rely on the pen Paint has set.
 */
#include "ui/units/widgets/UnitIconPainter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

enum class Sign { Valve, Sine, Square, Text };

// The size is the side of the square image in pixels; the text is drawn just for Sign::Text.
struct IconDesign {
    int id;
    Sign sign;
    QRgb tile;
    const char* text;
    int size;
};

// FindIcon takes the first match, so ids must be unique. UnitIconKind keeps its own list of ids,
// and a new icon needs an entry there to have words.
constexpr std::array kIcons = {
    IconDesign{171, Sign::Valve, qRgb(80, 88, 98), "", 32},
    IconDesign{172, Sign::Sine, qRgb(196, 110, 20), "", 32},
    IconDesign{173, Sign::Square, qRgb(30, 120, 80), "", 32},
    IconDesign{175, Sign::Text, qRgb(40, 90, 160), "DN", 32},
    IconDesign{176, Sign::Text, qRgb(200, 40, 60), "CC", 32},
    IconDesign{177, Sign::Text, qRgb(0, 120, 170), "EIP", 32},
    IconDesign{178, Sign::Text, qRgb(210, 60, 30), "ECT", 32},
    IconDesign{179, Sign::Text, qRgb(0, 150, 140), "PN", 16},
    IconDesign{180, Sign::Text, qRgb(104, 60, 150), "IOL", 32},
    IconDesign{231, Sign::Text, qRgb(60, 70, 160), "API", 32},
    IconDesign{236, Sign::Text, qRgb(30, 100, 60), "UA", 32},
};

const IconDesign* FindIcon(int iconId) {
    const auto found = std::find_if(kIcons.begin(), kIcons.end(),
                                    [iconId](const IconDesign& icon) { return icon.id == iconId; });
    return found == kIcons.end() ? nullptr : &*found;
}

void DrawValveSign(QPainter& painter, double size) {
    // The sign is laid out on a 16 x 16 grid: at 32 pixels a unit is 2, so the box starts at (6,
    // 10) and is 20 x 12.
    const double unit = size / 16.0;
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(3 * unit, 5 * unit, 10 * unit, 6 * unit));
    painter.drawLine(QPointF(8 * unit, 5 * unit), QPointF(8 * unit, 11 * unit));
    painter.drawLine(QPointF(4.5 * unit, 9.5 * unit), QPointF(6.5 * unit, 6.5 * unit));
    painter.drawLine(QPointF(9.5 * unit, 6.5 * unit), QPointF(11.5 * unit, 9.5 * unit));
}

void DrawSineSign(QPainter& painter, double size) {
    QPainterPath path;
    for (int step = 0; step <= 40; ++step) {
        const double x = size * (0.15 + 0.7 * step / 40.0);
        // One full period in 40 segments. The sine is subtracted because y grows downwards: step
        // 10 lies at a quarter of the size, the crest.
        const double y = size * (0.5 - 0.25 * std::sin(2.0 * std::numbers::pi * step / 40.0));
        if (step == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void DrawSquareSign(QPainter& painter, double size) {
    // The low level has the larger y: at 32 pixels low is 22.4 and high 9.6.
    const double low = size * 0.7;
    const double high = size * 0.3;
    const double step = size * 0.7 / 4.0;
    QPainterPath path(QPointF(size * 0.15, low));
    // Each pass draws a vertical edge, then a level stretch. Passes 0 and 2 go high, 1 and 3 low,
    // giving two pulses that end at 0.85 of the size.
    for (int edge = 0; edge < 4; ++edge) {
        const double x = size * 0.15 + step * edge;
        const double level = edge % 2 == 0 ? high : low;
        path.lineTo(x, level);
        path.lineTo(x + step, level);
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void DrawTextSign(QPainter& painter, double size, const char* text) {
    QFont font(QStringLiteral("Noto Sans"));
    font.setBold(true);
    // Longer texts get a smaller font to fit the tile: "EIP" at 32 gives 11 pixels, "CC" 15, and
    // "PN" at 16 gives 7.
    font.setPixelSize(static_cast<int>(size * (std::strlen(text) > 2 ? 0.36 : 0.48)));
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString::fromLatin1(text));
}

}  // namespace

std::vector<int> UnitIconPainter::IconIds() {
    std::vector<int> ids;
    for (const IconDesign& icon : kIcons) ids.push_back(icon.id);
    return ids;
}

QImage UnitIconPainter::Paint(int iconId) {
    const IconDesign* icon = FindIcon(iconId);
    // An unknown id gives a null image, which callers can test with isNull.
    if (icon == nullptr) return QImage();
    QImage image(icon->size, icon->size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the tile leaves its rounded corners unpainted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = icon->size;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(icon->tile));
    painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
    // Set after the tile, which is drawn without an outline. The line is 2 pixels wide at size 32
    // and 1 at 16, and no thinner for smaller sizes.
    painter.setPen(QPen(Qt::white, std::max(1.0, size / 16.0)));
    switch (icon->sign) {
        case Sign::Valve:
            DrawValveSign(painter, size);
            break;
        case Sign::Sine:
            DrawSineSign(painter, size);
            break;
        case Sign::Square:
            DrawSquareSign(painter, size);
            break;
        case Sign::Text:
            DrawTextSign(painter, size, icon->text);
            break;
    }
    return image;
}

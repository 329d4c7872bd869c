/*
 * Paints two small pictures in code and registers their paint functions with the picture provider
 * under fixed numbers.
 */
#include "app/ShellPictures.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/framework/CDlgHaveTab.h"
#include "ui/framework/CPictureProvider.h"

namespace {

constexpr int kProgramIcon = 128;
constexpr int kConnectPicture = 195;

QImage BlankImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage of this kind holds undefined pixels, so without the fill the corners outside
    // the shapes could show garbage.
    image.fill(Qt::transparent);
    return image;
}

// A green rounded square with a white "K" and a small station of three modules under it.
QImage PaintProgramIcon() {
    QImage image = BlankImage(32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CDlgHaveTab::kBandColor);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont font;
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text box is 24 of the 32 pixels high, which lifts the letter and leaves room for the
    // modules from y = 23.
    painter.drawText(QRect(0, 0, 32, 24), Qt::AlignCenter, QStringLiteral("K"));
    painter.setBrush(Qt::white);
    // Text needs a pen but the modules must not have one, since an outline would make each larger
    // than 5 by 4. They start at x = 7, 14 and 21, two pixels apart.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) painter.drawRect(7 + i * 7, 23, 5, 4);
    return image;
}

// A plug and a socket about to meet: the connect button.
QImage PaintConnectPicture() {
    QImage image = BlankImage(40);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor dark(40, 60, 70);
    painter.setPen(QPen(dark, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(2, 20, 10, 20);
    painter.drawLine(30, 20, 38, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CDlgHaveTab::kBandColor);
    // Drawn after the cables, so that the bodies cover the round cable ends at x = 10 and x = 30.
    painter.drawRoundedRect(QRectF(9, 12, 9, 16), 2, 2);
    painter.drawRoundedRect(QRectF(23, 12, 8, 16), 2, 2);
    painter.setBrush(dark);
    // The pins run from the plug's edge at 9 + 9 = 18 to 21, two pixels short of the socket at 23.
    painter.drawRect(18, 14, 3, 3);
    painter.drawRect(18, 23, 3, 3);
    return image;
}

}  // namespace

void RegisterShellPictures() {
    CPictureProvider& provider = CPictureProvider::Instance();
    provider.Register(kProgramIcon, PaintProgramIcon);
    provider.Register(kConnectPicture, PaintConnectPicture);
}

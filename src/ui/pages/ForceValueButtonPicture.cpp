#include "ui/pages/ForceValueButtonPicture.h"

#include <QImage>
#include <QPainter>

#include "ui/framework/CPictureProvider.h"

namespace {

constexpr int kPictureId = 196;
constexpr int kSize = 16;

// A small window with a title bar and three dots: "more input in a dialog".
QImage DrawForceValueButtonPicture() {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 2, 13, 11);
    painter.fillRect(2, 3, 12, 3, QColor(0, 120, 215));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(32, 32, 32));
    for (int x : {4, 7, 10}) painter.drawRect(x, 9, 2, 2);
    return image;
}

}  // namespace

void RegisterForceValueButtonPicture() {
    CPictureProvider::Instance().Register(kPictureId, DrawForceValueButtonPicture);
}

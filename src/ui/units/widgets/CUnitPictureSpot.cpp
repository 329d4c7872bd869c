#include "ui/units/widgets/CUnitPictureSpot.h"

#include <QAccessibleWidget>

#include "ui/framework/reader/TellReader.h"

CUnitPictureSpot::CUnitPictureSpot(QWidget* parent) : QWidget(parent) {
    QAccessible::installFactory(&CUnitPictureSpot::Factory);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QAccessibleInterface* CUnitPictureSpot::Factory(const QString&, QObject* object) {
    auto* spot = dynamic_cast<CUnitPictureSpot*>(object);
    return spot == nullptr ? nullptr : new QAccessibleWidget(spot, QAccessible::Graphic);
}

void CUnitPictureSpot::SetReading(const QString& name, const QString& litLeds) {
    if (accessibleName() != name) setAccessibleName(name);
    if (accessibleDescription() == litLeds) return;
    // Qt tells an active platform bridge of the change itself; a listener of the program's own,
    // with no bridge, hears it only from here. A hidden spot is told as its window shows.
    setAccessibleDescription(litLeds);
    if (QAccessible::isActive() || !IsReaderListening() || !isVisible()) return;
    QAccessibleEvent told(this, QAccessible::DescriptionChanged);
    TellReader(told);
}

#pragma once

#include <QString>
#include <QWidget>

class QAccessibleInterface;
class QObject;

// Where a page draws a unit's picture, for a screen reader: an empty widget over the picture,
// which the mouse passes through, read as a graphic named after the picture and described by
// its lit LEDs in words. A change of those words is told while a reader listens.
class CUnitPictureSpot : public QWidget {
public:
    explicit CUnitPictureSpot(QWidget* parent);

    // For QAccessible::installFactory: a graphic for this widget, nothing for other objects.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

    void SetReading(const QString& name, const QString& litLeds);
};

#pragma once

#include <QAccessibleWidget>
#include <map>
#include <vector>

#include "ui/units/widgets/UnitStripItem.h"

class QObject;
class QString;
class UnitStripReading;

// What a screen reader sees of the station picture: a list named after the station's units whose
// items are the units, each named by its number and kind, described by its error, forced and
// changed states in words, the chosen one selected, and focused while the picture has the keys.
// After a refresh or a move (Told) the reader hears the chosen unit and the units whose states
// changed, while one listens.
class CUnitStripAccessible : public QAccessibleWidget {
public:
    CUnitStripAccessible(QWidget* strip, const UnitStripReading& reading);
    ~CUnitStripAccessible() override;

    // For QAccessible::installFactory: this interface for a widget that reads as a unit strip.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
    // Tells a listening reader what changed since it was last told.
    static void Told(QWidget* strip);

    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The unit at the index in the picture's order now; a default item past the end.
    UnitStripItem Unit(int index) const;
    bool HasKeys() const;

private:
    QAccessibleInterface* Item(int index) const;
    void TellChanges();

    const UnitStripReading& m_reading;
    mutable std::map<int, QAccessible::Id> m_itemIds;
    std::vector<UnitStripItem> m_told;
    bool m_bToldKeys = false;
};

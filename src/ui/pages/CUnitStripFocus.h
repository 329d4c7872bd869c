#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "ui/units/widgets/UnitStripReading.h"

// The keyboard's place on the unit configuration page's station picture: it lies over the
// picture, lets the pointer through to the page, takes the focus with Tab, frames the chosen unit
// (or the picture, with none chosen) while it has it, and hands its keys to the page. A screen
// reader reads the units through it.
class CUnitStripFocus : public QWidget, public UnitStripReading {
public:
    // The key handler answers whether it used the key; units answers the units in the
    // picture's order and chosen the chosen unit's place, both in this widget's coordinates.
    CUnitStripFocus(QWidget* parent, std::function<bool(int key)> onKey,
                    std::function<std::vector<UnitStripItem>()> units, std::function<QRect()> chosen);

    std::vector<UnitStripItem> ReaderUnits() const override { return m_units(); }
    // After the chosen unit or the units' states may have changed: the frame follows, and a
    // listening reader is told.
    void UnitsChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<bool(int key)> m_onKey;
    std::function<std::vector<UnitStripItem>()> m_units;
    std::function<QRect()> m_chosen;
    // The chosen unit's place the frame was last drawn around.
    QRect m_framed;
};

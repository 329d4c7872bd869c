#pragma once

#include <QColor>
#include <cstdint>

#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/units/CUIDataCnv.h"

// The six-row list of one unit's facts (number, model, title, connector, process data sizes,
// expected current). It draws values only while it holds a unit code other than 0.
class CUnitinfoList : public COwnerDrw_List {
public:
    static constexpr int kRowCount = 6;
    static constexpr QColor kLabelFill{167, 219, 162};

    explicit CUnitinfoList(QWidget* parent = nullptr) : COwnerDrw_List(parent) {}

    void SetUnit(uint32_t unitCode, uint8_t unitNumber);
    uint32_t UnitCode() const { return m_dwUnitCode; }
    uint8_t UnitNumber() const { return m_byUnitNumber; }
    // The labels above it on its pages tell the station's current and version, not this list.
    QString ReaderName() const override;

protected:
    const CUIDataCnv& Displays() const { return m_displays; }

private:
    uint32_t m_dwUnitCode = 0;
    uint8_t m_byUnitNumber = 0;
    CUIDataCnv m_displays;
};

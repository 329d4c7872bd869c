/*
 * Holds the shown unit's code and number and repaints all rows at each SetUnit, even with
 * unchanged values.
 */
#include "ui/pages/CUnitinfoList.h"

#include "ui/framework/reader/ReaderWords.h"

void CUnitinfoList::SetUnit(uint32_t unitCode, uint8_t unitNumber) {
    m_dwUnitCode = unitCode;
    m_byUnitNumber = unitNumber;
    viewport()->update();
}

QString CUnitinfoList::ReaderName() const {
    return ReaderWords::Word(ReaderWords::kUnitInformation);
}

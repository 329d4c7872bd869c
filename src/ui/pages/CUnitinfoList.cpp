#include "ui/pages/CUnitinfoList.h"

void CUnitinfoList::SetUnit(uint32_t unitCode, uint8_t unitNumber) {
    m_dwUnitCode = unitCode;
    m_byUnitNumber = unitNumber;
    viewport()->update();
}

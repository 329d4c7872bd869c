/*
 * Maps range codes to physical limits and translates the analog input/output unit's own range
 * numbering into those codes, which has to happen before GetAnalogRange is asked.
 */
#include "ui/units/AnalogRange.h"

#include "data/units/UnitIdWord.h"

namespace {

constexpr uint32_t kAnalogInputOutputKey = 0x50180000u;

}  // namespace

AnalogRange GetAnalogRange(uint8_t rangeCode) {
    switch (rangeCode) {
        case 0:
            return {10, -10, "V"};
        case 1:
            return {5, -5, "V"};
        case 2:
            return {10, 0, "V"};
        case 3:
            return {5, 0, "V"};
        case 4:
            return {5, 1, "V"};
        case 10:
            return {20, -20, "mA"};
        case 11:
            return {20, 4, "mA"};
        case 12:
            return {20, 0, "mA"};
        default:
            return {0, 0, ""};
    }
}

// Translate once only: 0 becomes 2, and a second pass would turn that 2 into 4, so 0 to 10 V would
// read as 1 to 5 V.
uint8_t GetConversionRangeCode(uint32_t unitCode, uint8_t rangeSetting) {
    if ((unitCode & GetUnitKindMask(unitCode)) != kAnalogInputOutputKey) return rangeSetting;
    switch (rangeSetting) {
        case 0:
            return 2;  // DC 0-10 V
        case 1:
            return 3;  // DC 0-5 V
        case 2:
            return 4;  // DC 1-5 V
        case 10:
            return 11;  // DC 4-20 mA
        case 11:
            return 12;  // DC 0-20 mA
        default:
            return rangeSetting;
    }
}

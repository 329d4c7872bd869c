/*
 * Parses the value and both bounds as 32-bit numbers and compares them inclusively; if one of the
 * three fails to parse, the answer is false.
 */
#include "iodd/datatypes/UIntegerValueRangeT.h"

#include "iodd/datatypes/UIntegerValueT.h"

bool UIntegerValueRangeT::Contains(const std::string& valueText) const {
    uint32_t value = 0;
    uint32_t lower = 0;
    uint32_t upper = 0;
    if (!UIntegerValueT::ParseValue(valueText, value) || !UIntegerValueT::ParseValue(m_lowerValue.GetValue(), lower) ||
        !UIntegerValueT::ParseValue(m_upperValue.GetValue(), upper)) {
        return false;
    }
    return lower <= value && value <= upper;
}

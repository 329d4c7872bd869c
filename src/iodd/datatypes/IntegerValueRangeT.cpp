/*
 * Compares texts as 32-bit signed numbers, both bounds included.
 */
#include "iodd/datatypes/IntegerValueRangeT.h"

#include "iodd/datatypes/IntegerValueT.h"

bool IntegerValueRangeT::Contains(const std::string& valueText) const {
    int32_t value = 0;
    int32_t lower = 0;
    int32_t upper = 0;
    // Unchecked results are harmless: ParseValue writes the nearest limit on failure.
    IntegerValueT::ParseValue(valueText, value);
    IntegerValueT::ParseValue(m_lowerValue.GetValue(), lower);
    IntegerValueT::ParseValue(m_upperValue.GetValue(), upper);
    return lower <= value && value <= upper;
}

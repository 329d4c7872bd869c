/*
 * Tests whether a number text lies within two bounds, both included.
 */
#include "iodd/datatypes/Float32ValueRangeT.h"

#include "iodd/xml/NumberText.h"

bool Float32ValueRangeT::Contains(const std::string& valueText) const {
    double value = 0.0;
    double lower = 0.0;
    double upper = 0.0;
    // One unreadable text, value or bound, makes the answer false.
    if (!ParseDoubleText(valueText, value) || !ParseDoubleText(m_lowerValue.GetValue(), lower) ||
        !ParseDoubleText(m_upperValue.GetValue(), upper)) {
        return false;
    }
    return lower <= value && value <= upper;
}

/*
 * Compares boolean texts by meaning instead of spelling, so a value written "1" matches "true" and
 * "0" matches "false".
 */
#include "iodd/datatypes/BooleanValueT.h"

#include "iodd/datatypes/BooleanT.h"

bool BooleanValueT::Matches(const std::string& valueText) const {
    return BooleanT::MeansTrue(m_value.GetValue()) == BooleanT::MeansTrue(valueText);
}

bool BooleanValueT::ReadValue(const XmlAttributePair& attribute) {
    if (!SingleValueT::ReadValue(attribute)) return false;
    m_parsed = m_value.GetValue() == "true";
    return true;
}

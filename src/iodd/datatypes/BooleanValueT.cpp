#include "iodd/datatypes/BooleanValueT.h"

bool BooleanValueT::ReadValue(const XmlAttributePair& attribute) {
    if (!SingleValueT::ReadValue(attribute)) return false;
    m_parsed = m_value.GetValue() == "true";
    return true;
}

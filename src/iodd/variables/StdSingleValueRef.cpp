/*
 * Holds one supported value; reading fails for another element name or when the attribute cannot
 * be read.
 */
#include "iodd/variables/StdSingleValueRef.h"

bool StdSingleValueRef::ReadFromXml(const XmlElement& element) {
    if (element.name != "StdSingleValueRef") return false;
    return m_value.ReadFromElement(element);
}

bool StdSingleValueRef::GetValue(std::string& value) const {
    // Overwrites the caller's text even when the value is absent, so the result must be checked
    // first.
    value = m_value.GetValue();
    return m_value.IsPresent();
}

/*
 * Keeps the id from a "DatatypeRef" element together with a flag that tells whether it was read.
 */
#include "iodd/datatypes/DatatypeRefHolder.h"

bool DatatypeRefHolder::ReadFrom(const XmlElement& element) {
    // An element of another name leaves an earlier reference in place.
    if (element.name != "DatatypeRef") return false;
    m_isRef = m_datatypeId.ReadFromElement(element);
    return m_isRef;
}

void DatatypeRefHolder::Reset() {
    m_datatypeId.Reset();
    m_isRef = false;
}

bool DatatypeRefHolder::GetDatatypeId(std::string& datatypeId) const {
    if (m_datatypeId.IsPresent()) datatypeId = m_datatypeId.GetValue();
    return m_isRef;
}

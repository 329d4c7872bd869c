/*
 * Reads a record item reference, demanding the subindex before the inherited ReadAttributes takes
 * the variable id, display attributes and button.
 */
#include "iodd/menus/RecordItemRefT.h"

void RecordItemRefT::Clear() {
    VariableRefT::Clear();
    m_subindex.Reset();
}

bool RecordItemRefT::ReadFromXml(const XmlElement& element) {
    Clear();
    if (element.name != kElementName) return false;
    if (!m_subindex.ReadFromElement(element)) return false;
    return ReadAttributes(element);
}

/*
 * Fills the reference from one element, resetting first so that a wrongly named element leaves it
 * reset.
 */
#include "iodd/menus/IoddMenuRef.h"

bool IoddMenuRef::ReadFromXml(const XmlElement& element) {
    Clear();
    if (element.name != kElementName) return false;
    m_menuId.ReadFromElement(element);
    for (const XmlElement& child : element.children) m_condition.ReadFromXml(child);
    return true;
}

void IoddMenuRef::Clear() {
    m_menuId.Reset();
    m_condition.Clear();
}

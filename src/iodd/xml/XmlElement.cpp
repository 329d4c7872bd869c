/*
 * Looks attributes up by a linear search in document order; the other two lookups rest on
 * FindAttribute and differ only in how they report a missing name.
 */
#include "iodd/xml/XmlElement.h"

#include <algorithm>

bool XmlElement::HasAttribute(std::string_view attributeName) const {
    return FindAttribute(attributeName) != nullptr;
}

const XmlAttributePair& XmlElement::GetAttribute(std::string_view attributeName) const {
    // Static, so the reference returned for a missing name stays valid after the call.
    static const XmlAttributePair missing;
    const XmlAttributePair* found = FindAttribute(attributeName);
    return found == nullptr ? missing : *found;
}

const XmlAttributePair* XmlElement::FindAttribute(std::string_view attributeName) const {
    const auto found = std::find_if(attributes.begin(), attributes.end(), [attributeName](const XmlAttributePair& attribute) {
        return attribute.first == attributeName;
    });
    return found == attributes.end() ? nullptr : &*found;
}

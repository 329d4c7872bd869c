#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "iodd/xml/XmlList.h"
#include "iodd/xml/XmlString.h"

// One attribute of an element: (name, value), both exactly as the file writes them.
using XmlAttributePair = std::pair<XmlString, XmlString>;

// An XML element of the parsed document: its qualified name (prefix kept), its character
// content, its attributes in document order (namespace declarations among them) and its element
// children in document order. The reader's tree views the document and the blocks the reader
// keeps; copies are deep and own their texts and lists.
struct XmlElement {
    XmlString name;
    XmlString text;
    XmlList<XmlAttributePair> attributes;
    XmlList<XmlElement> children;

    bool HasAttribute(std::string_view attributeName) const;
    // The first attribute of that name; callers ask HasAttribute first (a missing one gives an
    // empty pair).
    const XmlAttributePair& GetAttribute(std::string_view attributeName) const;
    // The first attribute of that name, or null.
    const XmlAttributePair* FindAttribute(std::string_view attributeName) const;
};

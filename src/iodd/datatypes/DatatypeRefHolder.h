#pragma once

#include <string>

#include "iodd/xml/XmlAttribute.h"

// The "DatatypeRef" child of an array or record item: the element type is the datatype of that
// id in the datatype collection.
class DatatypeRefHolder {
public:
    bool ReadFrom(const XmlElement& element);
    void Reset();

    bool IsReference() const { return m_isRef; }
    // Copies the id when the attribute was read; answers whether this is a reference.
    bool GetDatatypeId(std::string& datatypeId) const;

private:
    XmlAttribute m_datatypeId{"datatypeId"};
    bool m_isRef = false;
};

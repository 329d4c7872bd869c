#pragma once

#include <memory>
#include <string>

#include "iodd/datatypes/IoddTypeCode.h"
#include "iodd/xml/XmlTextRef.h"

// One "SingleValue" of a datatype: a value and the text id of its name. The subclasses keep the
// value parsed as their type reads it.
class SingleValueT {
public:
    virtual ~SingleValueT() = default;

    // Whether a decoded value text is this value.
    virtual bool Matches(const std::string& valueText) const;
    virtual std::unique_ptr<SingleValueT> CreateNew() const = 0;
    // Takes the "value" attribute; the subclasses parse it.
    virtual bool ReadValue(const XmlAttributePair& attribute);

    // Reads a "SingleValue" element; true once a "Name" child was taken.
    bool ReadFromXml(const XmlElement& element);
    std::string GetNameTextId() const { return m_name.GetTextId(); }
    std::string GetValueText() const { return m_value.GetValue(); }
    IoddTypeCode GetTypeCode() const { return m_typeCode; }

protected:
    explicit SingleValueT(IoddTypeCode typeCode) : m_typeCode(typeCode) {}
    // Whether the value text reads as this value's number, both read whole over 64 bits, so that
    // a value of a 64-bit integer is named only by a SingleValue of that very value.
    bool MatchesWholeNumber(const std::string& valueText) const;

    XmlTextRef m_name{"Name"};
    XmlAttribute m_value{"value"};
    IoddTypeCode m_typeCode;
};

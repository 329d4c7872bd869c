#pragma once

#include <memory>
#include <string>

#include "iodd/xml/XmlTextRef.h"

// One "ValueRange" of a number datatype: the bounds as written and the text id of its name.
class ValueRangeT {
public:
    virtual ~ValueRangeT() = default;

    // Whether the value lies within the range, both bounds included.
    virtual bool Contains(const std::string& valueText) const = 0;
    virtual std::unique_ptr<ValueRangeT> CreateNew() const = 0;

    // Reads a "ValueRange" element; true once a "Name" child was taken.
    bool ReadFromXml(const XmlElement& element);
    bool HasBounds() const { return m_lowerValue.IsPresent() && m_upperValue.IsPresent(); }
    // Answers whether upperValue is present.
    bool GetBounds(std::string& upper, std::string& lower) const;
    bool GetNameTextId(std::string& textId) const;
    int GetRangeKind() const { return m_rangeKind; }

protected:
    explicit ValueRangeT(int rangeKind) : m_rangeKind(rangeKind) {}

    XmlTextRef m_name{"Name"};
    XmlAttribute m_lowerValue{"lowerValue"};
    XmlAttribute m_upperValue{"upperValue"};
    int m_rangeKind;
};

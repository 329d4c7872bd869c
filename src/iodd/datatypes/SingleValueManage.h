#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "iodd/datatypes/IoddTypeCode.h"
#include "iodd/datatypes/SingleValueEntry.h"
#include "iodd/datatypes/SingleValueT.h"

// The SingleValues of one datatype, in document order.
class SingleValueManage {
public:
    SingleValueManage() = default;
    SingleValueManage(const SingleValueManage&) = delete;
    SingleValueManage& operator=(const SingleValueManage&) = delete;
    virtual ~SingleValueManage() = default;

    // Reads a "SingleValue" child; other children are ignored (true). The class is the child's
    // "xsi:type", else the default class of the datatype's type code.
    bool ReadSingleValue(const XmlElement& child, IoddTypeCode typeCode);
    // The name text id of the first SingleValue that matches the value text.
    bool FindName(const std::string& valueText, std::string& nameTextId) const;
    void Clear() { m_values.clear(); }
    bool HasValues() const { return !m_values.empty(); }
    // Merges the values into the map (value text -> name); a value already named keeps its name.
    bool GetSingleValues(SingleValueMap& values) const;

    const std::vector<std::unique_ptr<SingleValueT>>& GetValues() const { return m_values; }

private:
    std::vector<std::unique_ptr<SingleValueT>> m_values;
};

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "iodd/datatypes/DatatypeManager.h"
#include "iodd/variables/StdRecordItemRefMap.h"
#include "iodd/variables/StdValueRefSet.h"
#include "iodd/xml/XmlAttribute.h"

// A "StdVariableRef" of a device file: the device supports the standard variable of that id,
// narrowed to the record items, lengths and values the reference names. The variable itself
// (datatype, index, access rights) comes from the standard definitions.
class StdVariableRef {
public:
    // typeCode is that of the referenced standard variable; standardType its datatype, when known.
    bool ReadFromXml(const XmlElement& element, IoddTypeCode typeCode, const DatatypeT* standardType = nullptr);
    // The "id" of a "StdVariableRef" element without reading it.
    static bool PeekId(const XmlElement& element, std::string& id);
    bool IsId(const std::string& variableId) const { return m_id.Equals(variableId); }
    // Adds the reference's SingleValues to values; false, values untouched, for another id.
    bool GetSingleValues(const std::string& variableId, SingleValueMap& values) const;
    // limit := "fixedLengthRestriction" (empty when absent); appends the supported record item
    // subindexes, false when there are none.
    bool GetRecordItemSubindexes(std::string& limit, std::vector<std::string>& subindexes) const;

    // The standard string or octet string cut to "fixedLengthRestriction" for this device; null
    // when the reference restricts no string length.
    const DatatypeManager* GetRestrictedDatatype() const { return m_restrictedDatatype.get(); }

    const XmlAttribute& GetDefaultValue() const { return m_defaultValue; }
    const StdValueRefSet& GetValueRefs() const { return m_valueRefs; }
    const StdRecordItemRefMap& GetRecordItemRefs() const { return m_recordItemRefs; }

private:
    void RestrictLength(const DatatypeT& standardType);

    XmlAttribute m_id{"id"};
    XmlAttribute m_defaultValue{"defaultValue"};
    XmlAttribute m_fixedLengthRestriction{"fixedLengthRestriction"};
    StdValueRefSet m_valueRefs;
    StdRecordItemRefMap m_recordItemRefs;
    std::unique_ptr<DatatypeManager> m_restrictedDatatype;
};

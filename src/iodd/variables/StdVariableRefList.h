#pragma once

#include <memory>
#include <string>
#include <vector>

#include "iodd/variables/StdVariableRef.h"

// The "StdVariableRef" entries of one variable collection, in document order. Several may carry
// one id.
class StdVariableRefList {
public:
    static bool PeekId(const XmlElement& element, std::string& id) {
        return StdVariableRef::PeekId(element, id);
    }
    bool AddFromXml(const XmlElement& element, IoddTypeCode typeCode, const DatatypeT* standardType = nullptr);
    void Clear() { m_refs.clear(); }
    // Joins the SingleValues of every entry of the id into values (an entry already there stays);
    // answers whether any entry gave one.
    bool GetSingleValues(const std::string& variableId, SingleValueMap& values) const;
    // The first entry of the id decides; false, nothing written, when there is none.
    bool GetRecordItemSubindexes(const std::string& variableId, std::string& limit,
                                 std::vector<std::string>& subindexes) const;

    // The first entry of the id decides; null when it restricts no string length.
    const DatatypeManager* FindRestrictedDatatype(const std::string& variableId) const;

    const std::vector<std::unique_ptr<StdVariableRef>>& GetRefs() const { return m_refs; }

private:
    std::vector<std::unique_ptr<StdVariableRef>> m_refs;
};

/*
 * Keeps the references of a collection in reading order and searches them linearly by id. Single
 * values are joined over the entries of an id, while subindexes and restricted datatypes come from
 * the first match.
 */
#include "iodd/variables/StdVariableRefList.h"

bool StdVariableRefList::AddFromXml(const XmlElement& element, IoddTypeCode typeCode,
                                    const DatatypeT* standardType) {
    auto ref = std::make_unique<StdVariableRef>();
    if (!ref->ReadFromXml(element, typeCode, standardType)) return false;
    m_refs.push_back(std::move(ref));
    return true;
}

bool StdVariableRefList::GetSingleValues(const std::string& variableId, SingleValueMap& values) const {
    SingleValueMap joined;
    for (const auto& ref : m_refs) {
        if (!ref->GetSingleValues(variableId, joined)) continue;
        // joined grows over the references and a later one may empty a text in it; values takes
        // just the keys it lacks, so the earliest entry stays.
        for (const auto& [value, entry] : joined) values.try_emplace(value, entry);
    }
    // Tests joined, not values: true also when the caller's map already held each value found.
    return !joined.empty();
}

bool StdVariableRefList::GetRecordItemSubindexes(const std::string& variableId, std::string& limit,
                                                 std::vector<std::string>& subindexes) const {
    for (const auto& ref : m_refs) {
        if (ref->IsId(variableId)) return ref->GetRecordItemSubindexes(limit, subindexes);
    }
    return false;
}

const DatatypeManager* StdVariableRefList::FindRestrictedDatatype(const std::string& variableId) const {
    for (const auto& ref : m_refs) {
        if (ref->IsId(variableId)) return ref->GetRestrictedDatatype();
    }
    return nullptr;
}

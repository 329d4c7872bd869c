#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "iodd/variables/StdDirectParameterRef.h"
#include "iodd/variables/StdVariableRefList.h"
#include "iodd/variables/Variable.h"

class IoddVariableAccess;

// The "VariableCollection" of one IODD file: its variables by id, its references to standard
// variables and its "StdDirectParameterRef" elements, which are answered for as variables where
// no variable has their id. Variables whose datatype is a DatatypeRef are resolved through the
// owner facade.
class VariableCollection {
public:
    VariableCollection() = default;
    VariableCollection(const VariableCollection&) = delete;
    VariableCollection& operator=(const VariableCollection&) = delete;
    ~VariableCollection();

    // Replaces the content. A "StdVariableRef" is typed through the owner, so the owner (and for a
    // device file the standard definitions) must be linked before.
    bool ReadFromXml(const XmlElement& element);
    // Drops the variables and direct-parameter references; the standard references stay.
    void Clear();
    // Drops everything read, the standard references too; the owner stays.
    void RemoveAll();
    void SetOwner(const IoddVariableAccess* owner) { m_owner = owner; }

    bool DecodeToPlainText(const std::string& variableId, const std::string& subindex, const uint8_t* bytes,
                           uint8_t byteCount, std::string& valueText) const;
    bool DecodeToText(const std::string& variableId, const std::string& subindex, const uint8_t* bytes,
                      uint8_t byteCount, std::string& valueText, bool& valueIsTextId) const;
    bool EncodeFromText(const std::string& variableId, const std::string& subindex,
                        const std::string& valueText, std::span<uint8_t> buffer, uint8_t& byteCount) const;
    bool GetTypeCode(const std::string& variableId, IoddTypeCode& typeCode, std::string& refDatatypeId) const;
    bool GetVariableDatatype(const std::string& variableId, const DatatypeManager*& datatype) const;
    bool GetAccessRights(const std::string& variableId, const std::string& subindex, std::string& text) const;
    bool GetItemNameTextId(const std::string& variableId, const std::string& subindex,
                           std::string& textId) const;
    // The ISDU index comes from the variable's "index", its low 16 bits.
    bool GetSize(const std::string& variableId, IsduItemInfo& info) const;
    bool GetSubindexSize(const std::string& variableId, const std::string& subindex,
                         IsduItemInfo& info) const;
    // A standard reference of the id answers first; the map is emptied first.
    bool GetSingleValues(const std::string& variableId, const std::string& subindex,
                         SingleValueMap& values) const;
    // Known variable, no limit: its list replaces subindexes. With a limit, the entries up to it
    // are put in front of subindexes (so in reverse order). Unknown variable: a standard
    // reference of the id answers and sets the limit to its fixedLengthRestriction.
    bool GetSubindexList(const std::string& variableId, std::string& limit,
                         std::vector<std::string>& subindexes) const;
    bool GetVariableIds(std::vector<std::string>& ids) const;
    // Whether a "StdDirectParameterRef" of the id describes its page with a datatype of its own.
    bool DescribesDirectParameters(const std::string& variableId) const;

    const std::map<std::string, std::unique_ptr<Variable>>& GetVariables() const { return m_variables; }
    const StdVariableRefList& GetStdVariableRefs() const { return m_stdVariableRefs; }
    const std::map<std::string, std::unique_ptr<StdDirectParameterRef>>& GetDirectParameterRefs() const {
        return m_directParameterRefs;
    }

private:
    const Variable* Find(const std::string& variableId) const;
    // The datatype written inside a variable; only for a variable that holds one.
    static const DatatypeT& InlineDatatype(const Variable& variable);
    // The variable when it is there and has a datatype or a reference; null otherwise.
    const Variable* FindTyped(const std::string& variableId, IoddTypeCode& typeCode,
                              std::string& refDatatypeId) const;
    // The whole variable when subindex is null, else that subindex.
    bool GetSizeOf(const std::string& variableId, const std::string* subindex, IsduItemInfo& info) const;
    // Types a "StdVariableRef" child through the owner and keeps it; a reference the owner cannot
    // type is skipped with a trace.
    void AddStdVariableRef(const XmlElement& child, const std::string& variableId);

    std::map<std::string, std::unique_ptr<Variable>> m_variables;
    StdVariableRefList m_stdVariableRefs;
    std::map<std::string, std::unique_ptr<StdDirectParameterRef>> m_directParameterRefs;
    const IoddVariableAccess* m_owner = nullptr;
};

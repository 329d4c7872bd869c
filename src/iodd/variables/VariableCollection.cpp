/*
 * Builds the variables, direct-parameter references and standard-variable references of one
 * collection and answers queries by variable id. A query finds its variable through Find or
 * FindTyped, asks it, and, when the answer is a datatype reference, passes the id on to m_owner to
 * resolve. Without an owner such references fail, and standard-variable references are skipped
 * while reading. Variables are owned by the maps, so a pointer from Find holds until the
 * collection is cleared or read again.
 */
#include "iodd/variables/VariableCollection.h"

#include "comm/serial/trace/DebugTrace.h"
#include "iodd/variables/IoddVariableAccess.h"
#include "iodd/xml/NumberText.h"

namespace {

// Made only for an element of its name: most children are of another kind.
template <typename Entry>
void KeepFirstOfId(std::map<std::string, std::unique_ptr<Entry>>& entries, const XmlElement& child) {
    if (child.name != Entry::kElementName) return;
    auto entry = std::make_unique<Entry>();
    if (!entry->ReadFromXml(child)) return;
    std::string id;
    entry->GetId(id);
    // try_emplace does not move from entry when the id is taken, so a later duplicate is destroyed
    // at the end of this function and the first one stays.
    entries.try_emplace(id, std::move(entry));
}

}  // namespace

VariableCollection::~VariableCollection() {
    RemoveAll();
}

// Clear alone empties the variables and direct-parameter references but leaves the
// standard-variable references, so a full reset needs both calls.
void VariableCollection::RemoveAll() {
    m_stdVariableRefs.Clear();
    Clear();
}

bool VariableCollection::ReadFromXml(const XmlElement& element) {
    if (element.name != "VariableCollection") return false;
    // Comes after the name test: an element of another name leaves the present content as it is.
    RemoveAll();
    for (const XmlElement& child : element.children) {
        KeepFirstOfId(m_directParameterRefs, child);
        KeepFirstOfId(m_variables, child);
        std::string referencedId;
        if (StdVariableRefList::PeekId(child, referencedId)) AddStdVariableRef(child, referencedId);
    }
    return true;
}

// Looks up the standard variable before the reference is read, because the type code decides how a
// child value without a type of its own is read.
void VariableCollection::AddStdVariableRef(const XmlElement& child, const std::string& variableId) {
    IoddTypeCode typeCode = IoddType::kUnknown;
    if (m_owner == nullptr || !m_owner->GetTypeCode(variableId, typeCode)) {
        // One unknown reference must not cost the variables and datatypes read after it.
        DebugTrace(
            "VariableCollection::ReadFromXml(%d) StdVariableRef %s is not in the standard definitions; "
            "skipped\r\n",
            __LINE__, variableId.c_str());
        return;
    }
    const DatatypeT* standardType = nullptr;
    // Set back to null in case the failed call wrote to it. The reference is still added, just
    // without a restricted string length.
    if (!m_owner->GetValueType(variableId, std::string(), standardType)) standardType = nullptr;
    // The standard datatype is borrowed for this call; the reference builds its own restricted one
    // from it and keeps no pointer to it.
    m_stdVariableRefs.AddFromXml(child, typeCode, standardType);
}

void VariableCollection::Clear() {
    m_variables.clear();
    m_directParameterRefs.clear();
}

// A direct-parameter reference without a datatype of its own leaves its page to the standard's.
const Variable* VariableCollection::Find(const std::string& variableId) const {
    if (const auto found = m_variables.find(variableId); found != m_variables.end()) return found->second.get();
    // at() cannot throw here, since DescribesDirectParameters has just found the same key.
    return DescribesDirectParameters(variableId) ? m_directParameterRefs.at(variableId).get() : nullptr;
}

// True when the id has a direct-parameter reference with a datatype, inline or by DatatypeRef, and
// no ordinary variable has that id. Find relies on all three conditions, so an ordinary variable
// hides a reference of the same id.
bool VariableCollection::DescribesDirectParameters(const std::string& variableId) const {
    const auto reference = m_directParameterRefs.find(variableId);
    IoddTypeCode typeCode = IoddType::kUnknown;
    std::string refDatatypeId;
    return reference != m_directParameterRefs.end() && m_variables.count(variableId) == 0 &&
           reference->second->GetTypeCode(variableId, typeCode, refDatatypeId);
}

// Null stands both for an unknown id and for a variable without a datatype. After a non-null
// answer typeCode is set, and refDatatypeId is filled when the code is kDatatypeRef.
const Variable* VariableCollection::FindTyped(const std::string& variableId, IoddTypeCode& typeCode,
                                             std::string& refDatatypeId) const {
    const Variable* variable = Find(variableId);
    return variable != nullptr && variable->GetTypeCode(variableId, typeCode, refDatatypeId) ? variable : nullptr;
}

bool VariableCollection::DecodeToPlainText(const std::string& variableId, const std::string& subindex,
                                           const uint8_t* bytes, uint8_t byteCount,
                                           std::string& valueText) const {
    std::string refDatatypeId;
    IoddTypeCode typeCode = IoddType::kUnknown;
    const Variable* variable = FindTyped(variableId, typeCode, refDatatypeId);
    if (variable == nullptr) return false;
    // The variable has no inline datatype at all, so the owner decodes with the named one straight
    // into the caller's text.
    if (typeCode == IoddType::kDatatypeRef) {
        return m_owner != nullptr &&
               m_owner->DecodeDatatypeToPlainText(refDatatypeId, subindex, bytes, byteCount, valueText);
    }
    bool isRef = false;
    // Decoded into a local first, so a failure on the inline route does not reach valueText.
    std::string text;
    if (!variable->DecodeToPlainText(variableId, subindex, bytes, byteCount, text, isRef)) return false;
    // A refused reference leaves the caller's text alone rather than showing the datatype id.
    if (isRef) {
        // The id has to leave text, which the next call uses as its output. This reference comes
        // from inside the inline datatype, which is why that datatype goes along with the id.
        refDatatypeId = text;
        if (m_owner == nullptr ||
            !m_owner->DecodeReferencedToPlainText(InlineDatatype(*variable), refDatatypeId, subindex, bytes,
                                                  byteCount, text)) {
            return false;
        }
    }
    valueText = text;
    return true;
}

// Follows the same three routes as DecodeToPlainText: named datatype, inline datatype, and a
// reference met inside the inline one. In the two inline routes the text and its flag are handed
// over together at the end, so the caller does not see a new text with an old flag.
bool VariableCollection::DecodeToText(const std::string& variableId, const std::string& subindex,
                                      const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                      bool& valueIsTextId) const {
    std::string refDatatypeId;
    IoddTypeCode typeCode = IoddType::kUnknown;
    const Variable* variable = FindTyped(variableId, typeCode, refDatatypeId);
    if (variable == nullptr) return false;
    if (typeCode == IoddType::kDatatypeRef) {
        return m_owner != nullptr && m_owner->DecodeDatatypeToText(refDatatypeId, subindex, bytes, byteCount,
                                                                   valueText, valueIsTextId);
    }
    bool isRef = false;
    std::string text;
    bool isTextId = false;
    if (!variable->DecodeToText(variableId, subindex, bytes, byteCount, text, isTextId, isRef)) return false;
    if (isRef) {
        refDatatypeId = text;
        if (m_owner == nullptr ||
            !m_owner->DecodeReferencedToText(InlineDatatype(*variable), refDatatypeId, subindex, bytes,
                                             byteCount, text, isTextId)) {
            return false;
        }
    }
    valueText = text;
    valueIsTextId = isTextId;
    return true;
}

bool VariableCollection::EncodeFromText(const std::string& variableId, const std::string& subindex,
                                        const std::string& valueText, std::span<uint8_t> buffer,
                                        uint8_t& byteCount) const {
    std::string refDatatypeId;
    IoddTypeCode typeCode = IoddType::kUnknown;
    const Variable* variable = FindTyped(variableId, typeCode, refDatatypeId);
    if (variable == nullptr) return false;
    if (typeCode == IoddType::kDatatypeRef) {
        return m_owner != nullptr &&
               m_owner->EncodeDatatypeFromText(refDatatypeId, subindex, valueText, buffer, byteCount);
    }
    bool isRef = false;
    // Works directly on the caller's buffer and byteCount, without a local copy as in decoding, so
    // the result counts before either is used.
    if (!variable->EncodeFromText(variableId, subindex, valueText, buffer, byteCount, refDatatypeId, isRef))
        return false;
    // Without a reference the encoding is already complete; with one, success depends on the owner
    // finishing it.
    return !isRef || (m_owner != nullptr &&
                      m_owner->EncodeReferencedFromText(refDatatypeId, valueText, buffer, byteCount));
}

// Needs a variable with an inline datatype, since the pointer is dereferenced unchecked. The
// decoders know this from a type code other than kDatatypeRef, GetSizeOf from HasDatatype.
const DatatypeT& VariableCollection::InlineDatatype(const Variable& variable) {
    return *variable.GetDatatypeManager()->GetDatatype();
}

bool VariableCollection::GetTypeCode(const std::string& variableId, IoddTypeCode& typeCode,
                                     std::string& refDatatypeId) const {
    const Variable* variable = Find(variableId);
    return variable != nullptr && variable->GetTypeCode(variableId, typeCode, refDatatypeId);
}

bool VariableCollection::GetVariableDatatype(const std::string& variableId,
                                             const DatatypeManager*& datatype) const {
    const Variable* variable = Find(variableId);
    if (variable == nullptr) return false;
    IoddTypeCode typeCode = IoddType::kUnknown;
    std::string refDatatypeId;
    // The result is not needed: for a variable without a datatype the code stays kUnknown, and the
    // answer below is true with an empty manager. A caller that needs a datatype has to ask the
    // manager for one.
    variable->GetTypeCode(variableId, typeCode, refDatatypeId);
    if (typeCode == IoddType::kDatatypeRef)
        return m_owner != nullptr && m_owner->FindDatatype(refDatatypeId, datatype);
    datatype = variable->GetDatatypeManager();
    return true;
}

bool VariableCollection::GetAccessRights(const std::string& variableId, const std::string& subindex,
                                         std::string& text) const {
    const Variable* variable = Find(variableId);
    if (variable == nullptr) return false;
    IoddTypeCode typeCode = IoddType::kUnknown;
    std::string refDatatypeId;
    variable->GetTypeCode(variableId, typeCode, refDatatypeId);
    const bool answer = variable->GetAccessRights(variableId, subindex, text);
    // The rights found so far stand for an inline datatype, whose restrictions the variable has
    // already applied. A named datatype is unknown to the variable, so its restrictions are
    // applied below.
    if (typeCode != IoddType::kDatatypeRef) return answer;
    const DatatypeManager* datatype = nullptr;
    // An unresolved datatype makes the answer false even though text may already hold the
    // variable's own rights.
    if (m_owner == nullptr || !m_owner->FindDatatype(refDatatypeId, datatype)) return false;
    std::string restriction;
    // A variable with "rw" whose named record restricts subindex "3" to "ro" answers "ro". A
    // restriction also turns the answer true, whatever the variable itself answered.
    if (!datatype->GetAccessRightRestriction(subindex, restriction)) return answer;
    text = restriction;
    return true;
}

// The items of a record that the variable names by DatatypeRef carry the names of that record.
bool VariableCollection::GetItemNameTextId(const std::string& variableId, const std::string& subindex,
                                           std::string& textId) const {
    const Variable* variable = Find(variableId);
    if (variable == nullptr) return false;
    IoddTypeCode typeCode = IoddType::kUnknown;
    std::string refDatatypeId;
    variable->GetTypeCode(variableId, typeCode, refDatatypeId);
    const DatatypeManager* datatype = nullptr;
    // An empty subindex and "0" mean the variable as a whole and skip the named record. When the
    // record is not found or has no name for the item, the variable gets the question.
    if (typeCode == IoddType::kDatatypeRef && !subindex.empty() && subindex != "0" && m_owner != nullptr &&
        m_owner->FindDatatype(refDatatypeId, datatype) && datatype->GetItemNameTextId(subindex, textId))
        return true;
    return variable->GetItemNameTextId(variableId, subindex, textId);
}

bool VariableCollection::GetSize(const std::string& variableId, IsduItemInfo& info) const {
    return GetSizeOf(variableId, nullptr, info);
}

bool VariableCollection::GetSubindexSize(const std::string& variableId, const std::string& subindex,
                                         IsduItemInfo& info) const {
    return GetSizeOf(variableId, &subindex, info);
}

// Serves both size queries: a null subindex asks for the whole variable, a non-null one for that
// item.
bool VariableCollection::GetSizeOf(const std::string& variableId, const std::string* subindex,
                                   IsduItemInfo& info) const {
    const Variable* variable = Find(variableId);
    std::string indexText;
    if (variable == nullptr || !variable->GetIndex(variableId, indexText)) return false;
    // The index comes from the variable, as a datatype has none, and goes in before the size is
    // known; it stays in info even when the answer is false.
    info.SetIndexFromText(indexText);
    std::string refDatatypeId;
    bool isRef = false;
    const bool sized = subindex == nullptr ? variable->GetSize(info, refDatatypeId, isRef)
                                           : variable->GetSubindexSize(*subindex, info, refDatatypeId, isRef);
    if (!sized) return false;
    if (!isRef) return true;
    if (m_owner == nullptr) return false;
    // isRef has two sources. With an inline datatype the reference was met inside it, and the
    // owner needs that datatype too; without one the variable itself names its datatype, and the
    // id is enough.
    if (variable->GetDatatypeManager()->HasDatatype())
        return m_owner->GetReferencedSize(InlineDatatype(*variable), refDatatypeId, subindex, info);
    return subindex == nullptr ? m_owner->GetDatatypeSize(refDatatypeId, info)
                               : m_owner->GetDatatypeSubindexSize(refDatatypeId, *subindex, info);
}

bool VariableCollection::GetSingleValues(const std::string& variableId, const std::string& subindex,
                                         SingleValueMap& values) const {
    values.clear();
    std::string refDatatypeId;
    bool isRef = false;
    // Standard-variable references come first and take no subindex. When they give nothing, values
    // is still empty and the variable's own datatype is asked.
    if (m_stdVariableRefs.GetSingleValues(variableId, values)) return true;
    IoddTypeCode typeCode = IoddType::kUnknown;
    const Variable* variable = FindTyped(variableId, typeCode, refDatatypeId);
    if (variable == nullptr) return false;
    bool answer = false;
    if (typeCode != IoddType::kDatatypeRef) {
        answer = variable->GetDatatypeManager()->GetSingleValues(variableId, subindex, values, refDatatypeId,
                                                                 isRef);
    }
    // The first test covers a variable that names its datatype, the second an inline datatype that
    // points to another one; either way refDatatypeId holds the id, and the owner's answer
    // replaces the local one.
    if (typeCode == IoddType::kDatatypeRef || isRef) {
        return m_owner != nullptr && m_owner->GetDatatypeSingleValues(refDatatypeId, subindex, values);
    }
    return answer;
}

bool VariableCollection::GetSubindexList(const std::string& variableId, std::string& limit,
                                         std::vector<std::string>& subindexes) const {
    const Variable* variable = Find(variableId);
    // Here limit is an output, filled from the length restriction of the reference. For a variable
    // found above, limit is an input: the highest subindex wanted, or empty for no bound.
    if (variable == nullptr) return m_stdVariableRefs.GetRecordItemSubindexes(variableId, limit, subindexes);
    std::vector<std::string> list = variable->GetSubindexList();
    IoddTypeCode typeCode = IoddType::kUnknown;
    std::string refDatatypeId;
    // A variable typed by DatatypeRef has the subindexes of the datatype it names.
    if (variable->GetTypeCode(variableId, typeCode, refDatatypeId) && typeCode == IoddType::kDatatypeRef &&
        m_owner != nullptr) {
        m_owner->GetDatatypeSubindexList(refDatatypeId, list);
    }
    if (limit.empty()) {
        // Replaces what the caller had in subindexes, while the bounded path below adds to it.
        subindexes = std::move(list);
        return true;
    }
    const int64_t highest = ParseSignedText(limit).value;
    for (const std::string& subindex : list) {
        // Compares as numbers, since as text "10" would come before "2". Inserting at the front
        // turns the order round: a list of "1", "2", "3" with limit "2" gives "2", "1", ahead of
        // anything already there.
        if (ParseSignedText(subindex).value <= highest) subindexes.insert(subindexes.begin(), subindex);
    }
    return true;
}

bool VariableCollection::GetVariableIds(std::vector<std::string>& ids) const {
    ids.clear();
    // Lists the ordinary variables and leaves out both kinds of reference. The order is the map's
    // text order and not that of the document: "V_10" comes before "V_2".
    for (const auto& [id, variable] : m_variables) ids.push_back(id);
    return !ids.empty();
}

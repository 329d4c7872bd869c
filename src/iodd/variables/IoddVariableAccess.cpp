/*
 * Routes each question about a variable or datatype to the store that can answer it. Variable
 * queries need the link set by LinkStandardVariables and fail without it; those that decode,
 * encode or fetch a datatype try the device's length-restricted datatype first, then the two
 * variable collections in the order InAskingOrder gives. Queries by datatype id go straight to the
 * datatype collection and work without that link. Where a variable or one of its items is typed by
 * reference, GetTypeCode, GetSingleValues and GetValueType join the two sides by looking the
 * referenced id up among the datatypes.
 */
#include "iodd/variables/IoddVariableAccess.h"


IoddVariableAccess::IoddVariableAccess()
    : m_ownVariables(std::make_unique<VariableCollection>()),
      m_datatypes(std::make_unique<DatatypeCollection>()) {
    // The own collection keeps a pointer back to this facade and resolves its DatatypeRef
    // variables through it, so the facade must stay at one address; the deleted copy operations
    // see to that.
    m_ownVariables->SetOwner(this);
}

IoddVariableAccess::~IoddVariableAccess() = default;

// Keeps the pointer without owning it, and the answer is true for null as well. Linking null
// undoes the link: from then on the variable queries answer false, even for ids the document
// itself defines.
bool IoddVariableAccess::LinkStandardVariables(const VariableCollection* standardVariables) {
    m_standardVariables = standardVariables;
    return true;
}

// Empties the two collections instead of replacing them, so their link to this facade and the
// pointer handed out by GetOwnVariables remain good for the next read.
void IoddVariableAccess::ClearOwn() {
    m_ownVariables->RemoveAll();
    m_datatypes->Clear();
}

bool IoddVariableAccess::DecodeToPlainText(const std::string& variableId, const std::string& subindex,
                                           const uint8_t* bytes, uint8_t byteCount,
                                           std::string& valueText) const {
    if (m_standardVariables == nullptr) return false;
    // A restricted datatype settles the answer alone: if it cannot decode the bytes, the call
    // fails and does not fall back to the standard definition, which would apply the standard
    // length.
    if (const DatatypeManager* restricted = RestrictedDatatype(variableId)) {
        // Needed only for the call. A restriction applies to a string or octet string, which has
        // no item that could refer to another datatype, so the flag is not looked at.
        bool isRef = false;
        return restricted->DecodeToPlainText(subindex, bytes, byteCount, valueText, isRef);
    }
    return AskInOrder(variableId, [&](const VariableCollection& variables) {
        return variables.DecodeToPlainText(variableId, subindex, bytes, byteCount, valueText);
    });
}

bool IoddVariableAccess::DecodeToText(const std::string& variableId, const std::string& subindex,
                                      const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                      bool& valueIsTextId) const {
    if (m_standardVariables == nullptr) return false;
    if (const DatatypeManager* restricted = RestrictedDatatype(variableId)) {
        bool isRef = false;
        return restricted->DecodeToText(subindex, bytes, byteCount, valueText, valueIsTextId, isRef);
    }
    return AskInOrder(variableId, [&](const VariableCollection& variables) {
        return variables.DecodeToText(variableId, subindex, bytes, byteCount, valueText, valueIsTextId);
    });
}

bool IoddVariableAccess::EncodeFromText(const std::string& variableId, const std::string& subindex,
                                        const std::string& valueText, std::span<uint8_t> buffer,
                                        uint8_t& byteCount) const {
    if (m_standardVariables == nullptr) return false;
    // The same datatype must serve encoding and decoding, or a text written in the standard length
    // would be read back in the device's shorter one.
    if (const DatatypeManager* restricted = RestrictedDatatype(variableId)) {
        std::string refDatatypeId;
        bool isRef = false;
        return restricted->EncodeFromText(subindex, valueText, buffer, byteCount, refDatatypeId, isRef);
    }
    return AskInOrder(variableId, [&](const VariableCollection& variables) {
        return variables.EncodeFromText(variableId, subindex, valueText, buffer, byteCount);
    });
}

bool IoddVariableAccess::GetVariableDatatype(const std::string& variableId,
                                             const DatatypeManager*& datatype) const {
    if (m_standardVariables == nullptr) return false;
    if (const DatatypeManager* restricted = RestrictedDatatype(variableId)) {
        // Callers that work on the datatype directly get the device's version here, so their
        // lengths agree with those of the decode and encode calls.
        datatype = restricted;
        return true;
    }
    return AskInOrder(variableId, [&](const VariableCollection& variables) {
        return variables.GetVariableDatatype(variableId, datatype);
    });
}

bool IoddVariableAccess::GetAccessRights(const std::string& variableId, const std::string& subindex,
                                         std::string& text) const {
    if (m_standardVariables == nullptr) return false;
    // No look at the restricted datatype: a restriction changes a value's length, not who may read
    // or write it.
    return AskInOrder(variableId, [&](const VariableCollection& variables) {
        return variables.GetAccessRights(variableId, subindex, text);
    });
}

bool IoddVariableAccess::GetItemNameTextId(const std::string& variableId, const std::string& subindex,
                                           std::string& textId) const {
    if (m_standardVariables == nullptr) return false;
    return AskInOrder(variableId, [&](const VariableCollection& variables) {
        return variables.GetItemNameTextId(variableId, subindex, textId);
    });
}

bool IoddVariableAccess::GetSubindexSize(const std::string& variableId, const std::string& subindex,
                                         IsduItemInfo& info) const {
    if (m_standardVariables == nullptr) return false;
    // The collections go first because both steps fill the same info. The restricted datatype then
    // has the last word on the length; in the reverse order the standard length would overwrite
    // the device's. An id that neither collection knows fails here, before any restriction is
    // considered.
    if (!AskInOrder(variableId, [&](const VariableCollection& variables) {
            return variables.GetSubindexSize(variableId, subindex, info);
        }))
        return false;
    const DatatypeManager* restricted = RestrictedDatatype(variableId);
    std::string refDatatypeId;
    bool isRef = false;
    return restricted == nullptr || restricted->GetSubindexSize(subindex, info, refDatatypeId, isRef);
}

bool IoddVariableAccess::GetSize(const std::string& variableId, IsduItemInfo& info) const {
    if (m_standardVariables == nullptr) return false;
    if (!AskInOrder(variableId,
                    [&](const VariableCollection& variables) { return variables.GetSize(variableId, info); }))
        return false;
    const DatatypeManager* restricted = RestrictedDatatype(variableId);
    std::string refDatatypeId;
    bool isRef = false;
    // Without a restriction the collection's answer stands. With one, its size must be obtained
    // too, or the whole query fails.
    return restricted == nullptr || restricted->GetSize(info, refDatatypeId, isRef);
}

bool IoddVariableAccess::GetTypeCode(const std::string& variableId, IoddTypeCode& typeCode) const {
    if (m_standardVariables == nullptr) return false;
    std::string refDatatypeId;
    // Only a concrete type code ends the search here. A DatatypeRef says merely that the type is
    // found elsewhere, so the search goes on and the id it names is kept in refDatatypeId.
    if (m_standardVariables->GetTypeCode(variableId, typeCode, refDatatypeId) &&
        typeCode != IoddType::kDatatypeRef) {
        return true;
    }
    if (m_ownVariables->GetTypeCode(variableId, typeCode, refDatatypeId) &&
        typeCode != IoddType::kDatatypeRef) {
        return true;
    }
    // Reached when no collection gave a concrete code. The code itself now tells a reference from
    // an unknown variable, which is why callers must preset it to something other than
    // kDatatypeRef: a leftover reference code would pass this test with an empty id.
    if (typeCode != IoddType::kDatatypeRef) return false;
    typeCode = m_datatypes->GetTypeCodeById(refDatatypeId);
    // True even if no datatype holds the id, so a caller has to look at the code and not just at
    // the result.
    return true;
}

bool IoddVariableAccess::GetSingleValues(const std::string& variableId, const std::string& subindex,
                                         SingleValueMap& values) const {
    // Emptied before the link check, so a caller never sees values of an earlier query after a
    // failure.
    values.clear();
    if (m_standardVariables == nullptr) return false;
    SingleValueMap standardValues;
    bool standardAnswer = false;
    IoddTypeCode typeCode = IoddType::kUnknown;
    std::string refDatatypeId;
    if (m_standardVariables->GetTypeCode(variableId, typeCode, refDatatypeId)) {
        // A standard variable typed by reference has its values in the datatype, so they are
        // fetched by datatype id; otherwise the variable's own collection has them.
        standardAnswer = typeCode == IoddType::kDatatypeRef
                             ? GetDatatypeSingleValues(refDatatypeId, subindex, standardValues)
                             : m_standardVariables->GetSingleValues(variableId, subindex, standardValues);
    }
    SingleValueMap ownValues;
    // Stored before the final "or" on purpose: written inside it, the call would be skipped
    // whenever the standard side had answered, and the document's additions would be lost.
    const bool ownAnswer = m_ownVariables->GetSingleValues(variableId, subindex, ownValues);
    values = std::move(standardValues);
    // try_emplace leaves an existing key alone. With standard values 0 and 1 and own values 1 and
    // 2, the result holds 0, 1 and 2, and the entry for 1 is the standard one.
    for (const auto& [value, entry] : ownValues) values.try_emplace(value, entry);
    return standardAnswer || ownAnswer;
}

bool IoddVariableAccess::GetValueType(const std::string& variableId, const std::string& subindex,
                                      const DatatypeT*& valueType) const {
    if (m_standardVariables == nullptr) return false;
    if (const DatatypeManager* restricted = RestrictedDatatype(variableId)) {
        std::string refDatatypeId;
        bool isRef = false;
        return restricted->GetValueType(subindex, valueType, refDatatypeId, isRef);
    }
    // The first collection that knows the id decides. Once it has given a type code, each path
    // returns, so a failure further on does not lead to the other collection's variable of the
    // same id.
    for (const VariableCollection* variables : InAskingOrder(variableId)) {
        IoddTypeCode typeCode = IoddType::kUnknown;
        std::string refDatatypeId;
        if (!variables->GetTypeCode(variableId, typeCode, refDatatypeId)) continue;
        // The whole variable is a reference, so the subindex counts within the referenced datatype
        // and is passed on. This differs from the item case below, where the subindex is already
        // used up.
        if (typeCode == IoddType::kDatatypeRef) return GetReferencedValueType(refDatatypeId, subindex, valueType);
        const DatatypeManager* datatype = nullptr;
        bool isRef = false;
        if (!variables->GetVariableDatatype(variableId, datatype) ||
            !datatype->GetValueType(subindex, valueType, refDatatypeId, isRef))
            return false;
        // An item or element typed by reference: the referenced datatype is the value's own.
        return !isRef || GetReferencedValueType(refDatatypeId, std::string(), valueType);
    }
    return false;
}

// Both entries are dereferenced by AskInOrder without a check, so callers must have tested
// m_standardVariables for null first. The choice is made per id: one direct-parameter page can be
// answered by the device while all other ids still go to the standard collection first.
std::array<const VariableCollection*, 2> IoddVariableAccess::InAskingOrder(const std::string& variableId) const {
    if (m_ownVariables->DescribesDirectParameters(variableId)) return {m_ownVariables.get(), m_standardVariables};
    return {m_standardVariables, m_ownVariables.get()};
}

const DatatypeManager* IoddVariableAccess::RestrictedDatatype(const std::string& variableId) const {
    return m_ownVariables->GetStdVariableRefs().FindRestrictedDatatype(variableId);
}

bool IoddVariableAccess::GetReferencedValueType(const std::string& datatypeId, const std::string& subindex,
                                                const DatatypeT*& valueType) const {
    const DatatypeManager* datatype = nullptr;
    std::string refDatatypeId;
    bool isRef = false;
    // An unknown datatype id and a subindex the datatype lacks both end here with false.
    if (!FindDatatype(datatypeId, datatype) || !datatype->GetValueType(subindex, valueType, refDatatypeId, isRef))
        return false;
    // An item of a referenced record typed by a reference of its own: that datatype, one level on.
    if (!isRef) return true;
    // Reset because the flag is still true from the first lookup and the last test relies on it.
    // Exactly one further level is followed: an item of A that refers to B is resolved, but if B
    // answers with a reference again the result is false, so references in a circle cannot loop.
    isRef = false;
    return FindDatatype(refDatatypeId, datatype) &&
           datatype->GetValueType(std::string(), valueType, refDatatypeId, isRef) && !isRef;
}

bool IoddVariableAccess::GetSubindexList(const std::string& variableId,
                                         std::vector<std::string>& subindexes) const {
    // Done before the link check, so the list is empty when the query fails for want of a link.
    subindexes.clear();
    std::string limit;
    if (m_standardVariables == nullptr) return false;
    // The own collection is asked even for standard variables, because it holds the device's
    // reference to them and passes a length restriction out through limit. The standard collection
    // then needs that text, so the two calls cannot change places.
    if (m_ownVariables->GetSubindexList(variableId, limit, subindexes)) return true;
    return m_standardVariables->GetSubindexList(variableId, limit, subindexes);
}

bool IoddVariableAccess::GetStandardVariableIds(std::vector<std::string>& ids) const {
    return m_standardVariables != nullptr && m_standardVariables->GetVariableIds(ids);
}

// From here on the queries take a datatype id and need no null check: the constructor creates the
// collection and it is never released before the facade.
bool IoddVariableAccess::DecodeDatatypeToPlainText(const std::string& datatypeId, const std::string& subindex,
                                                   const uint8_t* bytes, uint8_t byteCount,
                                                   std::string& valueText) const {
    return m_datatypes->DecodeToPlainTextById(datatypeId, subindex, bytes, byteCount, valueText);
}

bool IoddVariableAccess::DecodeDatatypeToText(const std::string& datatypeId, const std::string& subindex,
                                              const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                              bool& valueIsTextId) const {
    return m_datatypes->DecodeToTextById(datatypeId, subindex, bytes, byteCount, valueText, valueIsTextId);
}

bool IoddVariableAccess::EncodeDatatypeFromText(const std::string& datatypeId, const std::string& subindex,
                                                const std::string& valueText, std::span<uint8_t> buffer,
                                                uint8_t& byteCount) const {
    return m_datatypes->EncodeFromTextById(datatypeId, subindex, valueText, buffer, byteCount);
}

bool IoddVariableAccess::FindDatatype(const std::string& datatypeId, const DatatypeManager*& datatype) const {
    return m_datatypes->FindManager(datatypeId, datatype);
}

bool IoddVariableAccess::GetDatatypeSubindexSize(const std::string& datatypeId, const std::string& subindex,
                                                 IsduItemInfo& info) const {
    return m_datatypes->GetSubindexSizeById(datatypeId, subindex, info);
}

bool IoddVariableAccess::GetDatatypeSize(const std::string& datatypeId, IsduItemInfo& info) const {
    return m_datatypes->GetSizeById(datatypeId, info);
}

// GetSingleValues also uses this for standard variables typed by reference, so a change here shows
// in variable queries too.
bool IoddVariableAccess::GetDatatypeSingleValues(const std::string& datatypeId, const std::string& subindex,
                                                 SingleValueMap& values) const {
    return m_datatypes->GetSingleValuesById(datatypeId, subindex, values);
}

bool IoddVariableAccess::GetDatatypeItemNameTextId(const std::string& datatypeId, const std::string& subindex,
                                                   std::string& textId) const {
    return m_datatypes->GetItemNameTextIdById(datatypeId, subindex, textId);
}

bool IoddVariableAccess::GetDatatypeSubindexList(const std::string& datatypeId,
                                                 std::vector<std::string>& subindexes) const {
    return m_datatypes->GetSubindexListById(datatypeId, subindexes);
}

// The rows are not emptied here, unlike the list in GetSubindexList; a caller that reuses its
// vector must clear it.
bool IoddVariableAccess::DecodeProcessDataRows(const std::string& datatypeId, const uint8_t* bytes,
                                               uint8_t byteCount, uint16_t startBit,
                                               std::vector<DatatypeValueRow>& rows) const {
    return m_datatypes->AppendRowsById(datatypeId, bytes, byteCount, startBit, rows);
}

// The subindex is a pointer, unlike in the other queries, and is handed on as it comes, null
// included.
bool IoddVariableAccess::GetReferencedSize(const DatatypeT& referring, const std::string& refId,
                                           const std::string* subindex, IsduItemInfo& info) const {
    return m_datatypes->GetReferencedSize(referring, refId, subindex, info);
}

bool IoddVariableAccess::DecodeReferencedToText(const DatatypeT& referring, const std::string& refId,
                                                const std::string& subindex, const uint8_t* bytes,
                                                uint8_t byteCount, std::string& valueText,
                                                bool& valueIsTextId) const {
    return m_datatypes->DecodeReferencedToText(referring, refId, subindex, bytes, byteCount, valueText,
                                               valueIsTextId);
}

bool IoddVariableAccess::DecodeReferencedToPlainText(const DatatypeT& referring, const std::string& refId,
                                                     const std::string& subindex, const uint8_t* bytes,
                                                     uint8_t byteCount, std::string& valueText) const {
    return m_datatypes->DecodeReferencedToPlainText(referring, refId, subindex, bytes, byteCount, valueText);
}

// Takes no subindex, unlike the decoding counterparts, so the text stands for the referenced
// datatype's whole value.
bool IoddVariableAccess::EncodeReferencedFromText(const std::string& refId, const std::string& valueText,
                                                  std::span<uint8_t> buffer, uint8_t& byteCount) const {
    return m_datatypes->EncodeReferencedFromText(refId, valueText, buffer, byteCount);
}

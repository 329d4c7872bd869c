#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "iodd/datatypes/DatatypeCollection.h"
#include "iodd/variables/VariableCollection.h"

// Answers a document's questions about variables and datatypes from three stores: the
// document's own variables, the variables of the standard definitions it is linked to (asked
// first, so a standard variable is always answered by its standard definition, except a direct-
// parameter page the device describes with items of its own) and its datatype
// collection (linked to the standard datatypes, which are asked first).
//
// The standard collection is shared by every document of its IODD version and is owned by the
// standard-definitions document, which must outlive the documents linked to it. It resolves its
// own DatatypeRef variables through the standard document's facade, never through a facade that
// linked it: a device document may be replaced at any time. A standard string or octet string
// whose reference restricts its length is read, written and checked in the device's length.
class IoddVariableAccess {
public:
    IoddVariableAccess();
    IoddVariableAccess(const IoddVariableAccess&) = delete;
    IoddVariableAccess& operator=(const IoddVariableAccess&) = delete;
    ~IoddVariableAccess();

    // Variable queries: false without a standard link, also for the document's own variables.
    bool DecodeToPlainText(const std::string& variableId, const std::string& subindex, const uint8_t* bytes,
                           uint8_t byteCount, std::string& valueText) const;
    bool DecodeToText(const std::string& variableId, const std::string& subindex, const uint8_t* bytes,
                      uint8_t byteCount, std::string& valueText, bool& valueIsTextId) const;
    bool EncodeFromText(const std::string& variableId, const std::string& subindex,
                        const std::string& valueText, std::span<uint8_t> buffer, uint8_t& byteCount) const;
    bool GetVariableDatatype(const std::string& variableId, const DatatypeManager*& datatype) const;
    bool GetAccessRights(const std::string& variableId, const std::string& subindex, std::string& text) const;
    bool GetItemNameTextId(const std::string& variableId, const std::string& subindex,
                           std::string& textId) const;
    bool GetSubindexSize(const std::string& variableId, const std::string& subindex,
                         IsduItemInfo& info) const;
    bool GetSize(const std::string& variableId, IsduItemInfo& info) const;
    // A DatatypeRef comes back as the type code of the datatype it names (13 when no datatype
    // holds the id). Callers preset the code.
    bool GetTypeCode(const std::string& variableId, IoddTypeCode& typeCode) const;
    // The standard variable's SingleValues with the document's own merged in; a value both name
    // keeps the standard entry.
    bool GetSingleValues(const std::string& variableId, const std::string& subindex,
                         SingleValueMap& values) const;
    // The simple datatype of the value a subindex addresses (for a record item or an array element
    // its own datatype; a whole variable's when the subindex is empty or 0), references resolved.
    bool GetValueType(const std::string& variableId, const std::string& subindex, const DatatypeT*& valueType) const;
    // The document's own list first; a standard reference's fixedLengthRestriction limits the
    // standard variable's list.
    bool GetSubindexList(const std::string& variableId, std::vector<std::string>& subindexes) const;
    bool GetStandardVariableIds(std::vector<std::string>& ids) const;

    // Datatype-id queries, answered by the datatype collection.
    bool DecodeDatatypeToPlainText(const std::string& datatypeId, const std::string& subindex,
                                   const uint8_t* bytes, uint8_t byteCount, std::string& valueText) const;
    bool DecodeDatatypeToText(const std::string& datatypeId, const std::string& subindex,
                              const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                              bool& valueIsTextId) const;
    bool EncodeDatatypeFromText(const std::string& datatypeId, const std::string& subindex,
                                const std::string& valueText, std::span<uint8_t> buffer,
                                uint8_t& byteCount) const;
    bool FindDatatype(const std::string& datatypeId, const DatatypeManager*& datatype) const;
    bool GetDatatypeSubindexSize(const std::string& datatypeId, const std::string& subindex,
                                 IsduItemInfo& info) const;
    bool GetDatatypeSize(const std::string& datatypeId, IsduItemInfo& info) const;
    bool GetDatatypeSingleValues(const std::string& datatypeId, const std::string& subindex,
                                 SingleValueMap& values) const;
    bool GetDatatypeItemNameTextId(const std::string& datatypeId, const std::string& subindex,
                                   std::string& textId) const;
    bool GetDatatypeSubindexList(const std::string& datatypeId, std::vector<std::string>& subindexes) const;
    bool DecodeProcessDataRows(const std::string& datatypeId, const uint8_t* bytes, uint8_t byteCount,
                               uint16_t startBit, std::vector<DatatypeValueRow>& rows) const;

    // A datatype of a variable or process-data part answered with a reference to the datatype
    // refId (a record item or array element typed by DatatypeRef): the datatype collection's
    // resolution (DatatypeCollection::GetReferencedSize and the like).
    bool GetReferencedSize(const DatatypeT& referring, const std::string& refId, const std::string* subindex,
                           IsduItemInfo& info) const;
    bool DecodeReferencedToText(const DatatypeT& referring, const std::string& refId,
                                const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                                std::string& valueText, bool& valueIsTextId) const;
    bool DecodeReferencedToPlainText(const DatatypeT& referring, const std::string& refId,
                                     const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                                     std::string& valueText) const;
    bool EncodeReferencedFromText(const std::string& refId, const std::string& valueText,
                                  std::span<uint8_t> buffer, uint8_t& byteCount) const;

    bool ReadVariables(const XmlElement& element) { return m_ownVariables->ReadFromXml(element); }
    bool ReadDatatypes(const XmlElement& element) { return m_datatypes->ReadFromXml(element); }
    bool LinkStandardVariables(const VariableCollection* standardVariables);
    void LinkStandardDatatypes(const DatatypeMap* standardDatatypes) {
        m_datatypes->SetStandardMap(standardDatatypes);
    }
    const VariableCollection* GetOwnVariables() const { return m_ownVariables.get(); }
    const DatatypeMap* GetDatatypeMap() const { return &m_datatypes->GetOwnMap(); }
    // Empties the own variables and datatypes; the links stay.
    void ClearOwn();

private:
    // The standard collection first, unless the document describes the id's direct parameters.
    std::array<const VariableCollection*, 2> InAskingOrder(const std::string& variableId) const;
    template <typename Ask>
    bool AskInOrder(const std::string& variableId, Ask ask) const {
        for (const VariableCollection* variables : InAskingOrder(variableId))
            if (ask(*variables)) return true;
        return false;
    }
    // The device's own length of a standard string its reference restricts; null otherwise.
    const DatatypeManager* RestrictedDatatype(const std::string& variableId) const;
    bool GetReferencedValueType(const std::string& datatypeId, const std::string& subindex,
                                const DatatypeT*& valueType) const;

    std::unique_ptr<VariableCollection> m_ownVariables;
    const VariableCollection* m_standardVariables = nullptr;
    std::unique_ptr<DatatypeCollection> m_datatypes;
};

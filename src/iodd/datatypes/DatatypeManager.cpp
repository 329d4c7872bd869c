/*
 * Creates the datatype that an XML element asks for and passes each value operation on to it.
 * ReadFromXml looks up "xsi:type" in a shared table of prototypes, lets the match create a fresh
 * object and has that object read the element. Until this has succeeded, and again after Clear,
 * the operations answer false, an empty list or kUnknown. References to other datatypes are handed
 * back to the caller unresolved.
 */
#include "iodd/datatypes/DatatypeManager.h"

#include "iodd/datatypes/ArrayT.h"
#include "iodd/datatypes/BooleanT.h"
#include "iodd/datatypes/Float32T.h"
#include "iodd/datatypes/IntegerT.h"
#include "iodd/datatypes/OctetStringT.h"
#include "iodd/processdata/ProcessDataUnionT.h"
#include "iodd/datatypes/RecordT.h"
#include "iodd/datatypes/StringT.h"
#include "iodd/datatypes/TimeSpanT.h"
#include "iodd/datatypes/TimeT.h"
#include "iodd/datatypes/UIntegerT.h"

namespace {

// The kinds by their type name, made once and shared read only by every DatatypeManager.
const std::map<std::string, std::unique_ptr<DatatypeT>, std::less<>>& Prototypes() {
    static const auto prototypes = [] {
        // The transparent comparator std::less<> allows a lookup by string_view without building a
        // std::string for it.
        std::map<std::string, std::unique_ptr<DatatypeT>, std::less<>> table;
        table.emplace("BooleanT", std::make_unique<BooleanT>());
        table.emplace("OctetStringT", std::make_unique<OctetStringT>());
        table.emplace("StringT", std::make_unique<StringT>());
        table.emplace("TimeT", std::make_unique<TimeT>());
        table.emplace("TimeSpanT", std::make_unique<TimeSpanT>());
        table.emplace("IntegerT", std::make_unique<IntegerT>());
        table.emplace("UIntegerT", std::make_unique<UIntegerT>());
        table.emplace("Float32T", std::make_unique<Float32T>());
        table.emplace("ArrayT", std::make_unique<ArrayT>());
        table.emplace("RecordT", std::make_unique<RecordT>());
        // One class serves both directions; the name given to the constructor tells the two
        // prototypes apart, so it has to match the key.
        table.emplace("ProcessDataInUnionT", std::make_unique<ProcessDataUnionT>("ProcessDataInUnionT"));
        table.emplace("ProcessDataOutUnionT", std::make_unique<ProcessDataUnionT>("ProcessDataOutUnionT"));
        return table;
    }();
    return prototypes;
}

}  // namespace

bool DatatypeManager::ReadFromXml(const XmlElement& element) {
    if (element.name != "Datatype" && element.name != "ProcessDataInUnionT" && element.name != "ProcessDataOutUnionT") {
        return false;
    }
    if (!element.HasAttribute("xsi:type")) return false;
    // From here on the old datatype is gone, even if the type name turns out to be unknown. The
    // checks above come first so that an unrelated element changes nothing.
    Clear();
    // The view is used within this one expression, so it stays valid even if the attribute is
    // returned as a temporary.
    const auto prototype = Prototypes().find(std::string_view(element.GetAttribute("xsi:type").second));
    if (prototype == Prototypes().end()) return false;
    // The prototype is shared by all managers and must stay in its default state, so the element
    // is read into a new object.
    m_datatype = prototype->second->CreateNew();
    // The answer of this read is not passed on: true from this method means that the type was
    // known and the datatype object exists.
    m_datatype->ReadFromXml(element);
    m_hasDatatype = true;
    return true;
}

void DatatypeManager::Clear() {
    // Pointer and flag are reset together, so that HasDatatype and GetDatatype agree.
    m_datatype.reset();
    m_hasDatatype = false;
}

IoddTypeCode DatatypeManager::GetTypeCode() const { return m_datatype ? m_datatype->GetTypeCode() : IoddType::kUnknown; }

bool DatatypeManager::GetDatatypeId(std::string& id) const { return m_datatype && m_datatype->GetId(id); }

bool DatatypeManager::DecodeToText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                                   std::string& valueText, bool& valueIsTextId, bool& valueIsDatatypeRef) const {
    // Preset because the datatype's own method may return without touching the flag, as the
    // DatatypeT default does. valueIsTextId gets no such preset, so the caller initialises it.
    valueIsDatatypeRef = false;
    return m_datatype && m_datatype->DecodeToText(subindex, bytes, byteCount, valueText, valueIsTextId, valueIsDatatypeRef);
}

bool DatatypeManager::DecodeToPlainText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                                        std::string& valueText, bool& valueIsDatatypeRef) const {
    valueIsDatatypeRef = false;
    return m_datatype && m_datatype->DecodeToPlainText(subindex, bytes, byteCount, valueText, valueIsDatatypeRef);
}

bool DatatypeManager::EncodeFromText(const std::string& subindex, const std::string& valueText,
                                     std::span<uint8_t> buffer, uint8_t& byteCount, std::string& refDatatypeId,
                                     bool& isRef) const {
    // Neither refDatatypeId nor isRef is preset here or in the size, single value and value type
    // calls. Callers start with isRef false, as DatatypeCollection does, or a stale flag could
    // pass for a reference.
    return m_datatype && m_datatype->EncodeFromText(subindex, valueText, buffer, byteCount, refDatatypeId, isRef);
}

bool DatatypeManager::GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const {
    return m_datatype && m_datatype->GetSize(info, refDatatypeId, isRef);
}

bool DatatypeManager::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                                      bool& isRef) const {
    return m_datatype && m_datatype->GetSubindexSize(subindex, info, refDatatypeId, isRef);
}

std::vector<std::string> DatatypeManager::GetSubindexList() const {
    return m_datatype ? m_datatype->GetSubindexList() : std::vector<std::string>{};
}

bool DatatypeManager::GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                                      std::string& refDatatypeId, bool& isRef) const {
    return m_datatype && m_datatype->GetSingleValues(ownerId, subindex, values, refDatatypeId, isRef);
}

bool DatatypeManager::AppendRows(const uint8_t* bytes, uint8_t byteCount, std::vector<DatatypeValueRow>& rows) const {
    return m_datatype && m_datatype->AppendRows(bytes, byteCount, rows);
}

bool DatatypeManager::GetAccessRightRestriction(const std::string& subindex, std::string& text) const {
    return m_datatype && m_datatype->GetAccessRightRestriction(subindex, text);
}

bool DatatypeManager::GetItemNameTextId(const std::string& subindex, std::string& textId) const {
    return m_datatype && m_datatype->GetItemNameTextId(subindex, textId);
}

bool DatatypeManager::GetValueType(const std::string& subindex, const DatatypeT*& valueType,
                                   std::string& refDatatypeId, bool& isRef) const {
    // The pointer may be the held datatype itself, as in the DatatypeT default, and then dangles
    // after Clear or another ReadFromXml.
    return m_datatype && m_datatype->GetValueType(subindex, valueType, refDatatypeId, isRef);
}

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

DatatypeManager::DatatypeManager() {
    m_prototypes.emplace("BooleanT", std::make_unique<BooleanT>());
    m_prototypes.emplace("OctetStringT", std::make_unique<OctetStringT>());
    m_prototypes.emplace("StringT", std::make_unique<StringT>());
    m_prototypes.emplace("TimeT", std::make_unique<TimeT>());
    m_prototypes.emplace("TimeSpanT", std::make_unique<TimeSpanT>());
    m_prototypes.emplace("IntegerT", std::make_unique<IntegerT>());
    m_prototypes.emplace("UIntegerT", std::make_unique<UIntegerT>());
    m_prototypes.emplace("Float32T", std::make_unique<Float32T>());
    m_prototypes.emplace("ArrayT", std::make_unique<ArrayT>());
    m_prototypes.emplace("RecordT", std::make_unique<RecordT>());
    m_prototypes.emplace("ProcessDataInUnionT", std::make_unique<ProcessDataUnionT>("ProcessDataInUnionT"));
    m_prototypes.emplace("ProcessDataOutUnionT", std::make_unique<ProcessDataUnionT>("ProcessDataOutUnionT"));
}

bool DatatypeManager::ReadFromXml(const XmlElement& element) {
    if (element.name != "Datatype" && element.name != "ProcessDataInUnionT" && element.name != "ProcessDataOutUnionT") {
        return false;
    }
    if (!element.HasAttribute("xsi:type")) return false;
    Clear();
    const auto prototype = m_prototypes.find(element.GetAttribute("xsi:type").second);
    if (prototype == m_prototypes.end()) return false;
    m_datatype = prototype->second->CreateNew();
    m_datatype->ReadFromXml(element);
    m_hasDatatype = true;
    return true;
}

void DatatypeManager::Clear() {
    m_datatype.reset();
    m_hasDatatype = false;
}

IoddTypeCode DatatypeManager::GetTypeCode() const { return m_datatype ? m_datatype->GetTypeCode() : IoddType::kUnknown; }

bool DatatypeManager::GetDatatypeId(std::string& id) const { return m_datatype && m_datatype->GetId(id); }

bool DatatypeManager::DecodeToText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                                   std::string& valueText, bool& valueIsTextId, bool& valueIsDatatypeRef) const {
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

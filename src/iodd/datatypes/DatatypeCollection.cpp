#include "iodd/datatypes/DatatypeCollection.h"

#include <algorithm>

bool DatatypeCollection::ReadFromXml(const XmlElement& element) {
    if (element.name != "DatatypeCollection") return false;
    Clear();
    for (const XmlElement& child : element.children) {
        auto manager = std::make_unique<DatatypeManager>();
        if (!manager->ReadFromXml(child)) continue;
        std::string id;
        manager->GetDatatypeId(id);
        m_ownMap[id] = std::move(manager);
    }
    return true;
}

const DatatypeManager* DatatypeCollection::FindIn(const DatatypeMap* map, const std::string& id) {
    if (map == nullptr) return nullptr;
    const auto found = map->find(id);
    return found == map->end() ? nullptr : found->second.get();
}

bool DatatypeCollection::FindManager(const std::string& id, const DatatypeManager*& manager) const {
    const DatatypeManager* found = FindIn(m_standardMap, id);
    if (found == nullptr) found = FindIn(&m_ownMap, id);
    if (found == nullptr) return false;
    manager = found;
    return true;
}

IoddTypeCode DatatypeCollection::GetTypeCodeById(const std::string& id) const {
    const DatatypeManager* manager = nullptr;
    return FindManager(id, manager) ? manager->GetTypeCode() : IoddType::kUnknown;
}

bool DatatypeCollection::DecodeToPlainTextById(const std::string& id, const std::string& subindex,
                                               const uint8_t* bytes, uint8_t byteCount, std::string& valueText) const {
    const DatatypeManager* manager = nullptr;
    bool valueIsDatatypeRef = false;
    return FindManager(id, manager) && manager->DecodeToPlainText(subindex, bytes, byteCount, valueText, valueIsDatatypeRef);
}

bool DatatypeCollection::DecodeToTextById(const std::string& id, const std::string& subindex, const uint8_t* bytes,
                                          uint8_t byteCount, std::string& valueText, bool& valueIsTextId) const {
    const DatatypeManager* manager = nullptr;
    bool valueIsDatatypeRef = false;
    return FindManager(id, manager) &&
           manager->DecodeToText(subindex, bytes, byteCount, valueText, valueIsTextId, valueIsDatatypeRef);
}

bool DatatypeCollection::EncodeFromTextById(const std::string& id, const std::string& subindex,
                                            const std::string& valueText, std::span<uint8_t> buffer,
                                            uint8_t& byteCount) const {
    const DatatypeManager* manager = nullptr;
    std::string refDatatypeId;
    bool isRef = false;
    return FindManager(id, manager) && manager->EncodeFromText(subindex, valueText, buffer, byteCount, refDatatypeId, isRef);
}

bool DatatypeCollection::GetSubindexSizeById(const std::string& id, const std::string& subindex,
                                             IsduItemInfo& info) const {
    const DatatypeManager* manager = nullptr;
    std::string refDatatypeId;
    bool isRef = false;
    return FindManager(id, manager) && manager->GetSubindexSize(subindex, info, refDatatypeId, isRef);
}

bool DatatypeCollection::GetSizeById(const std::string& id, IsduItemInfo& info) const {
    const DatatypeManager* manager = nullptr;
    std::string refDatatypeId;
    bool isRef = false;
    return FindManager(id, manager) && manager->GetSize(info, refDatatypeId, isRef);
}

bool DatatypeCollection::GetSingleValuesById(const std::string& id, const std::string& subindex,
                                             SingleValueMap& values) const {
    std::string refDatatypeId;
    bool isRef = false;
    const DatatypeManager* standard = FindIn(m_standardMap, id);
    if (standard != nullptr && standard->GetSingleValues(id, subindex, values, refDatatypeId, isRef)) return true;
    const DatatypeManager* own = FindIn(&m_ownMap, id);
    return own != nullptr && own->GetSingleValues(id, subindex, values, refDatatypeId, isRef);
}

bool DatatypeCollection::GetItemNameTextIdById(const std::string& id, const std::string& subindex,
                                               std::string& textId) const {
    const DatatypeManager* manager = nullptr;
    return FindManager(id, manager) && manager->GetItemNameTextId(subindex, textId);
}

bool DatatypeCollection::GetSubindexListById(const std::string& id, std::vector<std::string>& subindexes) const {
    const DatatypeManager* manager = nullptr;
    if (!FindManager(id, manager)) return false;
    subindexes = manager->GetSubindexList();
    return true;
}

bool DatatypeCollection::AppendRowsById(const std::string& id, const uint8_t* bytes, uint8_t byteCount,
                                        uint16_t startBit, std::vector<DatatypeValueRow>& rows) const {
    uint8_t image[kImageBytes] = {};
    const size_t sourceBits = size_t{byteCount} * 8;
    if (bytes != nullptr && startBit <= sourceBits) {
        CopyBitField(image, kImageBytes * 8, bytes, sourceBits, startBit, sourceBits - startBit);
    }
    const DatatypeManager* manager = nullptr;
    if (!FindManager(id, manager)) return false;
    // The image holds 32 bytes whatever count the caller gives.
    return manager->AppendRows(image, static_cast<uint8_t>(std::min<size_t>(byteCount, kImageBytes)), rows);
}

bool DatatypeCollection::CopyBitField(uint8_t* destination, size_t destinationBits, const uint8_t* source,
                                      size_t sourceBits, size_t sourceStart, size_t count) {
    return DatatypeT::CopyBitField(destination, destinationBits, 0, source, sourceBits, sourceStart, count);
}

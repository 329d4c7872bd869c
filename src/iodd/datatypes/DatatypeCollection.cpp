/*
 * Answers value questions about datatypes that are named by id. ReadFromXml fills the own map, and
 * the lookups go to the linked standard map before the own one. A decode, encode or size request
 * first goes to the datatype of the id. If that one answers with a reference, FindReferencedSimple
 * resolves it and the referring datatype is asked again with the referenced one at hand; for
 * encoding, the referenced datatype does the work itself. Single values are looked up differently,
 * since there a refusal by the standard datatype passes the question on to the own one.
 */
#include "iodd/datatypes/DatatypeCollection.h"

#include <algorithm>

bool DatatypeCollection::ReadFromXml(const XmlElement& element) {
    if (element.name != "DatatypeCollection") return false;
    // Cleared after the name check, so an element of another name leaves the present datatypes in
    // place.
    Clear();
    for (const XmlElement& child : element.children) {
        auto manager = std::make_unique<DatatypeManager>();
        // A refused child is skipped and its manager dropped, so one unknown type does not stop
        // the rest of the collection from loading.
        if (!manager->ReadFromXml(child)) continue;
        std::string id;
        manager->GetDatatypeId(id);
        // A later datatype with the same id replaces the earlier one and destroys its manager, so
        // no pointer to a manager may be kept across a read.
        m_ownMap[id] = std::move(manager);
    }
    return true;
}

const DatatypeManager* DatatypeCollection::FindIn(const DatatypeMap* map, const std::string& id) {
    // A collection without a linked standard map passes null here, which counts as an id not
    // found.
    if (map == nullptr) return nullptr;
    const auto found = map->find(id);
    return found == map->end() ? nullptr : found->second.get();
}

// Writes the manager on success and leaves it untouched on failure. The pointer still belongs to
// the map it was found in, so it is valid no longer than that map's entry.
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
    // Decoding goes into a local text, so valueText keeps its old content whichever of the two
    // steps fails.
    std::string text;
    bool valueIsDatatypeRef = false;
    if (!FindManager(id, manager) ||
        !manager->DecodeToPlainText(subindex, bytes, byteCount, text, valueIsDatatypeRef))
        return false;
    // A refused reference leaves the caller's text alone rather than showing the datatype id.
    if (valueIsDatatypeRef) {
        // The id needs a copy of its own, because text is also the output of the next call and
        // would be overwritten while still serving as its input.
        const std::string refId = text;
        // The datatype can be dereferenced here: a manager that holds none answers false to the
        // decode above.
        if (!DecodeReferencedToPlainText(*manager->GetDatatype(), refId, subindex, bytes, byteCount, text))
            return false;
    }
    valueText = text;
    return true;
}

bool DatatypeCollection::DecodeToTextById(const std::string& id, const std::string& subindex, const uint8_t* bytes,
                                          uint8_t byteCount, std::string& valueText, bool& valueIsTextId) const {
    const DatatypeManager* manager = nullptr;
    std::string text;
    // As with the text, the text id flag is held locally and handed over together with the value,
    // so the caller never sees a new flag beside an old text.
    bool isTextId = false;
    bool valueIsDatatypeRef = false;
    if (!FindManager(id, manager) ||
        !manager->DecodeToText(subindex, bytes, byteCount, text, isTextId, valueIsDatatypeRef)) {
        return false;
    }
    if (valueIsDatatypeRef) {
        const std::string refId = text;
        if (!DecodeReferencedToText(*manager->GetDatatype(), refId, subindex, bytes, byteCount, text,
                                    isTextId))
            return false;
    }
    valueText = text;
    valueIsTextId = isTextId;
    return true;
}

bool DatatypeCollection::EncodeFromTextById(const std::string& id, const std::string& subindex,
                                            const std::string& valueText, std::span<uint8_t> buffer,
                                            uint8_t& byteCount) const {
    const DatatypeManager* manager = nullptr;
    std::string refId;
    bool isRef = false;
    if (!FindManager(id, manager) ||
        !manager->EncodeFromText(subindex, valueText, buffer, byteCount, refId, isRef))
        return false;
    // Without a reference the bytes of the first call stand. With one, the same text is encoded by
    // the referenced datatype into the same buffer, and byteCount then describes that item's
    // value.
    return !isRef || EncodeReferencedFromText(refId, valueText, buffer, byteCount);
}

bool DatatypeCollection::GetSubindexSizeById(const std::string& id, const std::string& subindex,
                                             IsduItemInfo& info) const {
    return SizeById(id, &subindex, info);
}

bool DatatypeCollection::GetSizeById(const std::string& id, IsduItemInfo& info) const {
    return SizeById(id, nullptr, info);
}

// Serves both public size calls: a null subindex asks for the whole datatype, while an empty
// string is still passed on as a subindex. The same pointer goes along to the reference step, so
// both steps ask about the same part.
bool DatatypeCollection::SizeById(const std::string& id, const std::string* subindex,
                                  IsduItemInfo& info) const {
    const DatatypeManager* manager = nullptr;
    std::string refId;
    bool isRef = false;
    if (!FindManager(id, manager)) return false;
    const bool sized = subindex == nullptr ? manager->GetSize(info, refId, isRef)
                                           : manager->GetSubindexSize(*subindex, info, refId, isRef);
    if (!sized) return false;
    return !isRef || GetReferencedSize(*manager->GetDatatype(), refId, subindex, info);
}

// The comparison relies on the numeric order of the type codes: those from kArrayT upward are
// taken as not simple. A new code must be placed on the right side of kArrayT. As the result is
// simple, references are followed one step and cannot run in a circle.
const DatatypeT* DatatypeCollection::FindReferencedSimple(const std::string& refId) const {
    const DatatypeManager* manager = nullptr;
    if (!FindManager(refId, manager) || manager->GetTypeCode() >= IoddType::kArrayT) return nullptr;
    return manager->GetDatatype();
}

bool DatatypeCollection::GetReferencedSize(const DatatypeT& referring, const std::string& refId,
                                           const std::string* subindex, IsduItemInfo& info) const {
    const DatatypeT* referenced = FindReferencedSimple(refId);
    // The referring datatype is asked, not the referenced one, so that an override can combine the
    // item's size with its own layout. The default simply passes the question on to the referenced
    // datatype.
    return referenced != nullptr && referring.GetSizeWithReferenced(*referenced, subindex, info);
}

bool DatatypeCollection::DecodeReferencedToText(const DatatypeT& referring, const std::string& refId,
                                                const std::string& subindex, const uint8_t* bytes,
                                                uint8_t byteCount, std::string& valueText,
                                                bool& valueIsTextId) const {
    const DatatypeT* referenced = FindReferencedSimple(refId);
    return referenced != nullptr && referring.DecodeToTextWithReferenced(*referenced, subindex, bytes,
                                                                         byteCount, valueText, valueIsTextId);
}

bool DatatypeCollection::DecodeReferencedToPlainText(const DatatypeT& referring, const std::string& refId,
                                                     const std::string& subindex, const uint8_t* bytes,
                                                     uint8_t byteCount, std::string& valueText) const {
    const DatatypeT* referenced = FindReferencedSimple(refId);
    return referenced != nullptr &&
           referring.DecodeToPlainTextWithReferenced(*referenced, subindex, bytes, byteCount, valueText);
}

bool DatatypeCollection::EncodeReferencedFromText(const std::string& refId, const std::string& valueText,
                                                  std::span<uint8_t> buffer, uint8_t& byteCount) const {
    const DatatypeT* referenced = FindReferencedSimple(refId);
    // The encode call requires these two outputs, but a simple datatype is the end of the chain,
    // so they are dropped.
    std::string furtherRefId;
    bool isRef = false;
    return referenced != nullptr &&
           referenced->EncodeFromText({}, valueText, buffer, byteCount, furtherRefId, isRef);
}

bool DatatypeCollection::GetSingleValuesById(const std::string& id, const std::string& subindex,
                                             SingleValueMap& values) const {
    std::string refDatatypeId;
    bool isRef = false;
    // Both maps are searched here instead of using FindManager, because a standard datatype that
    // has the id but answers false must not hide the own one.
    const DatatypeManager* standard = FindIn(m_standardMap, id);
    const DatatypeManager* own = FindIn(&m_ownMap, id);
    if (!(standard != nullptr && standard->GetSingleValues(id, subindex, values, refDatatypeId, isRef)) &&
        !(own != nullptr && own->GetSingleValues(id, subindex, values, refDatatypeId, isRef)))
        return false;
    // An item of the record typed by a reference of its own has that datatype's values.
    if (!isRef || refDatatypeId == id) return true;
    // The referenced datatype is asked as a whole, hence the empty subindex. A datatype that names
    // its own id has already returned above, which keeps it from calling itself without end.
    return GetSingleValuesById(refDatatypeId, std::string(), values);
}

bool DatatypeCollection::GetItemNameTextIdById(const std::string& id, const std::string& subindex,
                                               std::string& textId) const {
    const DatatypeManager* manager = nullptr;
    return FindManager(id, manager) && manager->GetItemNameTextId(subindex, textId);
}

bool DatatypeCollection::GetSubindexListById(const std::string& id, std::vector<std::string>& subindexes) const {
    const DatatypeManager* manager = nullptr;
    if (!FindManager(id, manager)) return false;
    // Replaces the caller's list. A known datatype without subindexes gives an empty list and
    // still answers true.
    subindexes = manager->GetSubindexList();
    return true;
}

bool DatatypeCollection::AppendRowsById(const std::string& id, const uint8_t* bytes, uint8_t byteCount,
                                        uint16_t startBit, std::vector<DatatypeValueRow>& rows) const {
    uint8_t image[kImageBytes] = {};
    const size_t sourceBits = size_t{byteCount} * 8;
    // The bound keeps the unsigned subtraction below from wrapping round. With null bytes or a
    // start bit past the end, the rows are decoded from zeros.
    if (bytes != nullptr && startBit <= sourceBits) {
        // With 4 bytes and start bit 12, the 32 - 12 = 20 remaining bits move to bits 0 to 19 of
        // the image. The byte count handed on stays 4, so the last 12 bits read as zero.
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

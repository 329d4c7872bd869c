#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "iodd/datatypes/DatatypeManager.h"

// Datatype id -> the manager of that datatype.
using DatatypeMap = std::map<std::string, std::unique_ptr<DatatypeManager>>;

// The named datatypes of an IODD file's "DatatypeCollection", answered by id. A device file's
// collection is linked to the standard definitions' map, which is asked first: a device file
// cannot override a datatype of the standard definitions. The standard map must outlive this
// collection.
class DatatypeCollection {
public:
    DatatypeCollection() = default;
    DatatypeCollection(const DatatypeCollection&) = delete;
    DatatypeCollection& operator=(const DatatypeCollection&) = delete;

    // Replaces the own datatypes with those of a "DatatypeCollection" element.
    bool ReadFromXml(const XmlElement& element);
    void SetStandardMap(const DatatypeMap* standardMap) { m_standardMap = standardMap; }
    const DatatypeMap& GetOwnMap() const { return m_ownMap; }
    void Clear() { m_ownMap.clear(); }

    bool FindManager(const std::string& id, const DatatypeManager*& manager) const;
    IoddTypeCode GetTypeCodeById(const std::string& id) const;

    // The value operations of the datatype of the id. Where the datatype answers with a reference
    // (a record item or array element typed by DatatypeRef), the referenced datatype answers.
    bool DecodeToPlainTextById(const std::string& id, const std::string& subindex, const uint8_t* bytes,
                               uint8_t byteCount, std::string& valueText) const;
    bool DecodeToTextById(const std::string& id, const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                          std::string& valueText, bool& valueIsTextId) const;
    bool EncodeFromTextById(const std::string& id, const std::string& subindex, const std::string& valueText,
                            std::span<uint8_t> buffer, uint8_t& byteCount) const;
    bool GetSubindexSizeById(const std::string& id, const std::string& subindex, IsduItemInfo& info) const;
    bool GetSizeById(const std::string& id, IsduItemInfo& info) const;

    // A datatype answered with a reference to the datatype refId: asks it again with that datatype
    // in the reference's place (DatatypeT::GetSizeWithReferenced and the like). Only a simple
    // datatype is followed: a record item or array element can only be simple, and a datatype
    // that names itself, directly or through others, is refused instead of followed round.
    bool GetReferencedSize(const DatatypeT& referring, const std::string& refId, const std::string* subindex,
                           IsduItemInfo& info) const;
    bool DecodeReferencedToText(const DatatypeT& referring, const std::string& refId,
                                const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                                std::string& valueText, bool& valueIsTextId) const;
    bool DecodeReferencedToPlainText(const DatatypeT& referring, const std::string& refId,
                                     const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                                     std::string& valueText) const;
    // The referenced item's own value; placing it into the record is the caller's work.
    bool EncodeReferencedFromText(const std::string& refId, const std::string& valueText,
                                  std::span<uint8_t> buffer, uint8_t& byteCount) const;
    // The standard map's answer, or the own map's when the standard one answers false.
    bool GetSingleValuesById(const std::string& id, const std::string& subindex, SingleValueMap& values) const;
    bool GetItemNameTextIdById(const std::string& id, const std::string& subindex, std::string& textId) const;
    bool GetSubindexListById(const std::string& id, std::vector<std::string>& subindexes) const;
    // Decodes the datatype from the bits of the bytes that start at the start bit, moved to the
    // front of a zeroed 32-byte image.
    bool AppendRowsById(const std::string& id, const uint8_t* bytes, uint8_t byteCount, uint16_t startBit,
                        std::vector<DatatypeValueRow>& rows) const;

    static bool CopyBitField(uint8_t* destination, size_t destinationBits, const uint8_t* source, size_t sourceBits,
                             size_t sourceStart, size_t count);

    // The largest process-data image.
    static constexpr size_t kImageBytes = 32;

private:
    static const DatatypeManager* FindIn(const DatatypeMap* map, const std::string& id);
    // The simple datatype of the id; null for an unknown id or a datatype that is not simple.
    const DatatypeT* FindReferencedSimple(const std::string& refId) const;
    // The whole datatype when subindex is null, else that subindex.
    bool SizeById(const std::string& id, const std::string* subindex, IsduItemInfo& info) const;

    const DatatypeMap* m_standardMap = nullptr;
    DatatypeMap m_ownMap;
};

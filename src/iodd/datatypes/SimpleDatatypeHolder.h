#pragma once

#include <map>
#include <memory>
#include <string>

#include "iodd/datatypes/SimpleDatatype.h"

// The "SimpleDatatype" child of an array or record item: the element's or item's own datatype.
class SimpleDatatypeHolder {
public:
    SimpleDatatypeHolder() = default;
    SimpleDatatypeHolder(const SimpleDatatypeHolder&) = delete;
    SimpleDatatypeHolder& operator=(const SimpleDatatypeHolder&) = delete;

    // Elements of other names are left alone with the answer true, so that an owner can offer
    // every child. A "SimpleDatatype" needs an "xsi:type" naming one of the eight simple types.
    bool ReadFromXml(const XmlElement& element);
    bool IsPresent() const { return m_present; }
    void Reset();
    const SimpleDatatype* GetDatatype() const { return m_datatype.get(); }

    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const;
    bool GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                         std::string& refDatatypeId, bool& isRef) const;
    // The held datatype's operations on the whole simple value; false while the holder is empty.
    bool DecodeToText(const uint8_t* bytes, uint8_t byteCount, std::string& valueText, bool& valueIsTextId,
                      bool& valueIsDatatypeRef) const;
    bool DecodeToPlainText(const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                           bool& valueIsDatatypeRef) const;
    bool EncodeFromText(const std::string& valueText, std::span<uint8_t> buffer, uint8_t& byteCount,
                        std::string& refDatatypeId, bool& isRef) const;

private:
    bool m_present = false;
    std::unique_ptr<SimpleDatatype> m_datatype;
};

/*
 * Supplies the default answers of the datatype base class and the helpers its subclasses share. A
 * subclass overrides what it supports; for the rest, most defaults return false and leave the
 * outputs alone, so callers must initialise them. The WithReferenced methods are the second step
 * after an answer that was a reference, and by default hand the question to the referenced
 * datatype. CopyBitField moves values that do not start on a byte boundary.
 */
#include "iodd/datatypes/DatatypeT.h"

#include <array>
#include <utility>

bool DatatypeT::GetValueRanges(std::vector<ValueRangeBounds>&) const { return false; }

// The type code is derived from this name, so a subclass that does not override it reports
// kUnknown.
std::string DatatypeT::GetTypeName() const { return {}; }

bool DatatypeT::ReadFromXml(const XmlElement&) { return false; }

bool DatatypeT::GetSubindexSize(const std::string&, IsduItemInfo&, std::string&, bool&) const { return false; }

std::vector<std::string> DatatypeT::GetSubindexList() const { return {}; }

bool DatatypeT::DecodeToText(const std::string&, const uint8_t*, uint8_t, std::string&, bool&, bool&) const {
    return false;
}

bool DatatypeT::DecodeToPlainText(const std::string&, const uint8_t*, uint8_t, std::string&, bool&) const {
    return false;
}

bool DatatypeT::EncodeFromText(const std::string&, const std::string&, std::span<uint8_t>, uint8_t&, std::string&,
                               bool&) const {
    return false;
}

bool DatatypeT::AppendRows(const uint8_t*, uint8_t, std::vector<DatatypeValueRow>&) const { return false; }

bool DatatypeT::GetAccessRightRestriction(const std::string&, std::string&) const { return false; }

bool DatatypeT::GetItemNameTextId(const std::string&, std::string&) const { return false; }

bool DatatypeT::GetSizeWithReferenced(const DatatypeT& referenced, const std::string* subindex,
                                      IsduItemInfo& info) const {
    // The referenced datatype may in turn report a reference, but this signature has no way to
    // return it, so it ends here.
    std::string refDatatypeId;
    bool isRef = false;
    return subindex == nullptr ? referenced.GetSize(info, refDatatypeId, isRef)
                               : referenced.GetSubindexSize(*subindex, info, refDatatypeId, isRef);
}

bool DatatypeT::DecodeToTextWithReferenced(const DatatypeT& referenced, const std::string&,
                                           const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                           bool& valueIsTextId) const {
    bool valueIsDatatypeRef = false;
    // The subindex belongs to the referring datatype and means nothing to the referenced one,
    // which is therefore asked for its whole value with an empty subindex.
    return referenced.DecodeToText({}, bytes, byteCount, valueText, valueIsTextId, valueIsDatatypeRef);
}

bool DatatypeT::DecodeToPlainTextWithReferenced(const DatatypeT& referenced, const std::string&,
                                                const uint8_t* bytes, uint8_t byteCount,
                                                std::string& valueText) const {
    bool valueIsDatatypeRef = false;
    return referenced.DecodeToPlainText({}, bytes, byteCount, valueText, valueIsDatatypeRef);
}

bool DatatypeT::GetId(std::string& id) const {
    // The id is overwritten even when the file gave none, so the return value has to be checked
    // before the id is relied on.
    id = m_id.GetValue();
    return m_id.IsPresent();
}

IoddTypeCode DatatypeT::TypeCodeFromName(const std::string& typeName) {
    // The names must equal what GetTypeName returns, letter for letter, and the array size has to
    // grow with each added entry. A name not listed here ends as kUnknown.
    static const std::array<std::pair<const char*, IoddTypeCode>, 12> kNames{{
        {"BooleanT", IoddType::kBooleanT},
        {"OctetStringT", IoddType::kOctetStringT},
        {"StringT", IoddType::kStringT},
        {"TimeT", IoddType::kTimeT},
        {"TimeSpanT", IoddType::kTimeSpanT},
        {"IntegerT", IoddType::kIntegerT},
        {"UIntegerT", IoddType::kUIntegerT},
        {"Float32T", IoddType::kFloat32T},
        {"ArrayT", IoddType::kArrayT},
        {"RecordT", IoddType::kRecordT},
        {"ProcessDataInUnionT", IoddType::kProcessDataInUnionT},
        {"ProcessDataOutUnionT", IoddType::kProcessDataOutUnionT},
    }};
    for (const auto& [name, code] : kNames) {
        if (typeName == name) return code;
    }
    return IoddType::kUnknown;
}

bool DatatypeT::CopyBitField(uint8_t* destination, size_t destinationBits, size_t destinationStart,
                             const uint8_t* source, size_t sourceBits, size_t sourceStart, size_t count) {
    if (destination == nullptr || source == nullptr) return false;
    // Comparing with the remaining room avoids start + count, which could wrap round. For 256
    // bits, start 250 and count 10, the room is 6 and the copy is refused. A count of 0 at the
    // very end is accepted.
    if (destinationStart > destinationBits || count > destinationBits - destinationStart) return false;
    if (sourceStart > sourceBits || count > sourceBits - sourceStart) return false;
    for (size_t k = 0; k < count; ++k) {
        const size_t from = sourceStart + k;
        const size_t to = destinationStart + k;
        // Bit 0 is the highest bit of byte 0: bit 10 lies in byte 1 with the mask 0x80 >> 2 =
        // 0x20.
        const auto toMask = static_cast<uint8_t>(0x80u >> (to % 8));
        if (source[from / 8] & (0x80u >> (from % 8))) {
            destination[to / 8] |= toMask;
        } else {
            // Zero bits are written too, so the target range need not be cleared beforehand, and
            // the neighbouring bits in a shared byte keep their value.
            destination[to / 8] &= static_cast<uint8_t>(~toMask);
        }
    }
    return true;
}

bool DatatypeT::HasOwnXsiType(const XmlElement& element) const {
    return element.HasAttribute("xsi:type") && element.GetAttribute("xsi:type").second == GetTypeName();
}

bool DatatypeT::GetValueType(const std::string&, const DatatypeT*& valueType, std::string&, bool&) const {
    // A simple datatype is its own value type whatever the subindex. The reference outputs stay
    // untouched, so the caller's initial isRef still holds.
    valueType = this;
    return true;
}

/*
 * Sizes, decodes and encodes an array whose elements share one simple datatype, held inline or
 * named by reference. With an inline element the methods answer directly; with a reference they
 * hand back its datatype id, and a caller that has resolved it can use the WithReferenced methods,
 * which run through the same private helpers. Decoding the whole array and listing rows cut each
 * element out of the packed bits, while decoding a single subindex expects bytes that hold just
 * that element. Count and element type come from ReadFromXml, which has to run first.
 */
#include "iodd/datatypes/ArrayT.h"

#include <algorithm>

#include "iodd/datatypes/BooleanT.h"
#include "iodd/xml/NumberText.h"

bool ArrayT::ReadFromXml(const XmlElement& element) {
    if (!HasOwnXsiType(element)) return false;
    m_id.ReadFromElement(element);
    m_subindexAccessSupported.ReadFromElement(element);
    m_count.ReadFromElement(element);
    // Clears the element type of an earlier read, which would otherwise stay when the new XML
    // names its type by reference.
    m_element.Reset();
    // Each child is offered to the name, the inline element and the reference in turn. Their
    // results are not looked at, so a child that none of them accepts does not make the read fail.
    for (const XmlElement& child : element.children) {
        m_name.ReadFrom(child);
        m_element.ReadFromXml(child);
        m_datatypeRef.ReadFrom(child);
    }
    return true;
}

bool ArrayT::GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const {
    if (const DatatypeT* element = InlineElement()) return SizeWithElement(*element, nullptr, info);
    return ReportReference(refDatatypeId, isRef);
}

bool ArrayT::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                             bool& isRef) const {
    const int64_t element = ParseSignedText(subindex).value;
    // Position 0 passes, since it stands for the whole array; the upper limit is the capped count,
    // so an element past 255 is refused.
    if (element < 0 || element > ElementCount()) return false;
    if (const DatatypeT* inlineElement = InlineElement())
        return SizeWithElement(*inlineElement, &subindex, info);
    return ReportReference(refDatatypeId, isRef);
}

bool ArrayT::GetSizeWithReferenced(const DatatypeT& referenced, const std::string* subindex,
                                   IsduItemInfo& info) const {
    return SizeWithElement(referenced, subindex, info);
}

bool ArrayT::SizeWithElement(const DatatypeT& element, const std::string* subindex,
                             IsduItemInfo& info) const {
    const int64_t count = ElementCount();
    const int64_t position = subindex == nullptr ? 0 : ParseSignedText(*subindex).value;
    if (position < 0 || position > count) return false;
    std::string refDatatypeId;
    bool isRef = false;
    // Fills in the bit and byte length of one element, which the lines below scale up to the
    // array.
    if (!element.GetSize(info, refDatatypeId, isRef)) return false;
    info.count = static_cast<uint8_t>(count);
    if (position > 0 && !IsSubindexAccessSupported()) {
        // The element travels with its array: the device value is the whole array, its elements
        // packed from the first bit, element 1 first, as the whole array decodes; the element
        // lies bitOffset bits before the end of the array's last byte.
        info.byteLength = static_cast<uint8_t>((info.bitLength * count + 7) / 8);
        // With five 3-bit elements the array takes (15 + 7) / 8 = 2 bytes; element 2 lies 3 * (5 -
        // 2) = 9 bits above the end and element 5 at 0.
        info.bitOffset = static_cast<uint16_t>(info.bitLength * (count - position));
        info.subindex = 0;
        info.isSubElement = 1;
        return true;
    }
    if (position == 0) info.byteLength = static_cast<uint8_t>(info.byteLength * count);
    // A null subindex leaves the caller's offset and subindex as they were, while "0" sets both to
    // 0.
    if (subindex != nullptr) {
        info.bitOffset = static_cast<uint16_t>(info.bitLength * position);
        info.subindex = static_cast<uint8_t>(position);
    }
    return true;
}

bool ArrayT::ReportReference(std::string& refDatatypeId, bool& isRef) const {
    if (!m_datatypeRef.GetDatatypeId(refDatatypeId)) return false;
    isRef = true;
    return true;
}

std::vector<std::string> ArrayT::GetSubindexList() const {
    std::vector<std::string> subindexes;
    // A count of 0 or less gives an empty list, because the loop then never runs.
    const int64_t count = std::min(m_count.DecimalValue(), kMaxListedElements);
    for (int64_t i = 1; i <= count; ++i) subindexes.push_back(FormatNumberText(i));
    return subindexes;
}

bool ArrayT::GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                             std::string& refDatatypeId, bool& isRef) const {
    // Asked by its own id the whole array names no values; its elements do.
    if (ownerId == m_id.GetValue() && ParseSignedText(subindex).value == 0) return false;
    // Without an inline element the values belong to the referenced datatype, so its id is the
    // answer and the map stays untouched.
    if (!m_element.IsPresent()) return ReportReference(refDatatypeId, isRef);
    if (!m_element.GetSingleValues(ownerId, subindex, values, refDatatypeId, isRef)) return false;
    // The defaults are added only if the map is still empty after the element was asked, so a
    // boolean with its own SingleValues keeps just those. The same holds for a map the caller
    // passed in already filled.
    if (values.empty() && m_element.GetDatatype()->GetTypeCode() == IoddType::kBooleanT) {
        BooleanT::AddDefaultSingleValues(values);
    }
    return true;
}

bool ArrayT::GetValueType(const std::string& subindex, const DatatypeT*& valueType, std::string& refDatatypeId,
                          bool& isRef) const {
    const int64_t element = ParseSignedText(subindex).value;
    if (element == 0) return DatatypeT::GetValueType(subindex, valueType, refDatatypeId, isRef);
    if (element < 0 || element > ElementCount()) return false;
    // The assignment inside the condition is intended: valueType becomes null when there is no
    // inline element, and the reference is reported instead.
    if ((valueType = InlineElement()) != nullptr) return true;
    return ReportReference(refDatatypeId, isRef);
}

bool ArrayT::EncodeFromText(const std::string& subindex, const std::string& valueText, std::span<uint8_t> buffer,
                            uint8_t& byteCount, std::string& refDatatypeId, bool& isRef) const {
    const int64_t element = ParseSignedText(subindex).value;
    // The whole array is refused here, so the buffer receives the octets of one element and never
    // a packed array.
    if (element < 1 || element > ElementCount()) return false;
    if (const DatatypeT* inlineElement = InlineElement())
        return inlineElement->EncodeFromText(std::string(), valueText, buffer, byteCount, refDatatypeId, isRef);
    return ReportReference(refDatatypeId, isRef);
}

// A negative count becomes 0 and a count of 300 becomes 255, so a valid position fits the 8-bit
// subindex and count fields.
int64_t ArrayT::ElementCount() const { return std::clamp<int64_t>(m_count.DecimalValue(), 0, kMaxListedElements); }

bool ArrayT::ElementSize(const DatatypeT& element, IsduItemInfo& size) {
    std::string refDatatypeId;
    bool isRef = false;
    return element.GetSize(size, refDatatypeId, isRef);
}

// The position must lie between 1 and ElementCount(), as the calling loops ensure; the offset is
// computed unsigned and would be meaningless outside that range.
std::vector<uint8_t> ArrayT::CutElement(const uint8_t* bytes, uint8_t byteCount, int64_t position,
                                        const IsduItemInfo& size) const {
    const size_t bitLength = size.bitLength;
    const size_t workBits = size_t{size.byteLength} * 8;
    std::vector<uint8_t> work(size.byteLength, 0);
    // An element wider than its own container would make workBits - bitLength wrap around, so it
    // yields zeroed octets instead.
    if (bitLength == 0 || bitLength > workBits) return work;
    const auto count = static_cast<size_t>(ElementCount());
    const size_t totalBits = (count * bitLength + 7) / 8 * 8;
    // Five 3-bit elements fill 15 of 16 bits, so the padding bit comes first: element 1 starts at
    // 16 - 5 * 3 = 1 and element 5 at 16 - 3 = 13, counted from the first bit.
    const size_t start = totalBits - (count - static_cast<size_t>(position) + 1) * bitLength;
    const size_t sourceBits = size_t{byteCount} * 8;
    // When the device sent too few bytes, only the bits that exist are copied. With one byte,
    // element 3 of that example starts at bit 7 and gets 1 bit; the test also keeps the unsigned
    // subtraction from wrapping.
    const size_t available = sourceBits > start ? std::min(bitLength, sourceBits - start) : 0;
    CopyBitField(work.data(), workBits, workBits - bitLength, bytes, sourceBits, start, available);
    return work;
}

bool ArrayT::DecodeWholeArray(const DatatypeT& element, const uint8_t* bytes, uint8_t byteCount,
                              std::string& valueText) const {
    IsduItemInfo size;
    if (!ElementSize(element, size)) return false;
    std::string joined;
    for (int64_t position = 1; position <= ElementCount(); ++position) {
        const std::vector<uint8_t> work = CutElement(bytes, byteCount, position, size);
        std::string text;
        bool isRef = false;
        // The result is ignored on purpose of position: an element that gives no text leaves an
        // empty place between the commas, and the later ones keep their positions.
        element.DecodeToPlainText({}, work.data(), size.byteLength, text, isRef);
        if (position > 1) joined += ',';
        joined += text;
    }
    // Assigned only at the end, so a failed size query leaves the caller's text unchanged. An
    // array without elements gives an empty text.
    valueText = joined;
    return true;
}

bool ArrayT::DecodeWithElement(const DatatypeT& element, const std::string& subindex, const uint8_t* bytes,
                               uint8_t byteCount, std::string& valueText, bool& valueIsTextId) const {
    if (ParseSignedText(subindex).value == 0) return DecodeWholeArray(element, bytes, byteCount, valueText);
    IsduItemInfo size;
    if (!ElementSize(element, size)) return false;
    // The element decoder is told the full container size, so it needs that many octets to read.
    // Shorter input is padded with zeros at the end, so 05 for a 2-byte element becomes 05 00, and
    // longer input is cut.
    std::vector<uint8_t> work(size.byteLength, 0);
    std::copy_n(bytes, std::min<size_t>(byteCount, work.size()), work.begin());
    bool isRef = false;
    element.DecodeToText({}, work.data(), size.byteLength, valueText, valueIsTextId, isRef);
    return true;
}

bool ArrayT::DecodeToText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                          std::string& valueText, bool& valueIsTextId, bool& valueIsDatatypeRef) const {
    if (bytes == nullptr) return false;
    valueIsTextId = false;
    // The id travels in valueText and the flag tells the caller that it is not a value; decoding
    // can then go on through DecodeToTextWithReferenced. The bytes are not looked at on this path.
    if (m_datatypeRef.IsReference()) {
        valueIsDatatypeRef = true;
        m_datatypeRef.GetDatatypeId(valueText);
        return true;
    }
    const DatatypeT* element = InlineElement();
    return element != nullptr && DecodeWithElement(*element, subindex, bytes, byteCount, valueText, valueIsTextId);
}

bool ArrayT::DecodeToPlainText(const std::string&, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                               bool& valueIsDatatypeRef) const {
    if (bytes == nullptr) return false;
    const DatatypeT* element = InlineElement();
    // The inline element is decoded first, and a reference, if there is one, then replaces the
    // text with its id. With neither, the call succeeds and the text stays as it was, whereas
    // DecodeToText returns false.
    if (element != nullptr && !DecodeWholeArray(*element, bytes, byteCount, valueText)) return false;
    if (m_datatypeRef.IsReference()) {
        valueIsDatatypeRef = true;
        m_datatypeRef.GetDatatypeId(valueText);
    }
    return true;
}

bool ArrayT::DecodeToTextWithReferenced(const DatatypeT& referenced, const std::string& subindex,
                                        const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                        bool& valueIsTextId) const {
    if (bytes == nullptr) return false;
    valueIsTextId = false;
    // From here on the resolved datatype plays the part of the inline element, so both kinds of
    // array give the same texts.
    return DecodeWithElement(referenced, subindex, bytes, byteCount, valueText, valueIsTextId);
}

bool ArrayT::DecodeToPlainTextWithReferenced(const DatatypeT& referenced, const std::string&,
                                             const uint8_t* bytes, uint8_t byteCount,
                                             std::string& valueText) const {
    return bytes != nullptr && DecodeWholeArray(referenced, bytes, byteCount, valueText);
}

// Rows are appended after those already in the list, in element order. Each element is cut into
// its own right-aligned octets first, because the element's AppendRows knows nothing of its place
// in the array.
bool ArrayT::AppendRows(const uint8_t* bytes, uint8_t byteCount, std::vector<DatatypeValueRow>& rows) const {
    if (bytes == nullptr) return false;
    if (m_element.IsPresent()) {
        IsduItemInfo size;
        if (!ElementSize(*InlineElement(), size)) return false;
        for (int64_t position = 1; position <= ElementCount(); ++position) {
            const std::vector<uint8_t> work = CutElement(bytes, byteCount, position, size);
            m_element.GetDatatype()->AppendRows(work.data(), size.byteLength, rows);
        }
    }
    if (m_datatypeRef.IsReference()) {
        DatatypeValueRow row;
        row.nameTextId = m_name.GetTextId();
        // This row holds a datatype id in place of a value, so a reader of the rows has to test
        // the flag before showing the text.
        row.valueIsDatatypeRef = 1;
        m_datatypeRef.GetDatatypeId(row.valueText);
        rows.push_back(std::move(row));
    }
    return true;
}

/*
 * Holds the items of a record keyed by subindex text and answers queries about one item or the
 * whole. Most per-item calls look the item up with FindItem and forward to it, expecting the
 * item's own octets. AppendRows instead takes the whole record, cuts each item's bits out of it
 * and decodes them into display rows. Item offsets count from the least significant end, while the
 * bit copy counts from the most significant, so positions are converted there.
 */
#include "iodd/datatypes/RecordT.h"

#include <algorithm>
#include <limits>

#include "iodd/xml/NumberText.h"

bool RecordT::ReadFromXml(const XmlElement& element) {
    if (!HasOwnXsiType(element)) return false;
    m_id.ReadFromElement(element);
    m_subindexAccessSupported.ReadFromElement(element);
    m_bitLength.ReadFromElement(element);
    // Reading again replaces the items instead of merging them.
    ClearItems();
    for (const XmlElement& child : element.children) {
        m_name.ReadFrom(child);
        auto item = std::make_unique<RecordItem>();
        // Other children fail to read as an item and are dropped. When two items share a subindex,
        // the later one replaces the earlier.
        if (item->ReadFromXml(child)) m_items[item->GetSubindex()] = std::move(item);
    }
    return true;
}

const RecordItem* RecordT::FindItem(const std::string& subindex) const {
    const auto found = m_items.find(subindex);
    return found == m_items.end() ? nullptr : found->second.get();
}

int64_t RecordT::RecordBits() const {
    // The clamp keeps the value within uint16_t: a bitLength of 70000 counts as 65535.
    return std::clamp<int64_t>(m_bitLength.DecimalValue(), 0, std::numeric_limits<uint16_t>::max());
}

// Rounds up to whole octets: 12 bits give 19 / 8 = 2.
uint8_t RecordT::RecordByteLength() const { return static_cast<uint8_t>((RecordBits() + 7) / 8); }

bool RecordT::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    info.bitLength = static_cast<uint16_t>(RecordBits());
    info.byteLength = RecordByteLength();
    return true;
}

bool RecordT::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                              bool& isRef) const {
    const RecordItem* item = FindItem(subindex);
    // A subindex without an item, usually the empty text or "0", gets the size of the whole
    // record.
    if (item == nullptr) return GetSize(info, refDatatypeId, isRef);
    IsduItemInfo itemSize;
    item->GetSize(itemSize, refDatatypeId, isRef);
    if (IsSubindexAccessSupported()) {
        info.bitOffset = static_cast<uint16_t>(item->GetBitOffset());
        // The device can address the item itself, so the item's own lengths are used with its
        // subindex.
        info.subindex = static_cast<uint8_t>(ParseSignedText(subindex).value);
        return item->GetSize(info, refDatatypeId, isRef);
    }
    // Without subindex access the transfer covers the whole record and the item is located inside
    // it. For a 3-bit item at offset 4 in a 16-bit record this gives byteLength 2, bitLength 3 and
    // bitOffset 4.
    info.subindex = 0;
    info.byteLength = RecordByteLength();
    info.bitLength = itemSize.bitLength;
    info.bitOffset = static_cast<uint16_t>(item->GetBitOffset());
    info.isSubElement = 1;
    return true;
}

std::vector<std::string> RecordT::GetSubindexList() const {
    std::vector<std::string> subindexes;
    // Stops early once as many items are found as the map holds; subindexes that are not plain
    // decimal numbers up to kLastListedSubindex are not listed.
    for (int i = 0; i <= kLastListedSubindex && subindexes.size() < m_items.size(); ++i) {
        // Inserting at the front puts the highest subindex first: items 1, 2 and 3 are listed as
        // 3, 2, 1.
        if (const RecordItem* item = FindItem(FormatNumberText(i))) subindexes.insert(subindexes.begin(), item->GetSubindex());
    }
    return subindexes;
}

bool RecordT::DecodeToText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                           std::string& valueText, bool& valueIsTextId, bool& valueIsDatatypeRef) const {
    const RecordItem* item = FindItem(subindex);
    return item != nullptr && item->DecodeToText(bytes, byteCount, valueText, valueIsTextId, valueIsDatatypeRef);
}

bool RecordT::DecodeToPlainText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                                std::string& valueText, bool& valueIsDatatypeRef) const {
    const RecordItem* item = FindItem(subindex);
    return item != nullptr && item->DecodeToPlainText(bytes, byteCount, valueText, valueIsDatatypeRef);
}

bool RecordT::EncodeFromText(const std::string& subindex, const std::string& valueText, std::span<uint8_t> buffer,
                             uint8_t& byteCount, std::string& refDatatypeId, bool& isRef) const {
    const RecordItem* item = FindItem(subindex);
    return item != nullptr && item->EncodeFromText(valueText, buffer, byteCount, refDatatypeId, isRef);
}

bool RecordT::GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                              std::string& refDatatypeId, bool& isRef) const {
    // Asked by its own id (a variable typed by DatatypeRef) the whole record names no values, but
    // its items do.
    if (ownerId == m_id.GetValue() && (subindex.empty() || subindex == "0")) return false;
    const RecordItem* item = FindItem(subindex);
    return item != nullptr && item->GetSingleValues(ownerId, subindex, values, refDatatypeId, isRef);
}

bool RecordT::AppendRows(const uint8_t* bytes, uint8_t byteCount, std::vector<DatatypeValueRow>& rows) const {
    if (bytes == nullptr) return false;
    int32_t recordBits = 0;
    // Unlike RecordBits, an unreadable bitLength is an error here, because no item could be placed
    // without it.
    if (!ParseStrictDecimal(m_bitLength.GetValue(), recordBits)) return false;
    // The record fills whole octets with any padding at the most significant end, so 12 bits are
    // treated as 16.
    const int64_t wholeBits = (int64_t{recordBits} + 7) / 8 * 8;
    const int64_t sourceBits = int64_t{byteCount} * 8;
    size_t appended = 0;
    for (int i = 0; i <= kLastListedSubindex && appended < m_items.size(); ++i) {
        const RecordItem* item = FindItem(FormatNumberText(i));
        if (item == nullptr) continue;
        DatatypeValueRow row;
        item->GetNameTextId(row.nameTextId);
        row.subindexText = item->GetSubindex();
        IsduItemInfo size;
        std::string refDatatypeId;
        bool isRef = false;
        // A failure ends the walk, but rows already added for lower subindexes stay in the list. A
        // referenced item succeeds with zero lengths, so no bits are copied and its row carries
        // the datatype id.
        if (!item->GetSize(size, refDatatypeId, isRef)) return false;
        const int64_t itemBits = size.bitLength;
        // At least the 32 bytes of a process-data image, and room for a long string item.
        std::vector<uint8_t> work(std::max<size_t>(32, size.byteLength), 0);
        // A 3-bit item at offset 4 of a 16-bit record starts at 16 - 4 - 3 = 9 from the most
        // significant bit. With a byteLength of 1 it lands at 8 - 3 = 5, right-aligned as the
        // decoders receive it.
        const int64_t start = wholeBits - item->GetBitOffset() - itemBits;
        const int64_t destinationStart = int64_t{size.byteLength} * 8 - itemBits;
        // An item reaching beyond the start of the record is not copied, and its row is decoded
        // from zeros.
        if (start >= 0 && destinationStart >= 0) {
            CopyBitField(work.data(), work.size() * 8, static_cast<size_t>(destinationStart), bytes,
                         static_cast<size_t>(sourceBits), static_cast<size_t>(start), static_cast<size_t>(itemBits));
        }
        bool valueIsTextId = false;
        bool valueIsDatatypeRef = false;
        if (!item->DecodeToText(work.data(), size.byteLength, row.valueText, valueIsTextId, valueIsDatatypeRef)) {
            return false;
        }
        row.valueIsTextId = valueIsTextId;
        row.valueIsDatatypeRef = valueIsDatatypeRef;
        rows.push_back(std::move(row));
        ++appended;
    }
    return true;
}

bool RecordT::GetAccessRightRestriction(const std::string& subindex, std::string& text) const {
    const RecordItem* item = FindItem(subindex);
    return item != nullptr && item->GetAccessRightRestriction(text);
}

bool RecordT::GetItemNameTextId(const std::string& subindex, std::string& textId) const {
    const RecordItem* item = FindItem(subindex);
    if (item == nullptr) {
        // The record's own name serves as the fallback, and false tells the caller that it is not
        // an item's name.
        textId = m_name.GetTextId();
        return false;
    }
    return item->GetNameTextIdForSubindex(subindex, textId);
}

bool RecordT::GetValueType(const std::string& subindex, const DatatypeT*& valueType, std::string& refDatatypeId,
                           bool& isRef) const {
    // The whole record is answered by the base class; only a real subindex goes on to an item.
    if (subindex.empty() || subindex == "0") return DatatypeT::GetValueType(subindex, valueType, refDatatypeId, isRef);
    const RecordItem* item = FindItem(subindex);
    return item != nullptr && item->GetValueType(valueType, refDatatypeId, isRef);
}

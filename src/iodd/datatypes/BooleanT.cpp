/*
 * Handles a boolean as one bit carried in one octet, written as 0xFF for true and 0x00 for false.
 * Decoding yields the words "true" and "false", which DecodeToText also offers to NameOrValue, and
 * encoding accepts the spellings that MeansTrue recognises.
 */
#include "iodd/datatypes/BooleanT.h"

#include "iodd/xml/NumberText.h"

bool BooleanT::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    info.bitLength = 1;
    info.byteLength = 1;
    return true;
}

bool BooleanT::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string&, bool&) const {
    return SubindexSize(subindex, true, info);
}

void BooleanT::AddDefaultSingleValues(SingleValueMap& values) {
    values["00"] = SingleValueEntry{"false", 0, 0};
    values["0xFF"] = SingleValueEntry{"true", 0, 0};
}

bool BooleanT::DecodeToText(const std::string&, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                            bool& valueIsTextId, bool&) const {
    if (bytes == nullptr) return false;
    bool value = false;
    // One octet other than 0 is enough, so 00 01 reads as true; with no octets the value stays
    // false.
    for (uint8_t i = 0; i < byteCount; ++i) value = value || bytes[i] != 0;
    return NameOrValue(value ? "true" : "false", valueText, valueIsTextId);
}

bool BooleanT::DecodeToPlainText(const std::string&, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                 bool&) const {
    if (bytes == nullptr) return false;
    valueText = byteCount > 0 && bytes[0] != 0 ? "true" : "false";
    return true;
}

bool BooleanT::MeansTrue(const std::string& valueText) {
    // The choice list of a device value hands its SingleValue keys to the encoder, and devices
    // write boolean keys as numbers too ("1", "0xFF"): a number other than 0 means true as well.
    return valueText == "true" || ParseUnsignedText(valueText).magnitude != 0;
}

bool BooleanT::EncodeFromText(const std::string&, const std::string& valueText, std::span<uint8_t> buffer,
                              uint8_t& byteCount, std::string&, bool&) const {
    // A refused buffer leaves byteCount as the caller set it, so the count is only meaningful
    // after success.
    if (buffer.data() == nullptr || buffer.empty()) return false;
    // "1", "0xFF" and "true" all write 0xFF; the number typed is not itself sent.
    buffer[0] = MeansTrue(valueText) ? 0xFF : 0x00;
    byteCount = 1;
    return true;
}

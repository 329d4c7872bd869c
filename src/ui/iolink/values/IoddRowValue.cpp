/*
 * Carries a row's value between the bytes the hub holds and the text the row shows, leaving the
 * datatype work to the document. On the way to the screen, ShownForm takes the text that Decode
 * yields, scales it first and formats it second. On the way to the device, ReadTyped turns the
 * typed text into a raw text, which Encode turns into bytes. The object holds only a reference to
 * the document, which must outlive it, and no method keeps anything between calls.
 */
#include "ui/iolink/values/IoddRowValue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>
#include <utility>

#include "comm/serial/trace/DebugTrace.h"
#include "iodd/IoddDocument.h"
#include "ui/iolink/values/CLocaleNumber.h"
#include "ui/iolink/values/ShownValueFormat.h"
#include "ui/iolink/values/ShownValueReader.h"

namespace {

// The decimal value of a subindex text in 8 bits; 0 for an empty text.
uint8_t SubindexOf(const std::string& text) {
    // from_chars leaves value alone when the text does not start with a digit or the number
    // overflows, so 0 is the result there.
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<uint8_t>(value);
}

// Whether a value text takes its datatype's form. A named value's name stays as the file gives
// it, also where it starts with digits ("4mA - 20mA"); an integer scaled to a fraction keeps it,
// where the integer's form would cut 2.5 to 2. Keys the file writes in hexadecimal ("0x20") are
// whole integers and take the decimal form.
bool IsFormattedByType(const QString& text, const ShownType& type) {
    const std::string utf8 = text.toStdString();
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    // The unsigned read catches what lies above the signed range, such as 18446744073709551615.
    if (CLocaleNumber::ReadWholeSigned(utf8, integer) || CLocaleNumber::ReadWholeUnsigned(utf8, unsignedInteger))
        return true;
    long double number = 0;
    if (!CLocaleNumber::ReadWholeReal(utf8, number)) return false;
    // Scaling writes six places: "2.000000" is whole and may be cut to 2, while "2.500000" differs
    // from its truncation 2 and stays unless the type is a float.
    return type.code == IoddType::kFloat32T || number == std::trunc(number);
}

}  // namespace

IoddRowValue::IoddRowValue(const IoddDocument& document, std::string variableId, std::string subindex,
                           RowFormat format)
    : m_document(document),
      m_variableId(std::move(variableId)),
      m_subindex(std::move(subindex)),
      m_format(std::move(format)) {}

IsduItemInfo IoddRowValue::Size() const {
    IsduItemInfo info;
    if (!m_subindex.empty()) m_document.GetVariableSize(m_variableId, m_subindex, info);
    return info;
}

ShownType IoddRowValue::Type() const {
    const DatatypeT* valueType = nullptr;
    // An unknown type leaves ShownType's defaults, with which ShownValueFormat::ByType returns the
    // text unchanged.
    if (!m_document.GetVariableValueType(m_variableId, m_subindex, valueType) || valueType == nullptr)
        return ShownType();
    return ShownType::Of(*valueType);
}

bool IoddRowValue::Decode(const uint8_t* bytes, uint8_t length, QString& text) const {
    const IsduItemInfo size = Size();
    // Must live until the last decode below, since bytes points into it once an item has been cut
    // out.
    std::vector<uint8_t> item;
    if (size.isSubElement != 0 && bytes != nullptr) {
        if (!m_document.CutRecordItem(m_variableId, m_subindex, bytes, length, item)) return false;
        bytes = item.data();
        length = static_cast<uint8_t>(item.size());
    }
    std::string valueText;
    bool isTextId = false;
    if (!m_document.DecodeVariableToText(m_variableId, m_subindex, bytes, length, valueText, isTextId))
        return false;
    // Here valueText holds a text ID, not a value. Where the document has no text for it, the same
    // bytes are decoded again as a plain value.
    if (isTextId) {
        const std::string name = valueText.empty() ? std::string() : m_document.GetText(valueText);
        if (!name.empty()) {
            text = QString::fromStdString(name);
            return true;
        }
        if (!m_document.DecodeVariableToPlainText(m_variableId, m_subindex, bytes, length, valueText)) return false;
    }
    text = QString::fromStdString(valueText);
    return true;
}

QString IoddRowValue::ShownForm(const QString& decoded, bool byDisplayFormat) const {
    if (IsValueName(decoded)) return decoded;
    // Scaled hands the text back unchanged when there is nothing to scale by or a number is
    // unreadable, so its result needs no check. With gradient 0.1 and no offset, "25" becomes
    // "2.500000".
    QString scaled = decoded;
    ShownValueFormat::Scaled(decoded, QString::fromStdString(m_format.offset),
                             QString::fromStdString(m_format.gradient), scaled);
    QString formatted = scaled;
    const ShownType type = Type();
    // The display format takes precedence over the datatype's form. With byDisplayFormat set and
    // an empty format, the scaled text comes out as it is, without the datatype's form.
    if (!m_format.displayFormat.empty() || byDisplayFormat)
        ShownValueFormat::ByDisplayFormat(scaled, QString::fromStdString(m_format.displayFormat), formatted, type);
    else if (IsFormattedByType(scaled, type))
        ShownValueFormat::ByType(scaled, type.code, formatted);
    return formatted;
}

// A name such as "0x8DFF" reads as a number, yet it is no value to scale or format.
bool IoddRowValue::IsValueName(const QString& text) const {
    int32_t inputKind = 0;
    SingleValueMap values;
    if (text.isEmpty() || !m_document.GetVariableSingleValues(m_variableId, m_subindex, inputKind, values))
        return false;
    const std::string utf8 = text.toStdString();
    return std::any_of(values.begin(), values.end(), [&](const auto& value) {
        const SingleValueEntry& name = value.second;
        // An entry holds either the name itself or a text ID, which is looked up before comparing;
        // an empty ID matches nothing.
        return name.isTextId != 0 ? !name.text.empty() && m_document.GetText(name.text) == utf8 : name.text == utf8;
    });
}

QString IoddRowValue::ChoiceText(const std::string& value, const SingleValueEntry& name) const {
    // A name held directly is returned even when empty; only a text ID that yields no text falls
    // back to the value.
    if (name.isTextId == 0) return QString::fromStdString(name.text);
    const std::string text = name.text.empty() ? std::string() : m_document.GetText(name.text);
    return text.empty() ? ShownForm(QString::fromStdString(value), true) : QString::fromStdString(text);
}

bool IoddRowValue::ReadTyped(const std::string& typed, const std::string& replaced, std::string& raw) const {
    // The reader gets the same gradient, offset, display format and type that ShownForm uses, so a
    // change to the shown form needs its counterpart there.
    return ShownValueReader(m_format.gradient, m_format.offset, m_format.displayFormat, Type(), replaced)
        .ToRaw(typed, raw);
}

IoddRowValue::Encoding IoddRowValue::Encode(const std::string& raw, const uint8_t* held, uint8_t heldLength,
                                            std::vector<uint8_t>& bytes, IsduItemInfo& size) const {
    const DatatypeManager* datatype = nullptr;
    size = IsduItemInfo(0, SubindexOf(m_subindex), kIsduValueBytes, nullptr);
    if (!m_document.GetVariableDatatype(m_variableId, datatype) ||
        !m_document.GetVariableSize(m_variableId, m_subindex, size))
        return Encoding::kNotEncoded;
    // Tested before encoding, because the buffer below holds no more than kIsduValueBytes.
    if (size.byteLength > kIsduValueBytes) return Encoding::kTooLong;
    std::array<uint8_t, kIsduValueBytes> encoding{};
    uint8_t encoded = 0;
    if (!m_document.EncodeVariableValue(m_variableId, m_subindex, raw, std::span<uint8_t>(encoding), encoded))
        return Encoding::kNotEncoded;
    if (size.isSubElement == 0) {
        // A string without fixedLength is as long as the text.
        bytes.assign(encoding.begin(), encoding.begin() + encoded);
        size.byteLength = encoded;
        return Encoding::kDone;
    }
    // The item ends bitOffset bits before the record's end; its new bits are the last bits of
    // its encoding.
    bytes.assign(size.byteLength, 0);
    // The record's other items keep their values only through this copy. The smaller length bounds
    // it on both sides; bytes past a shorter held record stay zero.
    if (held != nullptr) std::copy_n(held, std::min(heldLength, size.byteLength), bytes.begin());
    else
        DebugTrace("\r\n");
    const size_t recordBits = size_t{size.byteLength} * 8;
    const size_t sourceBits = size_t{encoded} * 8;
    // The start positions below are unsigned differences and would wrap if the item did not fit
    // the record or its encoding.
    if (size.bitOffset + size.bitLength > recordBits || size.bitLength > sourceBits) return Encoding::kNotEncoded;
    // In a 4-byte record, an item of 4 bits at bitOffset 8 starts at bit 32 - 8 - 4 = 20 from the
    // front; from a 1-byte encoding it takes the bits from 8 - 4 = 4 on.
    DatatypeT::CopyBitField(bytes.data(), recordBits, recordBits - size.bitOffset - size.bitLength, encoding.data(),
                            sourceBits, sourceBits - size.bitLength, size.bitLength);
    return Encoding::kDone;
}

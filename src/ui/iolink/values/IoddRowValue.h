#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "iodd/datatypes/IsduItemInfo.h"
#include "iodd/datatypes/SingleValueEntry.h"
#include "ui/iolink/values/ShownType.h"

class IoddDocument;

// What a menu row gives its value besides the variable: the file's gradient, offset and
// display format (all empty for a plain value).
struct RowFormat {
    std::string gradient;
    std::string offset;
    std::string displayFormat;
};

// The value of one row of an IODD menu (a variable, an array element or a record item) between
// the device's bytes and the text the row shows, both ways, as the port's document describes it.
// The bytes are those the hub keeps for the row's request: for an item of a record that the
// device only sends whole, the whole record, out of which the item's own bits are cut (and into
// which a new value is put back).
class IoddRowValue {
public:
    // The largest value one ISDU request carries.
    static constexpr int kIsduValueBytes = 232;

    enum class Encoding { kDone, kNotEncoded, kTooLong };

    IoddRowValue(const IoddDocument& document, std::string variableId, std::string subindex,
                 RowFormat format = {});

    // The size record of the row's value: zeroed, then sized by the document unless the subindex
    // text is empty (subindex 0).
    IsduItemInfo Size() const;
    ShownType Type() const;

    // The value as the file names it: a named value's name (a value whose SingleValue has no
    // name shows the value), else the decoded value. False when the bytes do not decode.
    bool Decode(const uint8_t* bytes, uint8_t length, QString& text) const;
    // A decoded text scaled and formatted as the row shows it; byDisplayFormat formats by the
    // display format even where it is empty, as the value choice does.
    QString ShownForm(const QString& decoded, bool byDisplayFormat) const;
    // The text of one entry of the value choice: its name, or without one its value as shown.
    QString ChoiceText(const std::string& value, const SingleValueEntry& name) const;

    // A text typed in the row's shown form, read back into the raw text the datatype encodes;
    // replaced is the raw text of the value it replaces (empty for a value never read). False
    // when the text is no value in that form.
    bool ReadTyped(const std::string& typed, const std::string& replaced, std::string& raw) const;
    // The bytes that go to the device for a raw text, with their size record; an item of a record
    // sent whole goes as the held record (heldLength bytes) with the item's bits replaced.
    Encoding Encode(const std::string& raw, const uint8_t* held, uint8_t heldLength, std::vector<uint8_t>& bytes,
                    IsduItemInfo& size) const;

private:
    // Whether the text is the name the file gives one of the row's values.
    bool IsValueName(const QString& text) const;

    const IoddDocument& m_document;
    std::string m_variableId;
    std::string m_subindex;
    RowFormat m_format;
};

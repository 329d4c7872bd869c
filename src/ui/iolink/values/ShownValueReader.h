#pragma once

#include <string>

#include "ui/iolink/values/ShownType.h"

// Reads a value typed in the form the menu page shows it back into the raw value text the
// datatype encodes: a scaled value (gradient, offset) is turned back into the raw value, rounded
// to the nearest raw step for integers, and is read as a decimal number whatever the display
// format (it shows one); unscaled "Hex" and "Bin" display formats are read in their base,
// with or without their "0x" or "0b", a signed integer's digits as two's complement of its
// length and a leading "-" as a negative value; "Dec" and "Dec.n" as decimal numbers. Integers
// are read exactly over all 64 bits. A date typed alone keeps the time of day of the value it
// replaces. Other types' texts are taken as they stand.
class ShownValueReader {
public:
    // previousValue: the raw text of the value the typed one replaces (empty when there is none).
    ShownValueReader(std::string gradient, std::string offset, std::string displayFormat, ShownType valueType,
                     std::string previousValue);

    // False when the text is no number in the shown form (a number type only).
    bool ToRaw(const std::string& shown, std::string& raw) const;

private:
    bool IsNumberType() const;
    bool ReadScaled(std::string_view shown, long double& number, bool& scaled) const;
    bool ReadInteger(std::string_view shown, std::string& raw) const;
    bool ReadIntegerInBase(std::string_view shown, int base, std::string& raw) const;
    std::string WithTimeOfDay(const std::string& shown) const;

    std::string m_gradient;
    std::string m_offset;
    std::string m_displayFormat;
    ShownType m_valueType;
    std::string m_previousValue;
};

#pragma once

#include <string>

#include "iodd/datatypes/IoddTypeCode.h"

// Reads a value typed in the form the menu page shows it back into the raw value text the
// datatype encodes: a scaled value (gradient, offset) is turned back into the raw value, rounded
// to the nearest raw step for integers; "Hex" and "Bin" display formats are read in their base,
// with or without their "0x" or "0b"; "Dec" and "Dec.n" as decimal numbers. Other types' texts
// are taken as they stand.
class ShownValueReader {
public:
    ShownValueReader(std::string gradient, std::string offset, std::string displayFormat, IoddTypeCode valueType);

    // False when the text is no number in the shown form (a number type only).
    bool ToRaw(const std::string& shown, std::string& raw) const;

private:
    bool IsNumberType() const;
    bool IsIntegerType() const;
    bool ReadShownNumber(const std::string& shown, long double& number) const;

    std::string m_gradient;
    std::string m_offset;
    std::string m_displayFormat;
    IoddTypeCode m_valueType;
};

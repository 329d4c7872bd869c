#pragma once

#include <QString>

#include "iodd/datatypes/IoddTypeCode.h"
#include "ui/iolink/values/ShownType.h"

// How a decoded value text becomes the text a row shows: scaled by gradient and offset, then
// formatted by the value's type or by the file's display format. Number texts are C-locale.
namespace ShownValueFormat {

// value x gradient + offset, "%f"; an empty gradient counts 1, an empty offset 0. Computed in
// extended precision, so that every 64-bit integer and every decimal shown stays exact. Both
// empty, or a text that is not a number: the value unchanged and false.
bool Scaled(const QString& value, const QString& offset, const QString& gradient, QString& out);
// By the value's type: booleans "true"/"false", integers and floats as numbers; any other type
// leaves the value as it is.
void ByType(const QString& value, IoddTypeCode typeCode, QString& out);
// By an IODD displayFormat ("Bin", "Hex", "Hex<width>", "Dec", "Dec.<places>"); widths and
// places have at most two digits. A value that does not read as the format wants, or any other
// tail, gives the value unchanged and false. "Bin" shows every bit of the type's length, "Hex"
// every bit of the value; a signed integer of known length as two's complement of it.
bool ByDisplayFormat(const QString& value, const QString& displayFormat, QString& out, ShownType type = {});

}  // namespace ShownValueFormat

#pragma once

#include <QString>

// The text between the first open marker and the next close marker, which is looked for from one
// character after the open marker (so a value has at least one character). Answers the position
// just after the close marker, or 0 (value untouched) when either marker is missing.
int ExtractBetween(const QString& open, const QString& close, const QString& text, QString& value);

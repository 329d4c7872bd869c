#pragma once

#include <QString>

// True when every character of the text is an ASCII decimal digit; the empty text answers true.
bool IsDecimalDigits(const QString& text);

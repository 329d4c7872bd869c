#pragma once

#include <cstdint>

// Qt's own texts (the OK, Cancel, Yes and No of message boxes, the file dialog) in the language
// of a language identifier (0x0011 Japanese, 0x04 Chinese, else English), from Qt's installed
// translations.
class CQtTranslation {
public:
    static void Apply(uint32_t languageId);
};

#pragma once

#include <string>

#include "iodd/xml/CXMLRW.h"

// Where an IODD file keeps the texts of one language beside its primary ones: a "Language"
// element of its own text collection, else its external language file, named after the file with
// "-" and the language before ".xml" ("dev-IODD1.1-zh.xml" beside "dev-IODD1.1.xml").
class IoddTextLanguage {
public:
    // The "Language" element of the language (a primary subtag such as "zh") for the file loaded
    // into document from filePath: in the document's own tree, else in its language file, which
    // languageFile then holds. Null when the language is empty, is the file's primary one, or
    // neither place has it.
    static const XmlElement* Find(const CXMLRW& document, const std::string& filePath,
                                  const std::string& language, CXMLRW& languageFile);
    // The language file of an IODD file.
    static std::string LanguageFilePath(const std::string& filePath, const std::string& language);
    // Whether the element's "xml:lang" names the language, with or without a region ("zh-CN").
    static bool IsOfLanguage(const XmlElement& element, const std::string& language);

private:
    static const XmlElement* FindLanguageChild(const XmlElement* parent, const std::string& language);
};

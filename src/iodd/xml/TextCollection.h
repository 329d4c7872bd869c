#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "iodd/xml/XmlElement.h"

// The texts of one IODD file, by text id: its primary language, over which the texts of one other
// language may be laid (the user's language, where the file's maker wrote it). A device file's collection is
// linked to the collection of the standard definitions of its IODD version, so that the text ids
// those define resolve too. The linked collection must outlive this one.
class TextCollection {
public:
    TextCollection() = default;
    TextCollection(const TextCollection&) = delete;
    TextCollection& operator=(const TextCollection&) = delete;

    // Replaces the own texts with the "Text" children of a "PrimaryLanguage" element, then those
    // of a "Language" element when one is given: its texts take the place of the primary ones,
    // and an id it lacks keeps the primary text.
    bool ReadFromXml(const XmlElement& primaryLanguage, const XmlElement* chosenLanguage = nullptr);
    // The own text of the id, else the linked collection's own text (its link is not followed).
    bool GetText(std::string textId, std::string& text) const;
    bool SetLinked(const TextCollection* linked);

private:
    void Append(const XmlElement& language);

    // The texts' characters in one buffer, filled once per read, and each id's text viewing it.
    std::string m_chars;
    std::unordered_map<std::string_view, std::string_view> m_texts;
    const TextCollection* m_linked = nullptr;
};

/*
 * Keeps id-to-text pairs as views into one character buffer that the collection fills itself.
 * ReadFromXml measures both languages, reserves the space and then appends the primary texts
 * before the chosen ones, so a chosen text replaces the primary one of the same id. GetText falls
 * back to the linked collection.
 */
#include "iodd/xml/TextCollection.h"

#include "platform/DebugOutput.h"

namespace {

// The schema requires both attributes; a "Text" without an id names nothing and is skipped.
bool IsText(const XmlElement& child) { return child.name == "Text" && child.HasAttribute("id"); }

}  // namespace

bool TextCollection::ReadFromXml(const XmlElement& primaryLanguage, const XmlElement* chosenLanguage) {
    m_texts.clear();
    m_chars.clear();
    size_t size = 0;
    size_t count = 0;
    // This pass must count just what Append will store, or the reservation could fall short.
    for (const XmlElement* language : {&primaryLanguage, chosenLanguage}) {
        if (language == nullptr) continue;
        for (const XmlElement& child : language->children) {
            if (!IsText(child)) continue;
            size += child.GetAttribute("id").second.size() + child.GetAttribute("value").second.size();
            ++count;
        }
    }
    // Reserved whole, so that appending never moves what the views look at.
    m_chars.reserve(size);
    m_texts.reserve(count);
    Append(primaryLanguage);
    if (chosenLanguage != nullptr) Append(*chosenLanguage);
    return true;
}

void TextCollection::Append(const XmlElement& language) {
    for (const XmlElement& child : language.children) {
        if (!IsText(child)) continue;
        const std::string_view id = child.GetAttribute("id").second;
        const std::string_view value = child.GetAttribute("value").second;
        if (platform::IsDebugOutputOn()) {
            platform::WriteDebugOutput(std::string(id) + "\r\n" + std::string(value) + "\r\n");
        }
        const size_t at = m_chars.size();
        m_chars.append(id).append(value);
        const std::string_view kept(m_chars);
        // With at 10, id "T1" and value "Open", the key views 10 to 11 and the text 12 to 15. For
        // a repeated id the earlier key stays and only its text view changes.
        m_texts.insert_or_assign(kept.substr(at, id.size()), kept.substr(at + id.size(), value.size()));
    }
}

bool TextCollection::GetText(std::string textId, std::string& text) const {
    auto found = m_texts.find(textId);
    if (found == m_texts.end()) {
        if (m_linked == nullptr) return false;
        // Looks in the linked map directly, so a link of the linked collection is not followed.
        found = m_linked->m_texts.find(textId);
        if (found == m_linked->m_texts.end()) return false;
    }
    text = found->second;
    return true;
}

bool TextCollection::SetLinked(const TextCollection* linked) {
    // Only the pointer is kept: the linked collection must outlive its use here, and null removes
    // the link.
    m_linked = linked;
    return true;
}

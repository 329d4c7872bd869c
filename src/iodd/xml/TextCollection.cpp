#include "iodd/xml/TextCollection.h"

#include "platform/DebugOutput.h"

bool TextCollection::ReadFromXml(const XmlElement& primaryLanguage) {
    m_texts.clear();
    for (const XmlElement& child : primaryLanguage.children) {
        // The schema requires both attributes; a "Text" without an id names nothing and is skipped.
        if (child.name != "Text" || !child.HasAttribute("id")) continue;
        const std::string_view id = child.GetAttribute("id").second;
        const std::string_view value = child.GetAttribute("value").second;
        if (platform::IsDebugOutputOn()) {
            platform::WriteDebugOutput(std::string(id) + "\r\n" + std::string(value) + "\r\n");
        }
        m_texts.insert_or_assign(std::string(id), std::string(value));
    }
    return true;
}

bool TextCollection::GetText(std::string textId, std::string& text) const {
    auto found = m_texts.find(textId);
    if (found == m_texts.end()) {
        if (m_linked == nullptr) return false;
        found = m_linked->m_texts.find(textId);
        if (found == m_linked->m_texts.end()) return false;
    }
    text = found->second;
    return true;
}

bool TextCollection::SetLinked(const TextCollection* linked) {
    m_linked = linked;
    return true;
}

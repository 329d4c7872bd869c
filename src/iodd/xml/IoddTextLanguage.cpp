/*
 * Searches for one language's texts in the loaded document's own tree first, and then in a sibling
 * file whose path is built from the document's path. Find runs both steps and FindLanguageChild
 * looks at a parent and its direct children, with IsOfLanguage comparing "xml:lang". The element
 * returned belongs to one of the two CXMLRW objects passed in, so it is good only until that
 * object is loaded again or destroyed.
 */
#include "iodd/xml/IoddTextLanguage.h"

#include <filesystem>

#include "comm/serial/trace/DebugTrace.h"

const XmlElement* IoddTextLanguage::Find(const CXMLRW& document, const std::string& filePath,
                                         const std::string& language, CXMLRW& languageFile) {
    if (language.empty()) return nullptr;
    const XmlElement* primary = document.FindElement("PrimaryLanguage");
    if (primary != nullptr && IsOfLanguage(*primary, language)) return nullptr;
    if (const XmlElement* own = FindLanguageChild(document.FindElement("ExternalTextCollection"), language))
        return own;
    const std::string path = LanguageFilePath(filePath, language);
    std::error_code error;
    // An absent language file is an ordinary case and leaves no trace; the error code keeps the
    // check from throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return nullptr;
    if (!languageFile.LoadFile(path)) {
        DebugTrace("IoddTextLanguage::Find(%d) %s does not load\r\n", __LINE__, path.c_str());
        return nullptr;
    }
    const XmlElement* found = FindLanguageChild(&languageFile.GetRoot(), language);
    if (found == nullptr)
        DebugTrace("IoddTextLanguage::Find(%d) %s holds no texts of \"%s\"\r\n", __LINE__, path.c_str(),
                   language.c_str());
    return found;
}

std::string IoddTextLanguage::LanguageFilePath(const std::string& filePath, const std::string& language) {
    constexpr std::string_view kExtension = ".xml";
    // Case counts here: a path ending in ".XML" gives an empty result, which Find takes as no
    // language file.
    if (!filePath.ends_with(kExtension)) return std::string();
    return filePath.substr(0, filePath.size() - kExtension.size()) + "-" + language + std::string(kExtension);
}

bool IoddTextLanguage::IsOfLanguage(const XmlElement& element, const std::string& language) {
    const XmlAttributePair* lang = element.FindAttribute("xml:lang");
    if (lang == nullptr || language.empty()) return false;
    const std::string_view value = lang->second;
    // "zh" accepts "zh" and "zh-CN" but not "zho"; the size test keeps the index inside the value.
    return value == language || (value.starts_with(language) && value.size() > language.size() &&
                                 value[language.size()] == '-');
}

const XmlElement* IoddTextLanguage::FindLanguageChild(const XmlElement* parent, const std::string& language) {
    if (parent == nullptr) return nullptr;
    // The root of a language file may be the "Language" element's parent or the element itself.
    if (parent->name == "Language" && IsOfLanguage(*parent, language)) return parent;
    for (const XmlElement& child : parent->children)
        if (child.name == "Language" && IsOfLanguage(child, language)) return &child;
    return nullptr;
}

/*
 * Reads the id and name of a process data union and refuses every value operation. Both decoders
 * empty the value text before failing, so no earlier text is left to be shown.
 */
#include "iodd/processdata/ProcessDataUnionT.h"

bool ProcessDataUnionT::ReadFromXml(const XmlElement& element) {
    if (element.name != m_typeName) return false;
    m_id.ReadFromElement(element);
    for (const XmlElement& child : element.children) m_name.ReadFrom(child);
    return true;
}

// The arguments are left untouched, so a caller has only the result to go by.
bool ProcessDataUnionT::GetSize(IsduItemInfo&, std::string&, bool&) const { return false; }

bool ProcessDataUnionT::DecodeToText(const std::string&, const uint8_t*, uint8_t, std::string& valueText,
                                     bool& valueIsTextId, bool&) const {
    valueText.clear();
    valueIsTextId = false;
    return false;
}

bool ProcessDataUnionT::DecodeToPlainText(const std::string&, const uint8_t*, uint8_t, std::string& valueText,
                                          bool&) const {
    valueText.clear();
    return false;
}

// Adds nothing to values, and leaves refDatatypeId and isRef as they were.
bool ProcessDataUnionT::GetSingleValues(const std::string&, const std::string&, SingleValueMap&, std::string&,
                                        bool&) const {
    return false;
}

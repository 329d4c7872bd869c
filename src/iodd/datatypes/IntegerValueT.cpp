#include "iodd/datatypes/IntegerValueT.h"

#include <limits>

#include "iodd/xml/NumberText.h"

bool IntegerValueT::ParseValue(const std::string& text, int32_t& value) {
    const int64_t read = ParseSignedText(text).value;
    if (read < std::numeric_limits<int32_t>::min()) {
        value = std::numeric_limits<int32_t>::min();
        return false;
    }
    if (read > std::numeric_limits<int32_t>::max()) {
        value = std::numeric_limits<int32_t>::max();
        return false;
    }
    value = static_cast<int32_t>(read);
    return true;
}

bool IntegerValueT::Matches(const std::string& valueText) const {
    int32_t value = 0;
    return ParseValue(valueText, value) && value == m_parsed;
}

bool IntegerValueT::ReadValue(const XmlAttributePair& attribute) {
    if (!SingleValueT::ReadValue(attribute)) return false;
    return ParseValue(m_value.GetValue(), m_parsed);
}

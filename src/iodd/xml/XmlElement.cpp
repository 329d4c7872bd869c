#include "iodd/xml/XmlElement.h"

#include <algorithm>

namespace {

auto FindAttribute(const std::vector<XmlAttributePair>& attributes, const std::string& name) {
    return std::find_if(attributes.begin(), attributes.end(),
                        [&name](const XmlAttributePair& attribute) { return attribute.first == name; });
}

}  // namespace

bool XmlElement::HasAttribute(const std::string& attributeName) const {
    return FindAttribute(attributes, attributeName) != attributes.end();
}

const XmlAttributePair& XmlElement::GetAttribute(const std::string& attributeName) const {
    static const XmlAttributePair missing;
    const auto found = FindAttribute(attributes, attributeName);
    return found == attributes.end() ? missing : *found;
}

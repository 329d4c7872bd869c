/*
 * Builds datatype XML by joining strings and lets a DatatypeManager read it; values are not
 * escaped, so they must already be valid attribute text.
 */
#include "DatatypeFixture.h"

#include <cstdio>

#include "XmlFixture.h"

std::unique_ptr<DatatypeManager> MakeDatatype(const std::string& type, const std::string& attributes,
                                              const std::string& children) {
    auto manager = std::make_unique<DatatypeManager>();
    // The root declares the xsi prefix for its children as well, which is why SimpleElement can
    // use xsi:type without declaring it.
    manager->ReadFromXml(ParseXml("<Datatype xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"" +
                                  type + "\" " + attributes + ">" + children + "</Datatype>"));
    return manager;
}

std::string SimpleElement(const std::string& type, const std::string& attributes) {
    return "<SimpleDatatype xsi:type=\"" + type + "\" " + attributes + "/>";
}

std::string SingleValueElement(const std::string& value, const std::string& textId) {
    return "<SingleValue value=\"" + value + "\"><Name textId=\"" + textId + "\"/></SingleValue>";
}

std::string HexBytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (uint8_t byte : bytes) {
        // Separator, four characters and the terminator need six bytes.
        char hex[8];
        std::snprintf(hex, sizeof hex, "%s0x%02X", text.empty() ? "" : " ", byte);
        text += hex;
    }
    return text;
}

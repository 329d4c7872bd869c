/*
 * Gives a text its own heap copy of the characters.
 */
#include "iodd/xml/XmlString.h"

#include <cstring>
#include <utility>

void XmlString::Own(std::string_view text) {
    // make_unique zeroes the array, so the extra byte already is the terminator.
    m_own = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(m_own.get(), text.data(), text.size());
    std::string_view::operator=(std::string_view(m_own.get(), text.size()));
}

XmlString& XmlString::operator=(const XmlString& other) {
    if (this != &other) *this = XmlString(other);
    return *this;
}

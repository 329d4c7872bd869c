#include "iodd/xml/XmlString.h"

#include <cstring>
#include <utility>

XmlString::XmlString(std::string_view text, Holding holding) : std::string_view(text) {
    if (holding == kView || text.empty()) return;
    m_own = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(m_own.get(), text.data(), text.size());
    std::string_view::operator=(std::string_view(m_own.get(), text.size()));
}

XmlString::XmlString(XmlString&& other) noexcept : std::string_view(other), m_own(std::move(other.m_own)) {
    other.std::string_view::operator=(std::string_view());
}

XmlString& XmlString::operator=(const XmlString& other) {
    if (this != &other) *this = XmlString(other);
    return *this;
}

XmlString& XmlString::operator=(XmlString&& other) noexcept {
    if (this == &other) return *this;
    std::string_view::operator=(other);
    m_own = std::move(other.m_own);
    other.std::string_view::operator=(std::string_view());
    return *this;
}

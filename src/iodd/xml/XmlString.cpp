#include "iodd/xml/XmlString.h"

#include <utility>

XmlString::XmlString(std::string text) : m_own(std::make_shared<const std::string>(std::move(text))) {
    std::string_view::operator=(*m_own);
}

// Owned texts are shared, being never changed; a view is copied out.
XmlString::XmlString(const XmlString& other) : std::string_view(other), m_own(other.m_own) {
    if (m_own || empty()) return;
    m_own = std::make_shared<const std::string>(other);
    std::string_view::operator=(*m_own);
}

XmlString& XmlString::operator=(const XmlString& other) {
    if (this != &other) *this = XmlString(other);
    return *this;
}

XmlString XmlString::View(const char* text) { return XmlString(text, nullptr); }

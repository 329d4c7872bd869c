#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

// A text of the XML tree: read as a string_view. The reader's tree views the parsed document it
// keeps, so that loading a file copies no names or values; a copy, or a text made from a
// string, holds its own characters, so that an element copied out of the tree outlives the
// reader.
class XmlString : public std::string_view {
public:
    XmlString() = default;
    XmlString(const char* text) : XmlString(std::string_view(text), kOwn) {}
    XmlString(const std::string& text) : XmlString(std::string_view(text), kOwn) {}
    XmlString(const XmlString& other) : XmlString(other, kOwn) {}
    XmlString(XmlString&& other) noexcept : std::string_view(other), m_own(std::move(other.m_own)) {
        other.std::string_view::operator=(std::string_view());
    }
    XmlString& operator=(const XmlString& other);
    XmlString& operator=(XmlString&& other) noexcept {
        std::string_view::operator=(other);
        m_own = std::move(other.m_own);
        if (&other != this) other.std::string_view::operator=(std::string_view());
        return *this;
    }
    ~XmlString() = default;

    // A view of a terminated text that must outlive it and every move of it.
    static XmlString View(const char* text) { return XmlString(std::string_view(text), kView); }

    operator std::string() const { return std::string(data(), size()); }
    // Terminated, as every text it holds or views is.
    const char* c_str() const { return data() != nullptr ? data() : ""; }

private:
    enum Holding { kView, kOwn };
    XmlString(std::string_view text, Holding holding) : std::string_view(text) {
        if (holding == kOwn && !text.empty()) Own(text);
    }
    void Own(std::string_view text);

    std::unique_ptr<char[]> m_own;
};

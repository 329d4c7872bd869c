#pragma once

#include <memory>
#include <string>

#include "iodd/xml/XmlElement.h"
#include "iodd/xml/XmlParseError.h"

namespace pugi {
class xml_document;
class xml_node;
}

// Reads one XML file and keeps it as a tree of XmlElement whose texts view the parsed document,
// kept with it; the parser is not consulted after the load. Base of the IODD document.
class CXMLRW {
public:
    CXMLRW();
    CXMLRW(const CXMLRW&) = delete;
    CXMLRW& operator=(const CXMLRW&) = delete;
    ~CXMLRW();

    // Parses the file and replaces the tree. A failed load leaves the earlier tree as it was.
    // Files with a document type declaration are refused: IODD files have none, and a DTD is how
    // external entities and entity-expansion bombs get in.
    bool LoadFile(std::string filePath);
    // What the parser found in the file the last LoadFile refused; empty after a load, and after a
    // refusal for anything but a fault of the XML (a DTD, deep nesting, no file).
    const XmlParseError& LastParseError() const { return m_lastParseError; }

    // Root itself when it has the name; otherwise the first match, in pre-order, inside the last
    // top-level child whose subtree has one. Null when none has.
    const XmlElement* FindElement(const std::string& name) const;
    // The first element of the name in the subtree of element (element included), pre-order.
    static const XmlElement* FindElementIn(const std::string& name, const XmlElement* element);

    const XmlElement& GetRoot() const { return m_root; }

    // Parses and checks the file as LoadFile does, and gives back only the element FindElement
    // would then find, with its attributes and text and without children: for a caller that
    // wants one element and not the tree of the whole document. False where LoadFile would fail
    // or no element has the name.
    static bool ReadElement(const std::string& filePath, const std::string& name, XmlElement& element);

    // Nesting deeper than this is refused, so that neither the conversion nor the tree's own
    // copy and destruction can run out of stack.
    static constexpr int kMaxDepth = 256;

private:
    struct Blocks;
    static int ConvertNode(const pugi::xml_node& node, XmlElement& element, int depth, Blocks& blocks);

    // Declared before the tree, so that the tree viewing them goes first.
    std::unique_ptr<pugi::xml_document> m_document;
    std::unique_ptr<Blocks> m_blocks;
    XmlElement m_root;
    XmlParseError m_lastParseError;
};

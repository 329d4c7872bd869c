#include "iodd/xml/CXMLRW.h"

#include <pugixml.hpp>
#include <utility>

#include "comm/serial/trace/DebugTrace.h"

namespace {

// The file parsed, without a document type declaration, with a document element.
bool ParseDocument(const std::string& filePath, pugi::xml_document& document) {
    if (filePath.empty()) return false;
    // The default options plus DOCTYPE nodes, so that a DTD can be seen and refused. Comments,
    // processing instructions and white-space-only text are not delivered.
    const pugi::xml_parse_result parsed = document.load_file(filePath.c_str(), pugi::parse_default | pugi::parse_doctype);
    if (!parsed) return false;
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() == pugi::node_doctype) {
            DebugTrace("CXMLRW::LoadFile(%d) DOCTYPE refused: %s\r\n", __LINE__, filePath.c_str());
            return false;
        }
    }
    return static_cast<bool>(document.document_element());
}

void TraceTooDeep(int line) {
    DebugTrace("CXMLRW::ConvertNode(%d) nesting deeper than %d refused\r\n", line, CXMLRW::kMaxDepth);
}

// One walk over the element and its subtree: false when an element lies deeper than the tree
// may go (depth counted as the conversion counts); firstMatch takes the first element of the
// name in pre-order.
bool WalkWithin(const pugi::xml_node& node, int depth, const std::string& name, pugi::xml_node& firstMatch) {
    if (depth > CXMLRW::kMaxDepth) return false;
    if (!firstMatch && name == node.name()) firstMatch = node;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && !WalkWithin(child, depth + 1, name, firstMatch)) return false;
    }
    return true;
}

XmlString View(const char* text) { return XmlString::View(text); }

}  // namespace

CXMLRW::CXMLRW() = default;
CXMLRW::~CXMLRW() = default;

bool CXMLRW::LoadFile(std::string filePath) {
    auto document = std::make_unique<pugi::xml_document>();
    if (!ParseDocument(filePath, *document)) return false;
    const pugi::xml_node documentElement = document->document_element();

    XmlElement root;
    root.name = View(documentElement.name());
    if (ConvertNode(documentElement, root, 1) != 0) return false;
    m_root = std::move(root);
    m_document = std::move(document);
    return true;
}

int CXMLRW::ConvertNode(const pugi::xml_node& node, XmlElement& element, int depth) {
    if (!node) return 1;
    if (depth > kMaxDepth) {
        TraceTooDeep(__LINE__);
        return 1;
    }
    // Counted first, so that neither list grows, and moves what it holds, while it is filled.
    size_t attributeCount = 0;
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        ++attributeCount;
    }
    element.attributes.reserve(attributeCount);
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        element.attributes.emplace_back(View(attribute.name()), View(attribute.value()));
    }
    size_t childCount = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) ++childCount;
    }
    element.children.reserve(childCount);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
        case pugi::node_element: {
            XmlElement& childElement = element.children.emplace_back();
            childElement.name = View(child.name());
            if (ConvertNode(child, childElement, depth + 1) != 0) return 1;
            break;
        }
        case pugi::node_pcdata:
            element.text = View(child.value());
            break;
        default:
            break;
        }
    }
    return 0;
}

const XmlElement* CXMLRW::FindElementIn(const std::string& name, const XmlElement* element) {
    if (element == nullptr) return nullptr;
    if (element->name == name) return element;
    for (const XmlElement& child : element->children) {
        if (const XmlElement* found = FindElementIn(name, &child)) return found;
    }
    return nullptr;
}

const XmlElement* CXMLRW::FindElement(const std::string& name) const {
    if (m_root.name == name) return &m_root;
    const XmlElement* last = nullptr;
    for (const XmlElement& child : m_root.children) {
        if (const XmlElement* found = FindElementIn(name, &child)) last = found;
    }
    return last;
}

bool CXMLRW::ReadElement(const std::string& filePath, const std::string& name, XmlElement& element) {
    pugi::xml_document document;
    if (!ParseDocument(filePath, document)) return false;
    const pugi::xml_node root = document.document_element();
    // As FindElement: the root itself, else the first match inside the last top-level child
    // that has one.
    pugi::xml_node found = name == root.name() ? root : pugi::xml_node();
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        pugi::xml_node inChild;
        if (!WalkWithin(child, 2, name, inChild)) {
            TraceTooDeep(__LINE__);
            return false;
        }
        if (inChild && found != root) found = inChild;
    }
    if (!found) return false;
    element = XmlElement();
    element.name = found.name();
    for (const pugi::xml_attribute& attribute : found.attributes()) {
        element.attributes.emplace_back(attribute.name(), attribute.value());
    }
    for (const pugi::xml_node& child : found.children()) {
        if (child.type() == pugi::node_pcdata) element.text = child.value();
    }
    return true;
}

#include "iodd/xml/CXMLRW.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <pugixml.hpp>
#include <utility>
#include <vector>

#include "comm/serial/trace/DebugTrace.h"

namespace {

// The fault the parser found and its line, unless the file is empty or cut short: the parser
// names no document element in an empty file, and a file cut short ends inside the markup where
// the parser stopped, with no '>' after that place. The file is read again for the line: pugixml
// gives only the byte offset.
XmlParseError DescribeParseError(const std::string& filePath, const pugi::xml_parse_result& parsed) {
    // pugixml numbers its faults of the XML itself from the unrecognised tag to the mismatched
    // end tag; the others are of the file (not found, not read) or of the parser.
    if (parsed.status < pugi::status_unrecognized_tag || parsed.status > pugi::status_end_element_mismatch)
        return {};
    std::ifstream file(filePath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t stop = static_cast<size_t>(parsed.offset);
    if (stop >= bytes.size() || bytes.find('>', stop + 1) == std::string::npos) return {};
    const auto lineBreaks =
        std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(stop), '\n');
    return {parsed.description(), 1 + static_cast<int>(lineBreaks)};
}

// The file parsed, without a document type declaration, with a document element. parseError,
// when given, gets the fault of a file that does not parse.
bool ParseDocument(const std::string& filePath, pugi::xml_document& document, XmlParseError* parseError) {
    if (filePath.empty()) return false;
    // The default options plus DOCTYPE nodes, so that a DTD can be seen and refused. Comments,
    // processing instructions and white-space-only text are not delivered. An element's text
    // that comes first is kept in the element itself instead of a node of its own.
    const pugi::xml_parse_result parsed = document.load_file(
        filePath.c_str(), pugi::parse_default | pugi::parse_doctype | pugi::parse_embed_pcdata);
    if (!parsed) {
        DebugTrace("CXMLRW::LoadFile(%d) %s: %s at byte %td\r\n", __LINE__, filePath.c_str(),
                   parsed.description(), parsed.offset);
        if (parseError != nullptr) *parseError = DescribeParseError(filePath, parsed);
        return false;
    }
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

// Items handed out in runs that lie side by side, from chunks that are never moved.
template <typename T>
class ChunkPool {
public:
    T* Take(size_t count) {
        if (count == 0) return nullptr;
        if (m_capacity - m_used < count) {
            m_capacity = std::max(count, kChunkItems);
            m_chunks.push_back(std::make_unique<T[]>(m_capacity));
            m_used = 0;
        }
        T* run = m_chunks.back().get() + m_used;
        m_used += count;
        return run;
    }

private:
    static constexpr size_t kChunkItems = 512;
    std::vector<std::unique_ptr<T[]>> m_chunks;
    size_t m_used = 0;
    size_t m_capacity = 0;
};

}  // namespace

// The elements and attributes of one document: each element's children, and its attributes,
// side by side. The pending lists are the conversion's: an element's attributes, and the children
// of the elements it is within and its own, before their runs are taken.
struct CXMLRW::Blocks {
    ChunkPool<XmlElement> elements;
    ChunkPool<XmlAttributePair> attributes;
    std::vector<pugi::xml_node> pendingChildren;
    std::vector<pugi::xml_attribute> pendingAttributes;
};

CXMLRW::CXMLRW() = default;
CXMLRW::~CXMLRW() = default;

bool CXMLRW::LoadFile(std::string filePath) {
    m_lastParseError = {};
    auto document = std::make_unique<pugi::xml_document>();
    if (!ParseDocument(filePath, *document, &m_lastParseError)) return false;
    const pugi::xml_node documentElement = document->document_element();
    auto blocks = std::make_unique<Blocks>();

    XmlElement root;
    root.name = View(documentElement.name());
    if (ConvertNode(documentElement, root, 1, *blocks) != 0) return false;
    m_root = std::move(root);
    m_document = std::move(document);
    m_blocks = std::move(blocks);
    return true;
}

int CXMLRW::ConvertNode(const pugi::xml_node& node, XmlElement& element, int depth, Blocks& blocks) {
    if (!node) return 1;
    if (depth > kMaxDepth) {
        TraceTooDeep(__LINE__);
        return 1;
    }
    // One walk over the node's attributes and one over its children, each gathered first so that
    // its list takes one run, and the children's before any child takes runs for its own.
    blocks.pendingAttributes.clear();
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        blocks.pendingAttributes.push_back(attribute);
    }
    const size_t attributeCount = blocks.pendingAttributes.size();
    XmlAttributePair* attributes = blocks.attributes.Take(attributeCount);
    for (size_t at = 0; at < attributeCount; ++at) {
        const pugi::xml_attribute& attribute = blocks.pendingAttributes[at];
        attributes[at] = {View(attribute.name()), View(attribute.value())};
    }
    element.attributes = XmlList<XmlAttributePair>::View(attributes, attributeCount);

    const char* text = node.value();
    const size_t childrenFrom = blocks.pendingChildren.size();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_element) {
            blocks.pendingChildren.push_back(child);
        } else if (type == pugi::node_pcdata) {
            text = child.value();
        }
    }
    if (*text != '\0') element.text = View(text);
    const size_t childCount = blocks.pendingChildren.size() - childrenFrom;
    XmlElement* children = blocks.elements.Take(childCount);
    element.children = XmlList<XmlElement>::View(children, childCount);
    for (size_t at = 0; at < childCount; ++at) {
        // By index: the children's own children grow the stack beyond this node's run.
        const pugi::xml_node child = blocks.pendingChildren[childrenFrom + at];
        children[at].name = View(child.name());
        if (ConvertNode(child, children[at], depth + 1, blocks) != 0) return 1;
    }
    blocks.pendingChildren.resize(childrenFrom);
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
    // From the last child back: the first subtree with a match is the last one that has one.
    for (auto child = m_root.children.rbegin(); child != m_root.children.rend(); ++child) {
        if (const XmlElement* found = FindElementIn(name, &*child)) return found;
    }
    return nullptr;
}

bool CXMLRW::ReadElement(const std::string& filePath, const std::string& name, XmlElement& element) {
    pugi::xml_document document;
    if (!ParseDocument(filePath, document, nullptr)) return false;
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
    std::vector<XmlAttributePair> attributes;
    for (const pugi::xml_attribute& attribute : found.attributes()) {
        attributes.emplace_back(attribute.name(), attribute.value());
    }
    element.attributes = XmlList<XmlAttributePair>(std::move(attributes));
    element.text = found.value();
    for (const pugi::xml_node& child : found.children()) {
        if (child.type() == pugi::node_pcdata) element.text = child.value();
    }
    return true;
}

/*
 * Finds the variables of an IODD document whose datatype is not among the types listed here. The
 * constructor first gathers the document's own datatypes and primary-language texts, because
 * variables refer to both by id and may stand before them. CollectVariables then tests each
 * variable with IsKnown, which follows references and looks into arrays and records, and NameOf
 * turns a hit into a readable name. The gathered pointers lead into the caller's tree, so that
 * tree must outlive the object and stay unchanged.
 */
#include "iodd/store/UnknownDatatypeVariables.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "iodd/xml/XmlElement.h"

namespace {

constexpr std::string_view kSimpleTypes[] = {"BooleanT", "UIntegerT", "IntegerT",  "Float32T",
                                             "StringT",  "OctetStringT", "TimeT", "TimeSpanT"};
constexpr std::string_view kComplexTypes[] = {"ArrayT", "RecordT"};
// A reference goes no deeper: a collection that refers round in a circle is not followed for ever.
constexpr int kMaxDepth = 8;

// An absent attribute reads as empty text. The view points into the element and is valid only as
// long as the element is.
std::string_view AttributeOf(const XmlElement& element, std::string_view name) {
    const XmlAttributePair* attribute = element.FindAttribute(name);
    return attribute == nullptr ? std::string_view() : std::string_view(attribute->second);
}

// types is taken by reference so that an array keeps its size for std::begin and std::end.
bool IsOneOf(std::string_view type, const auto& types) {
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

bool IsTypeElement(const XmlElement& element) {
    return element.name == "Datatype" || element.name == "SimpleDatatype" || element.name == "DatatypeRef";
}

}  // namespace

std::vector<std::string> UnknownDatatypeVariables::NamesIn(const XmlElement& root) {
    std::vector<std::string> names;
    UnknownDatatypeVariables(root).CollectVariables(root, names);
    return names;
}

UnknownDatatypeVariables::UnknownDatatypeVariables(const XmlElement& root) {
    CollectDatatypes(root);
    CollectTexts(root);
}

// Takes a Datatype only directly below a DatatypeCollection, since an element of that name may
// also stand inside a variable, where it has nothing to be referred to by.
void UnknownDatatypeVariables::CollectDatatypes(const XmlElement& element) {
    for (const XmlElement& child : element.children) {
        if (element.name == "DatatypeCollection" && child.name == "Datatype") m_datatypes.push_back(&child);
        CollectDatatypes(child);
    }
}

// The texts of the primary language only: the language files and other languages name the same ids.
void UnknownDatatypeVariables::CollectTexts(const XmlElement& element) {
    for (const XmlElement& child : element.children) {
        if (element.name == "PrimaryLanguage" && child.name == "Text") m_texts.push_back(&child);
        if (child.name != "Language") CollectTexts(child);
    }
}

// Does not look for variables inside a variable. any_of gives one name per variable however many
// of its types are unknown, and a variable without a type element is not reported.
void UnknownDatatypeVariables::CollectVariables(const XmlElement& element, std::vector<std::string>& names) const {
    for (const XmlElement& child : element.children) {
        if (child.name != "Variable") {
            CollectVariables(child, names);
            continue;
        }
        const bool unknown = std::any_of(child.children.begin(), child.children.end(), [this](const XmlElement& type) {
            return IsTypeElement(type) && !IsKnown(type, 0);
        });
        if (unknown) names.push_back(NameOf(child));
    }
}

// Each step into a reference, an array element or a record item adds 1 to depth. If datatype A is
// an array whose elements refer to A, the reference is tested at depth 0, A at 1, the reference
// again at 2 and so on, until A at depth 9 counts as known and ends the round.
bool UnknownDatatypeVariables::IsKnown(const XmlElement& element, int depth) const {
    if (depth > kMaxDepth) return true;
    if (element.name == "DatatypeRef") {
        const std::string_view id = AttributeOf(element, "datatypeId");
        const auto referenced = std::find_if(m_datatypes.begin(), m_datatypes.end(), [id](const XmlElement* datatype) {
            return AttributeOf(*datatype, "id") == id;
        });
        // A datatype of the standard definitions is known; only the file's own can be strange.
        return referenced == m_datatypes.end() || IsKnown(**referenced, depth + 1);
    }
    const std::string_view type = AttributeOf(element, "xsi:type");
    if (IsOneOf(type, kSimpleTypes)) return true;
    // A SimpleDatatype may not be an array or record, so "RecordT" there counts as unknown. A
    // missing xsi:type is empty text, matches neither list and is unknown as well.
    if (element.name == "SimpleDatatype" || !IsOneOf(type, kComplexTypes)) return false;
    // An array's element type, a record's items.
    for (const XmlElement& child : element.children) {
        // An array holds its element type as a direct child, while a record wraps each type in a
        // RecordItem, hence the two levels. One unknown part makes the whole type unknown.
        if (IsTypeElement(child) && !IsKnown(child, depth + 1)) return false;
        if (child.name != "RecordItem") continue;
        for (const XmlElement& itemType : child.children)
            if (IsTypeElement(itemType) && !IsKnown(itemType, depth + 1)) return false;
    }
    return true;
}

// With textId "T1" and a text of id "T1" and value "Speed" the name is "Speed". Without a Name
// element or a matching text the variable's own id stands in, so the user can still find it.
std::string UnknownDatatypeVariables::NameOf(const XmlElement& variable) const {
    for (const XmlElement& child : variable.children) {
        if (child.name != "Name") continue;
        const std::string_view textId = AttributeOf(child, "textId");
        for (const XmlElement* text : m_texts)
            if (AttributeOf(*text, "id") == textId) return std::string(AttributeOf(*text, "value"));
    }
    return std::string(AttributeOf(variable, "id"));
}

#pragma once

#include <string>
#include <vector>

struct XmlElement;

// The variables of an IODD file whose datatype is none the program knows: an xsi:type that is not
// one of the IO-Link datatypes (a maker's own "Ulen", say), in the variable itself, in an array's
// element or a record's item, or in the datatype of the file's collection it refers to. The
// program can neither show nor write their values.
class UnknownDatatypeVariables {
public:
    // The variables' names in the file's primary language (their ids where they have none), in
    // file order.
    static std::vector<std::string> NamesIn(const XmlElement& root);

private:
    explicit UnknownDatatypeVariables(const XmlElement& root);
    void CollectDatatypes(const XmlElement& element);
    void CollectTexts(const XmlElement& element);
    void CollectVariables(const XmlElement& element, std::vector<std::string>& names) const;
    // A "Datatype", "SimpleDatatype" or "DatatypeRef" element, with what it holds.
    bool IsKnown(const XmlElement& element, int depth) const;
    std::string NameOf(const XmlElement& variable) const;

    std::vector<const XmlElement*> m_datatypes;
    std::vector<const XmlElement*> m_texts;
};

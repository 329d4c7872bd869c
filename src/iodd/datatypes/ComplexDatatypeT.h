#pragma once

#include "iodd/datatypes/DatatypeT.h"

// A datatype made of elements or items that may have subindexes of their own.
class ComplexDatatypeT : public DatatypeT {
public:
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const override;
    std::vector<std::string> GetSubindexList() const override;
    // An element has no restriction of its own: the text (the variable's rights) is left alone.
    bool GetAccessRightRestriction(const std::string& subindex, std::string& text) const override;
    bool GetItemNameTextId(const std::string& subindex, std::string& textId) const override;

    // Supported unless "subindexAccessSupported" is exactly "false".
    bool IsSubindexAccessSupported() const { return !m_subindexAccessSupported.Equals("false"); }

protected:
    XmlAttribute m_subindexAccessSupported{"subindexAccessSupported"};
};

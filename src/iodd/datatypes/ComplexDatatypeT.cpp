#include "iodd/datatypes/ComplexDatatypeT.h"

bool ComplexDatatypeT::GetSubindexSize(const std::string&, IsduItemInfo&, std::string&, bool&) const { return false; }

std::vector<std::string> ComplexDatatypeT::GetSubindexList() const { return {"0"}; }

bool ComplexDatatypeT::GetAccessRightRestriction(const std::string&, std::string& text) const {
    // Not text = "-": that draws a false -Wrestrict from g++ 12 at -O3 (GCC bug 105329).
    if (m_subindexAccessSupported.GetValue().empty()) text.assign(1, '-');
    return true;
}

bool ComplexDatatypeT::GetItemNameTextId(const std::string&, std::string& textId) const {
    textId.clear();
    return false;
}

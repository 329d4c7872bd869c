#include "iodd/datatypes/ComplexDatatypeT.h"

bool ComplexDatatypeT::GetSubindexSize(const std::string&, IsduItemInfo&, std::string&, bool&) const { return false; }

std::vector<std::string> ComplexDatatypeT::GetSubindexList() const { return {"0"}; }

bool ComplexDatatypeT::GetAccessRightRestriction(const std::string&, std::string& text) const {
    if (m_subindexAccessSupported.GetValue().empty()) text = "-";
    return true;
}

bool ComplexDatatypeT::GetItemNameTextId(const std::string&, std::string& textId) const {
    textId.clear();
    return false;
}

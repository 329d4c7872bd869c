#include "iodd/datatypes/ComplexDatatypeT.h"

bool ComplexDatatypeT::GetSubindexSize(const std::string&, IsduItemInfo&, std::string&, bool&) const { return false; }

std::vector<std::string> ComplexDatatypeT::GetSubindexList() const { return {"0"}; }

// Elements have the access rights of their variable: the text is left alone.
bool ComplexDatatypeT::GetAccessRightRestriction(const std::string&, std::string&) const { return true; }

bool ComplexDatatypeT::GetItemNameTextId(const std::string&, std::string& textId) const {
    textId.clear();
    return false;
}

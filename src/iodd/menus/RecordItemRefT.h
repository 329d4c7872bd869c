#pragma once

#include "iodd/menus/VariableRefT.h"

// A menu's "RecordItemRef": one record item (by subindex) of a record variable.
class RecordItemRefT : public VariableRefT {
public:
    static constexpr const char* kElementName = "RecordItemRef";

    void Clear() override;
    bool ReadFromXml(const XmlElement& element);
    bool GetSubindex(std::string& subindex) const { return Copy(m_subindex, subindex); }

protected:
    XmlAttribute m_subindex{"subindex"};
};

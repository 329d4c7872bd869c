#pragma once

#include "iodd/variables/Variable.h"

// A "StdDirectParameterRef" of a variable collection (IODD 1.0.1): the Direct Parameter page 2
// as the device describes it, a record of the device's own items, read and written over ISDU at
// index 1. The collection answers for its id as for a variable's.
class StdDirectParameterRef : public Variable {
public:
    static constexpr const char* kElementName = "StdDirectParameterRef";
    static constexpr const char* kDirectParameterPage2Index = "1";

    bool ReadFromXml(const XmlElement& element) override;
};

#pragma once

#include "iodd/variables/Variable.h"

// A "StdDirectParameterRef" of a variable collection: read like a variable, without an ISDU
// index. Kept, but no query of the collection answers for its id.
class StdDirectParameterRef : public Variable {
public:
    static constexpr const char* kElementName = "StdDirectParameterRef";

    bool ReadFromXml(const XmlElement& element) override;
};

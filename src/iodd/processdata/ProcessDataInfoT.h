#pragma once

#include "iodd/menus/VariableRefT.h"

// A "ProcessDataInfo": how a whole process-data part is shown.
class ProcessDataInfoT : public VariableRefT {
public:
    bool ReadFromXml(const XmlElement& element);
};

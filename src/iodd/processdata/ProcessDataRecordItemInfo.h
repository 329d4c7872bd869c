#pragma once

#include "iodd/menus/RecordItemRefT.h"

// A "ProcessDataRecordItemInfo": how one record item of a process-data part is shown.
class ProcessDataRecordItemInfo : public RecordItemRefT {
public:
    bool ReadFromXml(const XmlElement& element);
};

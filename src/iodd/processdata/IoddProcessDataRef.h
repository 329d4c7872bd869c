#pragma once

#include <memory>
#include <string>
#include <vector>

#include "iodd/processdata/ProcessDataInfoT.h"
#include "iodd/processdata/ProcessDataRecordItemInfo.h"

// A "ProcessDataRef" of the user interface: display information for one process-data part
// (named by the part's id) and for single record items of it.
class IoddProcessDataRef {
public:
    bool ReadFromXml(const XmlElement& element);
    void Clear();

    std::string GetProcessDataId() const { return m_processDataId.GetValue(); }
    const ProcessDataInfoT* GetInfo() const { return m_info.get(); }
    const std::vector<std::unique_ptr<ProcessDataRecordItemInfo>>& GetRecordItemInfos() const {
        return m_recordItemInfos;
    }

private:
    XmlAttribute m_processDataId{"processDataId"};
    std::vector<std::unique_ptr<ProcessDataRecordItemInfo>> m_recordItemInfos;
    std::unique_ptr<ProcessDataInfoT> m_info;
};

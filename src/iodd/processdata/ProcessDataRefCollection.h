#pragma once

#include <map>
#include <memory>
#include <string>

#include "iodd/processdata/IoddProcessDataRef.h"

// The "ProcessDataRefCollection" of a document: display information by process-data part id.
class ProcessDataRefCollection {
public:
    bool ReadFromXml(const XmlElement& element);
    void Clear() { m_refs.clear(); }
    // Gradient, offset, unit code and display format of the part (empty subindex) or of its record
    // item; an absent attribute gives the empty text. A part id nobody names empties all four.
    bool GetDisplayInfo(const std::string& partId, const std::string& subindex, std::string& gradient,
                        std::string& offset, std::string& unitCode, std::string& displayFormat) const;

    const std::map<std::string, std::unique_ptr<IoddProcessDataRef>>& GetRefs() const { return m_refs; }

private:
    std::map<std::string, std::unique_ptr<IoddProcessDataRef>> m_refs;
};

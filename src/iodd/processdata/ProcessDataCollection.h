#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "iodd/processdata/IoddProcessData.h"

// The "ProcessDataCollection" of a document: its ProcessData entries by id. direction true
// selects a entry's input part, false its output part. An unknown id answers false and touches
// no out-argument.
class ProcessDataCollection {
public:
    // Stops with false at a child that is no "ProcessData" or has no id; the entries before stay.
    bool ReadFromXml(const XmlElement& element);
    void Clear() { m_entries.clear(); }

    // Every entry's condition under its id; the references live until the next read.
    bool GetConditionTable(std::map<std::string, const IoddCondition*>& conditions) const;
    bool AppendRows(const std::string& id, bool input, const uint8_t* bytes, uint8_t byteCount,
                    std::vector<DatatypeValueRow>& rows) const;
    bool GetPartId(const std::string& id, bool input, std::string& partId) const;
    bool GetPartNameTextId(const std::string& id, bool input, std::string& textId) const;
    bool GetItemNameTextId(const std::string& id, const std::string& subindex, bool input, std::string& text,
                           bool& isRef) const;
    bool GetSubindexList(const std::string& id, bool input, std::vector<std::string>& subindexes,
                         std::string& datatypeId, bool& isRef) const;

    // The inline datatype of the part; null for an unknown id.
    const DatatypeManager* GetPartDatatype(const std::string& id, bool input) const;

    const std::map<std::string, std::unique_ptr<IoddProcessData>>& GetEntries() const { return m_entries; }

private:
    const IoddProcessData* Find(const std::string& id) const;

    std::map<std::string, std::unique_ptr<IoddProcessData>> m_entries;
};

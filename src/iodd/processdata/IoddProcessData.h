#pragma once

#include <string>
#include <vector>

#include "iodd/menus/IoddCondition.h"
#include "iodd/processdata/IoddProcessDataPart.h"

// One "ProcessData" entry: its condition and its input and output parts. direction true selects
// the input part.
class IoddProcessData {
public:
    bool ReadFromXml(const XmlElement& element);

    // The part's id (empty when absent); answers whether the part is present.
    bool GetPartId(bool input, std::string& id) const;
    bool GetItemNameTextId(const std::string& subindex, bool input, std::string& text, bool& isRef) const {
        return Part(input).GetItemNameTextId(subindex, text, isRef);
    }
    bool GetSubindexList(bool input, std::vector<std::string>& subindexes, std::string& datatypeId,
                         bool& isRef) const {
        return Part(input).GetSubindexList(subindexes, datatypeId, isRef);
    }
    bool GetId(std::string& id) const;
    const IoddCondition& GetCondition() const { return m_condition; }
    const IoddProcessDataPart& Part(bool input) const { return input ? m_input : m_output; }
    // False when the part is not present; otherwise its name's text id (empty without a name).
    bool GetPartNameTextId(bool input, std::string& textId) const;

private:
    XmlAttribute m_id{"id"};
    IoddCondition m_condition;
    IoddProcessDataPart m_output{"ProcessDataOut"};
    IoddProcessDataPart m_input{"ProcessDataIn"};
};

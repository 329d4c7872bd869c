#pragma once

#include <memory>
#include <string>
#include <vector>

#include "iodd/datatypes/DatatypeManager.h"
#include "iodd/datatypes/DatatypeRefHolder.h"
#include "iodd/xml/XmlAttribute.h"
#include "iodd/xml/XmlTextRef.h"

// The input ("ProcessDataIn") or output ("ProcessDataOut") part of a ProcessData entry. Only the
// first element of its name is read. A part whose datatype is a DatatypeRef answers with the
// datatype id, for the caller to resolve in the datatype collection.
class IoddProcessDataPart {
public:
    explicit IoddProcessDataPart(std::string elementName);
    IoddProcessDataPart(const IoddProcessDataPart&) = delete;
    IoddProcessDataPart& operator=(const IoddProcessDataPart&) = delete;

    bool ReadFromXml(const XmlElement& element);
    void Clear();

    // One row carrying the datatype id for a DatatypeRef; else the datatype's rows.
    bool AppendRows(const uint8_t* bytes, uint8_t byteCount, std::vector<DatatypeValueRow>& rows) const;
    bool GetItemNameTextId(const std::string& subindex, std::string& text, bool& isRef) const;
    bool GetSubindexList(std::vector<std::string>& subindexes, std::string& datatypeId, bool& isRef) const;
    bool GetId(std::string& id) const;
    bool GetNameTextId(std::string& textId) const;
    bool IsPresent() const { return m_present; }
    const XmlAttribute& GetBitLength() const { return m_bitLength; }
    // The inline datatype; empty for a DatatypeRef part.
    const DatatypeManager& GetDatatype() const { return *m_datatype; }

private:
    std::string m_expectedElementName;
    bool m_present = false;
    XmlAttribute m_id{"id"};
    XmlAttribute m_bitLength{"bitLength"};
    XmlTextRef m_name{"Name"};
    DatatypeRefHolder m_datatypeRef;
    std::unique_ptr<DatatypeManager> m_datatype;
};

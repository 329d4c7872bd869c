#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "iodd/datatypes/DatatypeManager.h"
#include "iodd/datatypes/DatatypeRefHolder.h"
#include "iodd/datatypes/IoddTypeCode.h"
#include "iodd/datatypes/IsduItemInfo.h"
#include "iodd/variables/RecordItemInfoMap.h"
#include "iodd/xml/XmlAttribute.h"
#include "iodd/xml/XmlTextRef.h"

// One "Variable" of a variable collection: its ISDU index, access rights and datatype, which is
// written inline or named by a DatatypeRef. The operations that take a variable id answer false,
// touching nothing, for another id; a DatatypeRef is handed back to the caller (isRef and the
// datatype id) to resolve in the datatype collection.
class Variable {
public:
    static constexpr const char* kElementName = "Variable";

    Variable();
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    virtual ~Variable();

    virtual bool ReadFromXml(const XmlElement& element);

    bool GetId(std::string& id) const;
    bool GetIndex(const std::string& variableId, std::string& index) const;
    // The type code of the inline datatype, or 12 with the datatype id of a DatatypeRef; false,
    // code untouched, when the variable has neither. refDatatypeId is emptied first.
    bool GetTypeCode(const std::string& variableId, IoddTypeCode& typeCode, std::string& refDatatypeId) const;
    // Never null; empty when the variable has no inline datatype.
    const DatatypeManager* GetDatatypeManager() const { return m_datatypeManager.get(); }
    bool DecodeToText(const std::string& variableId, const std::string& subindex, const uint8_t* bytes,
                      uint8_t byteCount, std::string& valueText, bool& valueIsTextId, bool& isRef) const;
    bool DecodeToPlainText(const std::string& variableId, const std::string& subindex, const uint8_t* bytes,
                           uint8_t byteCount, std::string& valueText, bool& isRef) const;
    bool EncodeFromText(const std::string& variableId, const std::string& subindex,
                        const std::string& valueText, std::span<uint8_t> buffer, uint8_t& byteCount,
                        std::string& refDatatypeId, bool& isRef) const;
    bool GetAccessRights(const std::string& variableId, const std::string& subindex, std::string& text) const;
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const;
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const;
    bool GetItemNameTextId(const std::string& variableId, const std::string& subindex,
                           std::string& textId) const;
    std::vector<std::string> GetSubindexList() const { return m_datatypeManager->GetSubindexList(); }

    const XmlAttribute& GetDefaultValue() const { return m_defaultValue; }
    const XmlAttribute& GetDynamic() const { return m_dynamic; }
    const RecordItemInfoMap& GetRecordItemInfos() const { return m_recordItemInfos; }
    std::string GetDescriptionTextId() const { return m_description.GetTextId(); }

protected:
    // Reads an element of the given name; its ISDU index is fixedIndex where the element cannot
    // carry one (a literal), else its "index".
    bool ReadElement(const XmlElement& element, const char* elementName, const char* fixedIndex);

private:
    bool IsId(const std::string& variableId) const { return m_id.Equals(variableId); }
    // A DatatypeRef without inline datatype: the flag set and the datatype id handed out.
    bool HandOutReference(std::string& refDatatypeId, bool& isRef) const;

    XmlAttribute m_id{"id"};
    XmlAttribute m_accessRights{"accessRights"};
    XmlAttribute m_defaultValue{"defaultValue"};
    XmlAttribute m_dynamic{"dynamic"};
    std::unique_ptr<DatatypeManager> m_datatypeManager;
    DatatypeRefHolder m_datatypeRef;
    RecordItemInfoMap m_recordItemInfos;
    XmlTextRef m_name{"Name"};
    XmlTextRef m_description{"Description"};
    XmlAttribute m_index{"index"};
};

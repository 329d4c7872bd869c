#pragma once

#include <memory>
#include <string>
#include <vector>

#include "iodd/menus/IoddMenuRef.h"
#include "iodd/menus/MenuVariableEntry.h"
#include "iodd/menus/RecordItemRefT.h"
#include "iodd/menus/VariableRefT.h"
#include "iodd/xml/XmlTextRef.h"

// One "Menu" of the menu collection, its references in document order.
class IoddMenu {
public:
    IoddMenu() = default;
    IoddMenu(const IoddMenu&) = delete;
    IoddMenu& operator=(const IoddMenu&) = delete;

    bool ReadFromXml(const XmlElement& element);
    void Clear();
    void GetId(std::string& id) const { id = m_id.GetValue(); }
    std::string GetNameTextId() const { return m_name.GetTextId(); }
    // Every reference in document order, menu references unresolved.
    std::vector<MenuVariableEntry> GetEntries() const;

    const std::vector<std::unique_ptr<VariableRefT>>& GetVariableRefs() const { return m_variableRefs; }
    const std::vector<std::unique_ptr<RecordItemRefT>>& GetRecordItemRefs() const { return m_recordItemRefs; }
    const std::vector<std::unique_ptr<IoddMenuRef>>& GetMenuRefs() const { return m_menuRefs; }

private:
    enum class RefKind { kVariable, kRecordItem, kMenu };
    // Which list each reference went to, in document order.
    std::vector<RefKind> m_order;
    XmlAttribute m_id{"id"};
    XmlTextRef m_name{"Name"};
    std::vector<std::unique_ptr<VariableRefT>> m_variableRefs;
    std::vector<std::unique_ptr<RecordItemRefT>> m_recordItemRefs;
    std::vector<std::unique_ptr<IoddMenuRef>> m_menuRefs;
};

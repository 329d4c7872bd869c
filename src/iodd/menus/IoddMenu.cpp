#include "iodd/menus/IoddMenu.h"

namespace {

// Made only for an element of its name: most children are of another kind.
template <typename Reference>
void AppendIfRead(std::vector<std::unique_ptr<Reference>>& references, const XmlElement& child) {
    if (child.name != Reference::kElementName) return;
    auto reference = std::make_unique<Reference>();
    if (reference->ReadFromXml(child)) references.push_back(std::move(reference));
}

// The display attributes and button that variable and record-item references share.
void CopyDisplay(const VariableRefT& reference, MenuVariableEntry& entry) {
    entry.hasButton = reference.GetButton(entry.buttonValue, entry.buttonTextId);
    reference.GetGradient(entry.gradient);
    reference.GetOffset(entry.offset);
    reference.GetDisplayFormat(entry.displayFormat);
    reference.GetUnitCode(entry.unitCode);
}

}  // namespace

bool IoddMenu::ReadFromXml(const XmlElement& element) {
    Clear();
    if (element.name != "Menu") return false;
    m_id.ReadFromElement(element);
    for (const XmlElement& child : element.children) {
        AppendIfRead(m_menuRefs, child);
        AppendIfRead(m_variableRefs, child);
        AppendIfRead(m_recordItemRefs, child);
        m_name.ReadFrom(child);
    }
    return true;
}

void IoddMenu::Clear() {
    m_id.Reset();
    m_name.Reset();
    m_variableRefs.clear();
    m_recordItemRefs.clear();
    m_menuRefs.clear();
}

std::vector<MenuVariableEntry> IoddMenu::GetEntries() const {
    std::vector<MenuVariableEntry> entries;
    for (const auto& reference : m_variableRefs) {
        MenuVariableEntry entry;
        std::string variableId;
        reference->GetVariableId(variableId);
        entry.SetVariableRef(variableId);
        reference->GetAccessRightRestriction(entry.accessRightRestriction);
        CopyDisplay(*reference, entry);
        entries.push_back(entry);
    }
    for (const auto& reference : m_recordItemRefs) {
        MenuVariableEntry entry;
        std::string variableId;
        std::string subindex;
        reference->GetVariableId(variableId);
        reference->GetSubindex(subindex);
        entry.SetRecordItemRef(variableId, subindex);
        CopyDisplay(*reference, entry);
        entries.push_back(entry);
    }
    for (const auto& reference : m_menuRefs) {
        MenuVariableEntry entry;
        std::string menuId;
        reference->GetMenuId(menuId);
        entry.SetMenuRef(menuId, reference->GetCondition());
        entries.push_back(entry);
    }
    return entries;
}

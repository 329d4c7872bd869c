/*
 * Reads one menu element into three typed reference lists and later flattens them into a single
 * list of entries. A separate sequence of kinds records which list each accepted child went to,
 * since the lists alone lose the order across kinds. GetEntries replays that sequence, so the
 * sequence and the lists must grow and be cleared together.
 */
#include "iodd/menus/IoddMenu.h"

namespace {

// Made only for an element of its name: most children are of another kind.
template <typename Reference>
bool AppendIfRead(std::vector<std::unique_ptr<Reference>>& references, const XmlElement& child) {
    if (child.name != Reference::kElementName) return false;
    auto reference = std::make_unique<Reference>();
    // A reference that refuses its element is dropped, and the rest of the menu is still read.
    if (!reference->ReadFromXml(child)) return false;
    references.push_back(std::move(reference));
    return true;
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
    // The menu is already cleared here, so a wrong element leaves it empty and not with its former
    // content.
    if (element.name != "Menu") return false;
    m_id.ReadFromElement(element);
    for (const XmlElement& child : element.children) {
        // The kind is recorded only after a successful append; an extra one would make GetEntries
        // index past the end of its list.
        if (AppendIfRead(m_menuRefs, child)) m_order.push_back(RefKind::kMenu);
        if (AppendIfRead(m_variableRefs, child)) m_order.push_back(RefKind::kVariable);
        if (AppendIfRead(m_recordItemRefs, child)) m_order.push_back(RefKind::kRecordItem);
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
    m_order.clear();
}

std::vector<MenuVariableEntry> IoddMenu::GetEntries() const {
    std::vector<MenuVariableEntry> entries;
    // One read position per list. For the order variable, menu, variable the loop takes
    // m_variableRefs[0], m_menuRefs[0] and m_variableRefs[1].
    size_t variable = 0;
    size_t recordItem = 0;
    size_t menu = 0;
    for (const RefKind kind : m_order) {
        MenuVariableEntry entry;
        std::string id;
        if (kind == RefKind::kVariable) {
            const VariableRefT& reference = *m_variableRefs[variable++];
            reference.GetVariableId(id);
            entry.SetVariableRef(id);
            // Copied for variable references only; entries for record items keep the default
            // restriction.
            reference.GetAccessRightRestriction(entry.accessRightRestriction);
            CopyDisplay(reference, entry);
        } else if (kind == RefKind::kRecordItem) {
            const RecordItemRefT& reference = *m_recordItemRefs[recordItem++];
            std::string subindex;
            reference.GetVariableId(id);
            reference.GetSubindex(subindex);
            entry.SetRecordItemRef(id, subindex);
            CopyDisplay(reference, entry);
        } else {
            const IoddMenuRef& reference = *m_menuRefs[menu++];
            reference.GetMenuId(id);
            entry.SetMenuRef(id, reference.GetCondition());
        }
        entries.push_back(entry);
    }
    return entries;
}

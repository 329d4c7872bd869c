/*
 * Loads menus into a map by id and flattens one of them, depth first, into rows. GetEntries starts
 * with an empty path and a zero count, and AppendEntries shares both through its recursion: path
 * holds the menus now open, spent the work of the whole run. Rows of a referenced menu pass
 * through ApplyMenuRefCondition before they join those of the referring menu.
 */
#include "iodd/menus/IoddMenuTable.h"

#include <algorithm>

#include "comm/serial/trace/DebugTrace.h"

bool IoddMenuTable::ReadFromXml(const XmlElement& element) {
    Clear();
    if (element.name != "MenuCollection") return false;
    for (const XmlElement& child : element.children) {
        auto menu = std::make_unique<IoddMenu>();
        if (!menu->ReadFromXml(child)) continue;
        std::string id;
        menu->GetId(id);
        m_menus[id] = std::move(menu);
    }
    return true;
}

std::vector<MenuVariableEntry> IoddMenuTable::GetEntries(const std::string& menuId) const {
    std::vector<MenuVariableEntry> entries;
    std::vector<std::string> path;
    size_t spent = 0;
    AppendEntries(menuId, path, spent, entries);
    return entries;
}

void IoddMenuTable::AppendEntries(const std::string& menuId, std::vector<std::string>& path, size_t& spent,
                                  std::vector<MenuVariableEntry>& entries) const {
    const auto menu = m_menus.find(menuId);
    if (menu == m_menus.end()) return;
    // A file whose menus refer to themselves would otherwise expand without end.
    if (std::find(path.begin(), path.end(), menuId) != path.end() || path.size() >= kMaxMenuDepth) {
        DebugTrace(
            "IoddMenuTable::GetEntries(%d) menu %s refers back to itself or nests too deep; left out\r\n",
            __LINE__, menuId.c_str());
        return;
    }
    // Only menus still open are on the path, so one referenced twice side by side is expanded
    // twice and not taken for a cycle.
    path.push_back(menuId);
    for (const MenuVariableEntry& entry : menu->second->GetEntries()) {
        if (spent >= kMaxMenuRows) {
            DebugTrace("IoddMenuTable::GetEntries(%d) more than %zu rows; menu %s cut short\r\n", __LINE__,
                       kMaxMenuRows, menuId.c_str());
            // Leaves only the loop, so that pop_back still runs; the enclosing menus share the
            // count and stop at their next entry.
            break;
        }
        // Two references to a menu of three variables spend 2 + 6 = 8 but give 6 rows.
        ++spent;
        if (entry.kind != MenuVariableEntry::kMenuRef) {
            entries.push_back(entry);
            continue;
        }
        std::vector<MenuVariableEntry> subEntries;
        AppendEntries(entry.id, path, spent, subEntries);
        for (MenuVariableEntry& subEntry : ApplyMenuRefCondition(entry, std::move(subEntries))) {
            entries.push_back(std::move(subEntry));
        }
    }
    path.pop_back();
}

std::vector<MenuVariableEntry> IoddMenuTable::ApplyMenuRefCondition(const MenuVariableEntry& menuRef,
                                                                    std::vector<MenuVariableEntry> entries) {
    if (menuRef.condition == nullptr || !menuRef.condition->IsPresent()) return entries;
    for (MenuVariableEntry& entry : entries) {
        if (entry.condition == nullptr || !entry.condition->IsPresent()) entry.condition = menuRef.condition;
        // Inner references are applied first, so inserting in front keeps the outermost first:
        // under c1 and then c2 a row gets {c2}, then {c1, c2}, while its condition stays c2.
        entry.conditions.insert(entry.conditions.begin(), menuRef.condition);
    }
    return entries;
}

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "iodd/menus/IoddMenu.h"

// The menus of a document by id, flattened on request into rows of variables and record items.
class IoddMenuTable {
public:
    // Replaces the menus with the "Menu" children of a "MenuCollection"; a later menu of one id
    // takes the place of the earlier.
    bool ReadFromXml(const XmlElement& element);
    void Clear() { m_menus.clear(); }
    // The menu's rows with every menu reference replaced by the rows of that menu. A reference to
    // a menu already being expanded, or nested deeper than kMaxMenuDepth, is left out, and so is
    // everything after kMaxMenuRows.
    std::vector<MenuVariableEntry> GetEntries(const std::string& menuId) const;
    // The rows with the reference's condition handed down to those without one of their own, and
    // put before the conditions each row already has.
    static std::vector<MenuVariableEntry> ApplyMenuRefCondition(const MenuVariableEntry& menuRef,
                                                                std::vector<MenuVariableEntry> entries);

    const std::map<std::string, std::unique_ptr<IoddMenu>>& GetMenus() const { return m_menus; }

    static constexpr size_t kMaxMenuDepth = 64;
    // Menus that name one menu twice at each level double their rows per level without any
    // cycle. Each followed menu reference counts as a row, so references to empty menus end too.
    static constexpr size_t kMaxMenuRows = 4096;

private:
    // spent: rows and followed references of the whole flattening so far.
    void AppendEntries(const std::string& menuId, std::vector<std::string>& path, size_t& spent,
                       std::vector<MenuVariableEntry>& entries) const;

    std::map<std::string, std::unique_ptr<IoddMenu>> m_menus;
};

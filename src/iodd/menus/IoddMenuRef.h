/*
 * Stores a menu id and its condition by value, so the pointer from GetCondition is never null,
 * present condition or not, and lives only as long as this object.
 */
#pragma once

#include <string>

#include "iodd/menus/IoddCondition.h"
#include "iodd/xml/XmlAttribute.h"

// A menu's "MenuRef": a sub-menu, shown under its condition.
class IoddMenuRef {
public:
    static constexpr const char* kElementName = "MenuRef";

    bool ReadFromXml(const XmlElement& element);
    void Clear();
    void GetMenuId(std::string& menuId) const { menuId = m_menuId.GetValue(); }
    const IoddCondition* GetCondition() const { return &m_condition; }

private:
    XmlAttribute m_menuId{"menuId"};
    IoddCondition m_condition;
};

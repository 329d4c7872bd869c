#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "iodd/menus/IoddCondition.h"

// One row of a flattened IODD menu.
struct MenuVariableEntry {
    static constexpr int32_t kVariableRef = 0;
    static constexpr int32_t kRecordItemRef = 1;
    static constexpr int32_t kMenuRef = 2;
    static constexpr int32_t kNone = 3;

    // The variable id, or the menu id of a menu reference.
    std::string id;
    // Empty: the whole variable.
    std::string subindex;
    // Inside the document's menus; valid until the document is loaded again or destroyed.
    const IoddCondition* condition = nullptr;
    // The present Conditions of every menu reference on the way to the row, outermost first: the
    // row applies only while all of them hold. Same lifetime as condition.
    std::vector<const IoddCondition*> conditions;
    int32_t kind = kNone;
    std::string accessRightRestriction;
    bool hasButton = false;
    std::string buttonValue;
    std::string buttonTextId;
    std::string gradient;
    std::string offset;
    std::string displayFormat;
    std::string unitCode;
    // False for the direct-parameter page, which is not read or written over ISDU.
    bool isduAccess = true;

    void SetVariableRef(const std::string& variableId) {
        id = variableId;
        kind = kVariableRef;
    }
    void SetRecordItemRef(const std::string& variableId, const std::string& itemSubindex) {
        id = variableId;
        subindex = itemSubindex;
        kind = kRecordItemRef;
    }
    void SetMenuRef(const std::string& menuId, const IoddCondition* menuCondition) {
        id = menuId;
        condition = menuCondition;
        kind = kMenuRef;
    }
};

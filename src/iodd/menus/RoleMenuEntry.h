#pragma once

#include <cstdint>
#include <string>

// A role menu of a document: kind 0 identification, 1 parameter, 2 observation, 3 diagnosis. The
// device window uses the record for its tabs with kinds of its own.
struct RoleMenuEntry {
    int32_t kind = 0;
    std::string menuId;
};

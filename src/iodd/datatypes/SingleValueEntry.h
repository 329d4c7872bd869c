#pragma once

#include <cstdint>
#include <map>
#include <string>

// The name of one value in a SingleValue map.
struct SingleValueEntry {
    // A text id to look up in the text collection, or a literal text.
    std::string text;
    uint8_t isTextId = 0;
    // Position in which the entry was added, for display order.
    uint32_t order = 0;
};

// Value text exactly as the file writes it ("1" and "01" differ) -> its name.
using SingleValueMap = std::map<std::string, SingleValueEntry>;

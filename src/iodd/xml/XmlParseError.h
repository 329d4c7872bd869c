#pragma once

#include <string>

// What the XML parser found wrong in a file, and on which line. Empty for a file that is empty or
// ends before its document does: the parser stops at the end of such a file and its words say no
// more than that.
struct XmlParseError {
    // The parser's own words, in English.
    std::string description;
    // 1-based.
    int line = 0;
};

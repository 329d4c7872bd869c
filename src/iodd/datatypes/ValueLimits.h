#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// What a typed value may be: numbers within one of the ranges or equal to one of the values, a
// boolean, a text of at most maxBytes octets, exactly maxBytes octets written in hexadecimal, or a
// date and time. Bounds and values are raw texts as the datatype
// encodes them.
struct ValueLimits {
    enum class Kind { kNumber, kBoolean, kText, kOctets, kTime, kNotTyped };

    Kind kind = Kind::kNotTyped;
    // lower, upper
    std::vector<std::pair<std::string, std::string>> ranges;
    std::vector<std::string> values;
    size_t maxBytes = 0;
    bool asciiOnly = false;
};

#pragma once

#include <cstdint>
#include <string>

// A value read from an IODD file and what kind of text it is.
struct TextCell {
    static constexpr int32_t kTextId = 0;
    static constexpr int32_t kFileName = 1;
    static constexpr int32_t kValue = 2;
    static constexpr int32_t kPictureName = 3;
    static constexpr int32_t kNotRead = 4;

    std::string text;
    int32_t format = kNotRead;
};

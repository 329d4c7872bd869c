#pragma once

#include <cstddef>

// The bytes of res/strings.json, compiled in by the build (EmbedStringTable.cmake):
// an array of {"id", "en", "ja", "zh"} entries. A zero byte follows the last byte.
extern const unsigned char g_stringTableJson[];
extern const std::size_t g_stringTableJsonSize;

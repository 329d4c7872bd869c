#pragma once

#include <cstdint>

// Hexadecimal text to bytes, two digits a byte. Answers the number of bytes, or 0 when the text
// is missing, has an odd length, does not fit the capacity or holds a pair that is not two
// hexadecimal digits (the bytes before that pair stay written).
int32_t HexTextToBytes(const char* text, uint8_t* out, uint32_t capacity);

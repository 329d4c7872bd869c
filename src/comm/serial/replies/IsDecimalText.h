#pragma once

#include <string_view>

// True as soon as the text holds one decimal digit; the other characters are not examined,
// so "1A" and "-5" pass and only a text without any digit (the empty one too) fails.
bool IsDecimalText(std::string_view text);

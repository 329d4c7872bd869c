#pragma once

#include <string_view>

// True when every character is 0-9, A-F or a-f; the empty text is true.
bool IsHexText(std::string_view text);

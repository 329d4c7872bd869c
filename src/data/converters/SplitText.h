#pragma once

#include <string_view>
#include <vector>

// Splits text at every separator into pieces that view the text. A leading separator gives an
// empty first piece and a trailing one adds no piece; an empty field between two separators
// fails the split (false, empty list). A missing text is false; an empty text gives no piece.
bool SplitText(const char* text, char separator, std::vector<std::string_view>& pieces);

/*
 * Walks the text from separator to separator and collects views, which stay valid only as long as
 * the caller's text.
 */
#include "data/converters/SplitText.h"

bool SplitText(const char* text, char separator, std::vector<std::string_view>& pieces) {
    if (text == nullptr) return false;
    pieces.clear();
    const std::string_view whole(text);
    size_t pieceStart = 0;
    size_t found = whole.find(separator);
    while (found != std::string_view::npos) {
        pieces.push_back(whole.substr(pieceStart, found - pieceStart));
        pieceStart = found + 1;
        found = whole.find(separator, pieceStart);
        // "1,,2" ends here, while ",1" passes and gives "" and "1".
        if (found == pieceStart) {
            pieces.clear();
            return false;
        }
    }
    if (pieceStart < whole.size()) pieces.push_back(whole.substr(pieceStart));
    return true;
}

#pragma once

#include <string>
#include <string_view>

namespace ksvsim {

// Cuts command lines out of the bytes read from the port: a line runs from "CMD:" up to the
// next CR LF; bytes before "CMD:" are dropped.
class LineFramer {
public:
    // Held bytes beyond this without a complete line are dropped, so a stream without CR LF
    // cannot grow the buffer without end.
    static constexpr size_t kMaxHeld = 8192;

    void Feed(std::string_view bytes);

    // The next complete line without its CR LF; false when none is complete yet.
    bool Next(std::string& line);

private:
    std::string m_held;
};

}  // namespace ksvsim

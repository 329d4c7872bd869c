#include "sim/LineFramer.h"

namespace ksvsim {

void LineFramer::Feed(std::string_view bytes) {
    m_held.append(bytes);
    if (m_held.size() > kMaxHeld && m_held.find("\r\n") == std::string::npos) m_held.clear();
}

bool LineFramer::Next(std::string& line) {
    while (true) {
        const size_t start = m_held.find("CMD:");
        if (start == std::string::npos) {
            // Keep a tail that may be the beginning of a "CMD:" still arriving.
            if (m_held.size() > 3) m_held.erase(0, m_held.size() - 3);
            return false;
        }
        m_held.erase(0, start);
        const size_t end = m_held.find("\r\n");
        if (end == std::string::npos) return false;
        const size_t nextStart = m_held.find("CMD:", 4);
        if (nextStart != std::string::npos && nextStart < end) {
            // A line that was cut off before its CR LF: a new line begins inside it.
            m_held.erase(0, nextStart);
            continue;
        }
        line = m_held.substr(0, end);
        m_held.erase(0, end + 2);
        return true;
    }
}

}  // namespace ksvsim

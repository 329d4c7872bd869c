#include "data/UnansweredWrites.h"

#include <algorithm>

void UnansweredWrites::Asked(uint16_t code, uint32_t unit) {
    if (const auto named = RefusedWrite::FromWrite(code, unit)) m_writes.emplace_back(code, named->unit);
}

void UnansweredWrites::Answered(uint16_t code, uint32_t unit) {
    const auto named = RefusedWrite::FromWrite(code, unit);
    if (!named) return;
    const auto write = std::find(m_writes.begin(), m_writes.end(), Write{code, named->unit});
    if (write != m_writes.end()) m_writes.erase(write);
}

std::vector<RefusedWrite> UnansweredWrites::Take() {
    std::vector<RefusedWrite> unanswered;
    for (const auto& [code, unit] : m_writes) {
        const auto named = RefusedWrite::FromWrite(code, unit);
        if (named && std::find(unanswered.begin(), unanswered.end(), *named) == unanswered.end())
            unanswered.push_back(*named);
    }
    Clear();
    return unanswered;
}

void UnansweredWrites::Clear() { m_writes.clear(); }

#include "data/UnansweredWrites.h"

#include <algorithm>

namespace {

// A write's code with its write digit cleared is the code of the read of the same thing.
constexpr uint16_t kWriteDigit = 0x0100;

bool IsReadBack(uint16_t code) {
    return code == 0x3010 || code == 0x5021 || code == 0x5022;
}

}  // namespace

void UnansweredWrites::Asked(uint16_t code, uint32_t unit) {
    const Target target{static_cast<uint16_t>(code & ~kWriteDigit), unit};
    if (RefusedWrite::FromWrite(code, unit)) {
        m_writes.push_back({target, m_reads[target].asked});
    } else if (IsReadBack(code)) {
        ++m_reads[target].asked;
    }
}

void UnansweredWrites::ReadAnswered(uint16_t code, uint32_t unit) {
    const Target target{code, unit};
    const auto reads = m_reads.find(target);
    // A reply to no read asked on this link.
    if (reads == m_reads.end() || reads->second.answered >= reads->second.asked) return;
    const uint64_t answered = ++reads->second.answered;
    std::erase_if(m_writes,
                  [&](const Write& write) { return write.target == target && write.readsBefore < answered; });
}

void UnansweredWrites::Refused(uint16_t code, uint32_t unit) {
    const Target target{static_cast<uint16_t>(code & ~kWriteDigit), unit};
    const auto write = std::find_if(m_writes.begin(), m_writes.end(),
                                    [&](const Write& asked) { return asked.target == target; });
    if (write != m_writes.end()) m_writes.erase(write);
}

std::vector<RefusedWrite> UnansweredWrites::Take() {
    std::vector<RefusedWrite> unanswered;
    for (const Write& write : m_writes) {
        const auto [readCode, unit] = write.target;
        const auto named = RefusedWrite::FromWrite(static_cast<uint16_t>(readCode | kWriteDigit), unit);
        if (named && std::find(unanswered.begin(), unanswered.end(), *named) == unanswered.end())
            unanswered.push_back(*named);
    }
    Clear();
    return unanswered;
}

void UnansweredWrites::Clear() {
    m_writes.clear();
    m_reads.clear();
}

/*
 * Holds the open writes in the order they were asked. Replies remove them by request id or by code
 * and unit, and whatever remains is handed out without repeats through Take or TakeRequests.
 */
#include "data/UnansweredWrites.h"

#include <algorithm>
#include <utility>

namespace {

constexpr uint16_t kSendMailCode = 0xE210;

}  // namespace

void UnansweredWrites::Asked(uint16_t code, const RefusedWrite& write, uint32_t request) {
    // A mail's reply names no request but by the link's match: answered by code, one mail would
    // take another unit mail's answer.
    if (code == kSendMailCode && request == 0) return;
    m_writes.push_back({code, write, request});
}

void UnansweredWrites::Answered(uint16_t code, uint32_t unit) {
    const auto named = RefusedWrite::FromWrite(code, unit);
    if (!named) return;
    const auto write = std::find_if(m_writes.begin(), m_writes.end(), [&](const Write& open) {
        // Finds the first match, which is the oldest: of two open writes with the same code and
        // unit, one reply removes one.
        return open.code == code && open.named.unit == named->unit;
    });
    if (write != m_writes.end()) m_writes.erase(write);
}

void UnansweredWrites::AnsweredRequest(uint32_t request) {
    // Id 0 marks a write without a request; unguarded, a 0 would remove all of those together.
    std::erase_if(m_writes, [request](const Write& open) { return request != 0 && open.request == request; });
}

std::vector<RefusedWrite> UnansweredWrites::Take() { return Named(std::exchange(m_writes, {})); }

std::vector<RefusedWrite> UnansweredWrites::TakeRequests(const std::vector<uint32_t>& requests) {
    std::vector<Write> taken;
    std::erase_if(m_writes, [&](const Write& open) {
        if (std::find(requests.begin(), requests.end(), open.request) == requests.end() || open.request == 0)
            return false;
        taken.push_back(open);
        return true;
    });
    return Named(taken);
}

// The first occurrence keeps its place: A, B, A gives A, B.
std::vector<RefusedWrite> UnansweredWrites::Named(const std::vector<Write>& writes) {
    std::vector<RefusedWrite> named;
    for (const Write& write : writes) {
        if (std::find(named.begin(), named.end(), write.named) == named.end()) named.push_back(write.named);
    }
    return named;
}

void UnansweredWrites::Clear() { m_writes.clear(); }

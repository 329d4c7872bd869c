/*
 * Filters repeated refusals through two lists: m_toTell is emptied by Take, while m_refused
 * remembers what was refused until WriteSent forgets that target.
 */
#include "data/WriteRefusals.h"

#include <algorithm>

#include "comm/serial/trace/LogManager.h"

namespace {

// The same kind of write to the same unit, whatever the station said of it.
bool SameTarget(const RefusedWrite& a, const RefusedWrite& b) { return a.what == b.what && a.unit == b.unit; }

bool SharesRequest(const ServedRequests& a, const ServedRequests& b) {
    return std::any_of(a.begin(), a.end(), [&](uint32_t request) { return b.Contains(request); });
}

}  // namespace

void WriteRefusals::WriteSent(const RefusedWrite& write) {
    std::erase_if(m_refused, [&](const Told& told) { return SameTarget(told.write, write); });
}

void WriteRefusals::Refused(const RefusedWrite& refused, const ServedRequests& requests) {
    const bool again = std::any_of(m_refused.begin(), m_refused.end(), [&](const Told& told) {
        // Where both sides name requests, only a shared id makes a repeat, so two writes to one
        // unit are told separately; otherwise kind and unit decide.
        if (!requests.Empty() && !told.requests.Empty()) return SharesRequest(told.requests, requests);
        return SameTarget(told.write, refused);
    });
    if (again) {
        LogManager::GetInstance().WriteLog(WARN, "同じ書き込みを再び拒否された");
        return;
    }
    m_refused.push_back({refused, requests});
    m_toTell.push_back(refused);
}

std::vector<RefusedWrite> WriteRefusals::Take() {
    std::vector<RefusedWrite> taken;
    // m_refused is left alone, so a repeat arriving after the telling is still recognised.
    taken.swap(m_toTell);
    return taken;
}

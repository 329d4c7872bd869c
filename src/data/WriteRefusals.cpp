#include "data/WriteRefusals.h"

#include <algorithm>

#include "comm/serial/trace/LogManager.h"

namespace {

// The same write whatever the station said of it: a write is known by what it wrote and where.
bool SameWrite(const RefusedWrite& a, const RefusedWrite& b) { return a.what == b.what && a.unit == b.unit; }

bool Holds(const std::vector<RefusedWrite>& writes, const RefusedWrite& write) {
    return std::any_of(writes.begin(), writes.end(), [&](const RefusedWrite& held) { return SameWrite(held, write); });
}

}  // namespace

void WriteRefusals::WriteSent(const RefusedWrite& write) {
    std::erase_if(m_refused, [&](const RefusedWrite& refused) { return SameWrite(refused, write); });
}

void WriteRefusals::Refused(const RefusedWrite& refused) {
    if (Holds(m_refused, refused)) {
        LogManager::GetInstance().WriteLog(WARN, "同じ書き込みを再び拒否された");
        return;
    }
    m_refused.push_back(refused);
    m_toTell.push_back(refused);
}

std::vector<RefusedWrite> WriteRefusals::Take() {
    std::vector<RefusedWrite> taken;
    taken.swap(m_toTell);
    return taken;
}

#include "data/WriteRefusals.h"

#include <algorithm>

#include "comm/serial/trace/LogManager.h"

namespace {

bool Holds(const std::vector<RefusedWrite>& writes, const RefusedWrite& write) {
    return std::find(writes.begin(), writes.end(), write) != writes.end();
}

}  // namespace

void WriteRefusals::WriteSent(const RefusedWrite& write) { std::erase(m_refused, write); }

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

#include "comm/serial/MemValSet.h"

#include <cstring>

#include "comm/serial/DebugTrace.h"

void MemValSet::Clear() {
    std::memset(szMember, 0, sizeof(szMember));
    std::memset(szValue, 0, sizeof(szValue));
}

bool MemValSet::SetMemVal(std::string_view member, std::string_view value) {
    if (member.size() > kMaxMemberLength || value.size() > kMaxValueLength) {
        DebugTrace("MemValSet::SetMemVal too long: member %zu, value %zu\r\n", member.size(), value.size());
        return false;
    }
    Clear();
    std::memcpy(szMember, member.data(), member.size());
    std::memcpy(szValue, value.data(), value.size());
    return true;
}

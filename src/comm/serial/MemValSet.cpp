#include "comm/serial/MemValSet.h"

#include <algorithm>
#include <cstring>

#include "comm/serial/trace/DebugTrace.h"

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
    // copy, unlike memcpy, is defined for the null data of an empty view.
    std::copy(member.begin(), member.end(), szMember);
    std::copy(value.begin(), value.end(), szValue);
    return true;
}

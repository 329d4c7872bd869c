#include "comm/serial/MemValSet.h"

#include <algorithm>
#include <cstring>

#include "comm/serial/trace/DebugTrace.h"

void MemValSet::Clear() {
    std::memset(szMember, 0, strnlen(szMember, kMemberSize));
    std::memset(szValue, 0, strnlen(szValue, kValueSize));
}

void MemValSet::SetFrom(const MemValSet& other) {
    SetMemVal({other.szMember, strnlen(other.szMember, kMaxMemberLength)},
              {other.szValue, strnlen(other.szValue, kMaxValueLength)});
}

bool MemValSet::SetMemVal(std::string_view member, std::string_view value) {
    if (member.size() > kMaxMemberLength || value.size() > kMaxValueLength) {
        DebugTrace("MemValSet::SetMemVal too long: member %zu, value %zu\r\n", member.size(), value.size());
        return false;
    }
    // Every byte past a text's end is zero, so only the old text's bytes beyond the new one need
    // clearing, not the whole field.
    const size_t oldValueEnd = std::max(strnlen(szValue, kValueSize), value.size());
    // copy, unlike memcpy, is defined for the null data of an empty view.
    std::copy(member.begin(), member.end(), szMember);
    std::memset(szMember + member.size(), 0, kMemberSize - member.size());
    std::copy(value.begin(), value.end(), szValue);
    std::memset(szValue + value.size(), 0, std::min(oldValueEnd + 1, kValueSize) - value.size());
    return true;
}

/*
 * Copies a member name into its fixed buffer, adding the terminator a string view may lack.
 */
#include "comm/serial/replies/SetTypeInfo.h"

#include <cstring>

bool SetTypeInfo::SetMember(std::string_view member) {
    if (member.size() >= kMemberSize) return false;
    std::memcpy(szMember, member.data(), member.size());
    szMember[member.size()] = '\0';
    return true;
}

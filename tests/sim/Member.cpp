/*
 * Looks members up by scanning the list in line order with case-sensitive name comparison; nothing
 * is added or removed, so a replacement keeps the line's length and order.
 */
#include "sim/Member.h"

namespace ksvsim {

std::optional<std::string> FindValue(const MemberList& members, const std::string& name) {
    for (const Member& member : members) {
        if (member.name == name) return member.value;
    }
    return std::nullopt;
}

bool ReplaceValue(MemberList& members, const std::string& name, const std::string& value) {
    bool found = false;
    for (Member& member : members) {
        if (member.name == name) {
            member.value = value;
            found = true;
        }
    }
    return found;
}

}  // namespace ksvsim

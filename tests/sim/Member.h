#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ksvsim {

// One MEMBER:VALUE pair of a line, in line order.
struct Member {
    std::string name;
    std::string value;
    bool operator==(const Member&) const = default;
};

using MemberList = std::vector<Member>;

// The value of the first member of that name, if any.
std::optional<std::string> FindValue(const MemberList& members, const std::string& name);

// Replaces the value of every member of that name; false when there is none.
bool ReplaceValue(MemberList& members, const std::string& name, const std::string& value);

}  // namespace ksvsim

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/Member.h"

namespace ksvsim {

// The ISDU indexes a fault is kept to: it then spoils only the replies to ISDU mails that ask
// for one of them. An empty scope does not narrow the fault.
struct IsduScope {
    std::vector<std::uint16_t> indexes;

    bool IsEmpty() const { return indexes.empty(); }
    // Whether a reply to a request that asked for this index (nullopt: no ISDU mail) is in scope.
    bool Covers(std::optional<std::uint16_t> asked) const;
    // The index an ISDU mail ("IS" sent with E210) asks for; nullopt for any other request.
    static std::optional<std::uint16_t> AskedIn(const MemberList& request);
};

}  // namespace ksvsim

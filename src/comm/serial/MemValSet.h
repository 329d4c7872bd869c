#pragma once

#include <cstddef>
#include <string_view>

// One MEMBER:VALUE pair of a line command or reply. Both fields are zero-terminated and
// keep their fixed sizes; a text that does not fit is refused, never cut.
struct MemValSet {
    static constexpr size_t kMemberSize = 16;
    static constexpr size_t kValueSize = 2049;
    static constexpr size_t kMaxMemberLength = kMemberSize - 1;
    static constexpr size_t kMaxValueLength = kValueSize - 1;

    // Every byte past a text's end is zero, from the start and after every change.
    char szMember[kMemberSize]{};
    char szValue[kValueSize]{};

    // Clears the bytes of the texts; the rest is zero already.
    void Clear();
    // Replaces both texts. A name over 15 or a value over 2048 characters is refused (false)
    // and leaves the record as it was.
    bool SetMemVal(std::string_view member, std::string_view value);
    // Takes both texts of another record, writing only the bytes either text covers.
    void SetFrom(const MemValSet& other);
};

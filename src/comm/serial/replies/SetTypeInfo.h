#pragma once

#include <cstdint>
#include <string_view>

// How an expected member's value text is tested (serial reply checks).
enum SetValueKind : int32_t {
    kKindNotSet = -1,        // never passes
    kKindExactNumber = 0,    // whole hexadecimal number equal to the parameter
    kKindHexFixed = 1,       // hexadecimal text of exactly parameter characters
    kKindHexAny = 2,         // hexadecimal text of any length, empty included
    kKindDateTime = 3,       // date-time text of parameter characters
    kKindDigitFixed = 4,     // parameter characters, at least one of them a decimal digit
    kKindDigitAny = 5,       // any text holding a decimal digit
    kKindResultOrNext = 6,   // "OK", "NG" or "NEXT"
    kKindResult = 7,         // "OK" or "NG"
    kKindHexList = 8,        // items of parameter hexadecimal characters, each followed by ';'
    kKindHexListOrEmpty = 9, // such a list, or the empty text
};

// Which combination pattern an expected member belongs to. 1 to 4 are plain alternatives.
enum SETCMBIPTN_ENUM : int32_t {
    eREQUIRED = 0,
    eSOME = 5,        // sets every part of a multi-part reply carries
    eSOME_FIRST = 6,  // sets of the first part of a multi-part reply
    eSOME_AFTER = 7,  // sets of the parts after the first
    eEND = 8,         // patterns run from 1 up to, not including, this
};

// One expected member of a reply.
struct SetTypeInfo {
    static constexpr size_t kMemberSize = 16;

    char szMember[kMemberSize] = {};
    int32_t nKind = kKindNotSet;
    int32_t nParam = 0;
    SETCMBIPTN_ENUM ePattern = eREQUIRED;

    // Replaces the name. A name over 15 characters is refused (false) and leaves the old one.
    bool SetMember(std::string_view member);
};

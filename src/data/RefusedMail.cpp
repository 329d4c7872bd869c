/*
 * Reads from a refusal's member table which mail was refused. The kind comes from MAIL and the
 * ISDU parameter from RefusedIsduRequest, independently, so either may be none; number stays 0
 * here.
 */
#include "data/RefusedMail.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "comm/serial/replies/CCmdCheck.h"
#include "data/UnitMail.h"

namespace {

// The two letters a mail's kind is written in, from their four hexadecimal digits.
std::optional<UnitMailKind> KindOfHexLetters(std::string_view hex) {
    if (hex.size() != 4) return std::nullopt;
    std::string letters;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const std::string digits(hex.substr(i, 2));
        char* end = nullptr;
        const unsigned long letter = std::strtoul(digits.c_str(), &end, 16);
        // Parsing must consume both digits of the pair; "4953" passes as 0x49 and 0x53, the
        // letters "IS".
        if (end != digits.c_str() + digits.size()) return std::nullopt;
        letters += static_cast<char>(letter);
    }
    return UnitMail::KindOf(letters);
}

}  // namespace

RefusedMail RefusedMail::FromReply(const MemValSet* sets, int count) {
    RefusedMail mail;
    // If MAIL occurs more than once, the last one decides.
    for (int i = 0; sets != nullptr && i < count && i < CCmdCheck::kMaxSets; ++i)
        if (std::string_view(sets[i].szMember) == "MAIL") mail.kind = KindOfHexLetters(sets[i].szValue);
    mail.isdu = RefusedIsduRequest::FromReply(sets, count);
    return mail;
}

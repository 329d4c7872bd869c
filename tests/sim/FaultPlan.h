#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/IsduScope.h"

namespace ksvsim {

enum class FaultKind {
    Silence,          // the reply is not sent
    Late,             // the reply is held back for delayMs, or until released
    BadChecksum,      // every reply line carries a wrong SUM
    Torn,             // each reply line goes out in `pieces` writes
    TwoLines,         // the reply goes out in one write together with the next reply
    Garbage,          // `garbage` bytes go out before the first reply line
    ResNg,            // every RES member of the reply says NG
    PartsOutOfOrder,  // the second part of a multi-part reply goes out first
    CloseMidReply,    // half of the first reply line goes out, then the port is closed
};

// One fault on request: which replies it spoils and how.
struct FaultRule {
    FaultKind kind = FaultKind::Silence;
    std::optional<std::uint16_t> code;  // only replies to this command code; any when empty
    int count = 1;                      // how many replies it spoils; negative: all of them
    int delayMs = 500;                  // Late
    int pieces = 3;                     // Torn
    std::string garbage = "\x01#?\r\n~";  // Garbage
    IsduScope isdu = {};                // only replies to ISDU mails for these indexes, when any

    static FaultRule Make(FaultKind kind, std::optional<std::uint16_t> code = std::nullopt, int count = 1);

    // "kind[:code[:count]]", for example "late:2000:1" or "torn"; kinds are the lower-case names
    // silence, late, badsum, torn, twolines, garbage, resng, outoforder, close.
    static std::optional<FaultRule> Parse(const std::string& text, std::string& error);
    static std::optional<FaultKind> KindFromName(const std::string& name);

    bool AppliesTo(std::uint16_t replyCode, std::optional<std::uint16_t> isduIndex) const {
        return (!code || *code == replyCode) && isdu.Covers(isduIndex);
    }
};

// The faults waiting to be applied. Thread-safe: a test adds rules while the station runs.
class FaultPlan {
public:
    void Add(const FaultRule& rule);
    // Adds the rules of a description file's "faults" list (objects with "kind" and, optional,
    // "code", "count", "delayMs", "pieces", "garbage"); nothing is added when one is wrong.
    bool AddFromDescription(const std::string& json, std::string& error);
    void Clear();
    // Drops the rules for which `matches` holds; the others stay.
    void RemoveIf(const std::function<bool(const FaultRule&)>& matches);
    // The rules that apply to one reply of this code (to an ISDU mail for isduIndex, if given);
    // each use counts against its rule.
    std::vector<FaultRule> Take(std::uint16_t code, std::optional<std::uint16_t> isduIndex = std::nullopt);
    // Whether the next such reply will be turned into a refusal (ResNg); uses nothing up.
    bool Refuses(std::uint16_t code, std::optional<std::uint16_t> isduIndex = std::nullopt) const;
    bool IsEmpty() const;

private:
    mutable std::mutex m_mutex;
    std::vector<FaultRule> m_rules;
};

}  // namespace ksvsim

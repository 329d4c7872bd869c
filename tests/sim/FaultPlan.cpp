/*
 * Turns fault requests, given as short colon-separated text or as JSON, into rules, and hands them
 * out to replies as these are made. Both forms pass through the same text parser, so a JSON entry
 * is first rebuilt as text and only its extra settings are read separately. Accepted rules wait in
 * one list in the order they were added, and the plan's methods lock a shared mutex around each
 * access to it. Taking rules for a reply uses up their counts, while asking whether a reply would
 * be refused leaves the list as it was.
 */
#include "sim/FaultPlan.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "sim/Hex.h"

namespace ksvsim {

namespace {

struct KindName {
    const char* name;
    FaultKind kind;
};

// A kind without an entry here cannot be requested by text or JSON, since both look names up in
// this table; the match is exact, including case.
constexpr KindName kKindNames[] = {
    {"silence", FaultKind::Silence},   {"late", FaultKind::Late},
    {"badsum", FaultKind::BadChecksum}, {"torn", FaultKind::Torn},
    {"twolines", FaultKind::TwoLines}, {"garbage", FaultKind::Garbage},
    {"resng", FaultKind::ResNg},       {"outoforder", FaultKind::PartsOutOfOrder},
    {"close", FaultKind::CloseMidReply},
};

}  // namespace

FaultRule FaultRule::Make(FaultKind kind, std::optional<std::uint16_t> code, int count) {
    FaultRule rule;
    rule.kind = kind;
    rule.code = code;
    rule.count = count;
    return rule;
}

std::optional<FaultKind> FaultRule::KindFromName(const std::string& name) {
    for (const KindName& entry : kKindNames) {
        if (name == entry.name) return entry.kind;
    }
    return std::nullopt;
}

// On failure `error` is set and no rule is returned. "late:2000:1" has colons at 4 and 9, giving
// code 0x2000 and count 1; "late::-1" leaves the code empty, so the rule fits any code and does
// not run out.
std::optional<FaultRule> FaultRule::Parse(const std::string& text, std::string& error) {
    const size_t firstColon = text.find(':');
    const std::string name = text.substr(0, firstColon);
    const auto kind = KindFromName(name);
    if (!kind) {
        error = "unknown fault \"" + name + "\"";
        return std::nullopt;
    }
    FaultRule rule;
    rule.kind = *kind;
    if (firstColon == std::string::npos) return rule;
    const size_t secondColon = text.find(':', firstColon + 1);
    // Without a second colon the length is a huge number, which substr cuts to the rest of the
    // text.
    const std::string code = text.substr(firstColon + 1, secondColon - firstColon - 1);
    if (!code.empty()) {
        const auto value = ParseHexNumber(code);
        // Exactly four digits also means the value is at most 0xFFFF, so the cast below loses
        // nothing.
        if (!value || code.size() != 4) {
            error = "fault code \"" + code + "\" is not four hexadecimal digits";
            return std::nullopt;
        }
        rule.code = static_cast<std::uint16_t>(*value);
    }
    if (secondColon == std::string::npos) return rule;
    const std::string count = text.substr(secondColon + 1);
    const auto [end, result] = std::from_chars(count.data(), count.data() + count.size(), rule.count);
    // The end check rejects trailing text such as "2x" or a further colon; a number too large for
    // int fails through the error code.
    if (result != std::errc() || end != count.data() + count.size() || count.empty() || rule.count == 0) {
        error = "fault count \"" + count + "\" is not a whole number other than 0";
        return std::nullopt;
    }
    return rule;
}

void FaultPlan::Add(const FaultRule& rule) {
    // Take lets only positive counts run down, so a stored rule with count 0 would never be
    // removed.
    if (rule.count == 0) return;
    std::lock_guard lock(m_mutex);
    m_rules.push_back(rule);
}

bool FaultPlan::AddFromDescription(const std::string& json, std::string& error) {
    // With exceptions switched off, malformed JSON comes back as a discarded value, tested next.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "description is not a JSON object";
        return false;
    }
    if (!root.contains("faults")) return true;
    const nlohmann::json& list = root.at("faults");
    if (!list.is_array()) {
        error = "faults: must be a list";
        return false;
    }
    std::vector<FaultRule> rules;
    for (size_t index = 0; index < list.size(); ++index) {
        const nlohmann::json& entry = list[index];
        const std::string where = "faults[" + std::to_string(index) + "]";
        if (!entry.is_object() || !entry.contains("kind") || !entry.at("kind").is_string()) {
            error = where + ": needs a \"kind\" text";
            return false;
        }
        std::string text = entry.at("kind").get<std::string>();
        if (entry.contains("code") || entry.contains("count")) {
            // A count given without a code still needs the empty middle field: kind "late" with
            // count 2 becomes "late::2".
            const auto& code = entry.contains("code") ? entry.at("code") : nlohmann::json("");
            if (!code.is_string()) {
                error = where + ".code: must be four hexadecimal digits";
                return false;
            }
            text += ":" + code.get<std::string>();
        }
        if (entry.contains("count")) {
            if (!entry.at("count").is_number_integer()) {
                error = where + ".count: must be a whole number";
                return false;
            }
            text += ":" + std::to_string(entry.at("count").get<int>());
        }
        auto rule = FaultRule::Parse(text, error);
        if (!rule) {
            error = where + ": " + error;
            return false;
        }
        // The pointers lead into the parsed rule, so an absent key keeps that rule's default.
        for (const auto& [key, target] : {std::pair{"delayMs", &rule->delayMs}, std::pair{"pieces", &rule->pieces}}) {
            if (!entry.contains(key)) continue;
            if (!entry.at(key).is_number_unsigned() || entry.at(key).get<std::uint64_t>() > 600000) {
                error = where + "." + key + ": must be a whole number from 0 to 600000";
                return false;
            }
            *target = entry.at(key).get<int>();
        }
        if (entry.contains("garbage")) {
            if (!entry.at("garbage").is_string()) {
                error = where + ".garbage: must be a text";
                return false;
            }
            rule->garbage = entry.at("garbage").get<std::string>();
        }
        rules.push_back(*rule);
    }
    // Add locks for each rule itself, so m_mutex must not be held here: it is not recursive.
    for (const FaultRule& rule : rules) Add(rule);
    return true;
}

void FaultPlan::Clear() {
    std::lock_guard lock(m_mutex);
    m_rules.clear();
}

// `matches` runs with the lock held and must not call back into this plan.
void FaultPlan::RemoveIf(const std::function<bool(const FaultRule&)>& matches) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_rules, matches);
}

// One reply can take several rules, returned in the order they were added. With "late" at count 2
// and "torn" at -1, two matching calls return both and a third returns only "torn".
std::vector<FaultRule> FaultPlan::Take(std::uint16_t code, std::optional<std::uint16_t> isduIndex) {
    std::lock_guard lock(m_mutex);
    std::vector<FaultRule> taken;
    for (auto rule = m_rules.begin(); rule != m_rules.end();) {
        if (!rule->AppliesTo(code, isduIndex)) {
            ++rule;
            continue;
        }
        // Copied before the count drops, so the caller sees the count including this use.
        taken.push_back(*rule);
        if (rule->count > 0 && --rule->count == 0) {
            rule = m_rules.erase(rule);
        } else {
            ++rule;
        }
    }
    return taken;
}

// Uses the same match as Take, but the answer holds only until another call changes the list.
bool FaultPlan::Refuses(std::uint16_t code, std::optional<std::uint16_t> isduIndex) const {
    std::lock_guard lock(m_mutex);
    for (const FaultRule& rule : m_rules) {
        if (rule.kind == FaultKind::ResNg && rule.AppliesTo(code, isduIndex)) return true;
    }
    return false;
}

bool FaultPlan::IsEmpty() const {
    std::lock_guard lock(m_mutex);
    return m_rules.empty();
}

}  // namespace ksvsim

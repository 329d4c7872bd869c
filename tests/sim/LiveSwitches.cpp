/*
 * Carries out one-line text commands on running stations and answers each with "ok" or an "error:
 * " text. Apply splits the line and picks a method by the first word and the word count. One group
 * of commands adds or removes fault rules on the serial and web stations; the other edits the
 * units of their models, always by way of ChangeUnitAt. Either station may be null: most commands
 * then act on the one present, while those made for a single kind of station refuse. ClearAll
 * takes back faults and deafness, whereas logins and unit changes are undone by commands of their
 * own.
 */
#include "sim/LiveSwitches.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <sstream>
#include <vector>

#include "sim/Hex.h"
#include "sim/SerialStation.h"
#include "sim/WebStation.h"

namespace ksvsim {

namespace {

constexpr std::uint16_t kWriteCodes[] = {0x3110, 0x5121, 0x5122, 0x1100};
// The clock write and the log clear, whose serial replies carry no result to refuse with.
constexpr std::uint16_t kWebOnlyWriteCodes[] = {0x0100, 0x4100};
constexpr std::uint16_t kMailCode = 0xE210;
// Ten minutes in milliseconds, the delay for replies meant to wait until a command releases them.
constexpr int kHeldUntilSwitchedOff = 600000;
constexpr int kLongestDelayMs = 600000;
constexpr size_t kMostUnits = 18;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// A web fault that stands until a command removes it, which is what the count of -1 is for.
// Without a code it is tied to no single command. The long delay is set whatever the kind, so a
// caller that wants a shorter one overwrites it afterwards, as Delay does.
WebFault EveryWeb(WebFaultKind kind, std::optional<std::uint16_t> code = std::nullopt) {
    WebFault fault = WebFault::Of(kind, code);
    fault.count = -1;
    fault.delayMs = kHeldUntilSwitchedOff;
    return fault;
}

// The serial counterpart of EveryWeb, with the same count and delay.
FaultRule EverySerial(FaultKind kind, std::optional<std::uint16_t> code = std::nullopt) {
    FaultRule rule = FaultRule::Make(kind, code, -1);
    rule.delayMs = kHeldUntilSwitchedOff;
    return rule;
}

// Decimal indexes, at least one; nullopt when any is not one.
std::optional<IsduScope> ParseIsduIndexes(const std::vector<std::string>& texts) {
    IsduScope scope;
    for (const std::string& text : texts) {
        std::uint16_t index = 0;
        const char* end = text.data() + text.size();
        const auto parsed = std::from_chars(text.data(), end, index);
        // Trailing characters as in "12a", a sign as in "-1" and a number over 65535 all end here,
        // as from_chars checks the range of the 16-bit target.
        if (parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
        scope.indexes.push_back(index);
    }
    // An empty scope does not narrow a fault, so letting it through would turn a refusal of some
    // indexes into one of them all.
    if (scope.IsEmpty()) return std::nullopt;
    return scope;
}

}  // namespace

// A known name with the wrong number of words mostly falls through to the unknown-command answer.
// The on/off switches come last because they match two words of that shape under whatever name:
// "deaf on" would otherwise end in Switch and be refused as an unknown switch.
std::string LiveSwitches::Apply(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) return "error: empty command";
    const std::string& name = words[0];
    if (name == "clear" && words.size() == 1) {
        ClearAll();
        return "ok";
    }
    if (name == "fault" && words.size() == 2) {
        if (m_serial == nullptr) return "error: no serial station";
        std::string error;
        const auto rule = FaultRule::Parse(words[1], error);
        if (!rule) return "error: " + error;
        m_serial->AddFault(*rule);
        return "ok";
    }
    if (name == "refuse" && words.size() > 1 && words[1] == "isdu")
        return RefuseIsdu(std::vector<std::string>(words.begin() + 2, words.end()));
    if (name == "diag" && words.size() == 3) return SetDiagnosis(words[1], words[2]);
    if (name == "delay" && words.size() == 2) return Delay(words[1]);
    if (name == "deaf" && words.size() == 2) return Deaf(words[1]);
    if (name == "fail" && words.size() == 3) return Fail(words[1], words[2]);
    if (name == "login") return Login(words);
    // Tested before the general three-word form, so that "units swap 01" gets the message about
    // two places and does not reach ChangeUnits.
    if (name == "units" && words.size() > 1 && words[1] == "swap")
        return words.size() == 4 ? SwapUnits(words[2], words[3]) : "error: units swap needs two unit places in hex";
    if (name == "units" && words.size() == 2 && words[1] == "overfill") return OverfillUnits();
    if (name == "units" && words.size() == 3) return ChangeUnits(words[1], words[2]);
    if (name == "ports" && words.size() > 1 && words[1] == "swap")
        return words.size() == 5 ? SwapPorts(words[2], words[3], words[4])
                                 : "error: ports swap needs a unit place and two ports";
    if (words.size() == 2 && (words[1] == "on" || words[1] == "off")) return Switch(name, words[1] == "on");
    return "error: unknown command \"" + line + "\"";
}

std::string LiveSwitches::Switch(const std::string& name, bool on) {
    if (name != "silent" && name != "refuse" && name != "malformed" && name != "hold")
        return "error: unknown switch \"" + name + "\"";
    // Switching off is not selective: "silent off" also ends refuse, hold, delay, fail and deaf.
    // Switching on, in contrast, adds to the faults already there.
    if (!on) {
        ClearAll();
        return "ok";
    }
    if (name == "refuse") {
        for (const std::uint16_t code : kWriteCodes) {
            if (m_serial != nullptr) m_serial->AddFault(EverySerial(FaultKind::ResNg, code));
            if (m_web != nullptr) m_web->AddFault(EveryWeb(WebFaultKind::ErrorStatus, code));
        }
        for (const std::uint16_t code : kWebOnlyWriteCodes)
            if (m_web != nullptr) m_web->AddFault(EveryWeb(WebFaultKind::ErrorStatus, code));
        return "ok";
    }
    const bool silent = name == "silent";
    const bool malformed = name == "malformed";
    if (m_serial != nullptr)
        m_serial->AddFault(EverySerial(silent      ? FaultKind::Silence
                                       : malformed ? FaultKind::BadChecksum
                                                   : FaultKind::Late));
    // A web station cannot stay silent once asked: it holds the reply, as a stuck one does.
    if (m_web != nullptr)
        m_web->AddFault(EveryWeb(malformed ? WebFaultKind::BrokenJson : WebFaultKind::Late));
    return "ok";
}

// Checks the word count itself, since Apply passes on a login line of whatever length. The line is
// split at white space, so neither user nor password can contain a blank.
std::string LiveSwitches::Login(const std::vector<std::string>& words) {
    if (m_web == nullptr) return "error: no web station";
    if (words.size() == 2 && words[1] == "off") {
        m_web->SetLogin(WebAuthMode::None, std::string(), std::string());
        return "ok";
    }
    if (words.size() != 3) return "error: login needs off, or a user and a password";
    m_web->SetLogin(WebAuthMode::Basic, words[1], words[2]);
    return "ok";
}

std::string LiveSwitches::RefuseIsdu(const std::vector<std::string>& indexes) {
    const bool off = indexes.size() == 1 && indexes.front() == "off";
    // "off" gives a scope that is present but empty, so it passes the check below, while indexes
    // that cannot be read give nullopt. As this comes before the removal, a mistyped list leaves
    // the former refusal in place.
    const auto scope = off ? IsduScope{} : ParseIsduIndexes(indexes);
    if (!scope) return "error: refuse isdu needs off or ISDU indexes from 0 to 65535";
    // A scope that is not empty marks the faults to replace. Removing them first makes the new
    // list take the old one's place: after "refuse isdu 20" and "refuse isdu 12" only 12 is
    // refused. Faults without a scope stay.
    const auto isduRefusal = [](const auto& fault) { return !fault.isdu.IsEmpty(); };
    if (m_serial != nullptr) m_serial->Faults().RemoveIf(isduRefusal);
    if (m_web != nullptr) m_web->RemoveFaults(isduRefusal);
    if (off) return "ok";
    if (m_serial != nullptr) {
        FaultRule rule = EverySerial(FaultKind::ResNg, kMailCode);
        rule.isdu = *scope;
        m_serial->AddFault(rule);
    }
    if (m_web != nullptr) {
        // A refusal over the web is a 4xx: a 5xx is the station's own error.
        WebFault fault = EveryWeb(WebFaultKind::ErrorStatus, kMailCode);
        fault.status = 400;
        fault.isdu = *scope;
        m_web->AddFault(fault);
    }
    return "ok";
}

std::string LiveSwitches::SetDiagnosis(const std::string& unit, const std::string& word) {
    const auto index = ParseHexNumber(unit);
    const auto bits = ParseHexNumber(word);
    // ParseHexNumber takes up to eight digits, so the limit keeps the cast to 16 bits from losing
    // any. Fewer than four digits pass too: "1" is 0x0001.
    if (!index || !bits || *bits > 0xFFFF) return "error: diag needs a unit and a word of four hex digits";
    return ChangeUnitAt(unit, *index, [&](StationModel& model, size_t place) {
        model.Units()[place].diagnosis = static_cast<std::uint16_t>(*bits);
        // As a station does, the flag stays raised while any unit reports a diagnosis.
        const auto reports = [](const StationUnit& unit) {
            // Channel words count as well, so setting a unit's own word to 0 leaves the flag up
            // while one of its channels still reports.
            const auto& channels = unit.channelDiagnosis;
            const auto raised = [](std::uint16_t word) { return word != 0; };
            return unit.diagnosis != 0 || std::any_of(channels.begin(), channels.end(), raised);
        };
        model.SetDiagnosis(std::any_of(model.Units().begin(), model.Units().end(), reports) ? 1 : 0);
        return std::string("ok");
    });
}

std::string LiveSwitches::Delay(const std::string& milliseconds) {
    int delayMs = -1;
    const char* end = milliseconds.data() + milliseconds.size();
    const auto parsed = std::from_chars(milliseconds.data(), end, delayMs);
    if (parsed.ec != std::errc() || parsed.ptr != end || delayMs < 0 || delayMs > kLongestDelayMs)
        return "error: delay needs a number of milliseconds from 0 to " + std::to_string(kLongestDelayMs);
    // A new delay replaces the old one instead of adding to it. The match is on late faults
    // without a code, so those set by "hold on", and by "silent on" for the web, go too. With 0
    // the command ends after this step.
    DropFaultsFor(std::nullopt, true);
    if (delayMs == 0) return "ok";
    if (m_serial != nullptr) {
        FaultRule rule = FaultRule::Make(FaultKind::Late, std::nullopt, -1);
        rule.delayMs = delayMs;
        m_serial->AddFault(rule);
    }
    if (m_web != nullptr) {
        WebFault fault = EveryWeb(WebFaultKind::Late);
        fault.delayMs = delayMs;
        m_web->AddFault(fault);
    }
    return "ok";
}

std::string LiveSwitches::Fail(const std::string& code, const std::string& kind) {
    const auto value = ParseHexNumber(code);
    // ParseHexNumber would accept "1" or eight digits; the length test insists on the four that
    // fill a 16-bit code.
    if (!value || code.size() != 4) return "error: fail needs a command code of four hex digits";
    const auto command = static_cast<std::uint16_t>(*value);
    const bool httpError = kind == "http500" || kind == "http400";
    if (!httpError && kind != "malformed" && kind != "silent" && kind != "off")
        return "error: fail takes http500, http400, malformed, silent or off, not \"" + kind + "\"";
    // Refused before anything is dropped, so the faults already set for this code survive the
    // error.
    if (httpError && m_web == nullptr) return "error: " + kind + " needs the web station";
    // The code alone decides here, whatever the fault's kind or origin. "fail 3110 off" therefore
    // also lifts the refusal that "refuse on" had set for 3110.
    DropFaultsFor(command, false);
    // On the web "silent" is a held reply. Dropping its rule and letting waiting replies go are
    // separate steps, and both are needed when the kind changes or is switched off.
    if (m_web != nullptr) m_web->ReleaseHeldReplies();
    if (kind == "off") return "ok";
    if (httpError) {
        WebFault fault = WebFault::Of(WebFaultKind::ErrorStatus, command, kind == "http500" ? 500 : 400);
        fault.count = -1;
        m_web->AddFault(fault);
        return "ok";
    }
    const bool silent = kind == "silent";
    if (m_serial != nullptr)
        m_serial->AddFault(FaultRule::Make(silent ? FaultKind::Silence : FaultKind::BadChecksum, command, -1));
    if (m_web != nullptr) m_web->AddFault(EveryWeb(silent ? WebFaultKind::Late : WebFaultKind::BrokenJson, command));
    return "ok";
}

std::string LiveSwitches::ChangeUnits(const std::string& change, const std::string& unit) {
    if (change != "drop" && change != "add") return "error: units takes drop, add or swap, not \"" + change + "\"";
    const auto index = ParseHexNumber(unit);
    if (!index) return "error: units " + change + " needs a unit place in hex";
    return ChangeUnitAt(unit, *index, [&](StationModel& model, size_t place) -> std::string {
        std::vector<StationUnit>& units = model.Units();
        // Dropping a unit moves the later ones down a place, so their numbers change for the next
        // command: after "units drop 01" the former unit 2 is unit 1.
        if (change == "drop") {
            units.erase(units.begin() + static_cast<std::ptrdiff_t>(place));
            return "ok";
        }
        if (units.size() >= kMostUnits) return "error: the station has its most units already";
        // The copy goes to the end, not beside its source. push_back copes with a reference into
        // the same vector even when it has to reallocate.
        units.push_back(units[place]);
        return "ok";
    });
}

std::string LiveSwitches::SwapUnits(const std::string& first, const std::string& second) {
    const auto one = ParseHexNumber(first);
    const auto other = ParseHexNumber(second);
    if (!one || !other) return "error: units swap needs two unit places in hex";
    return ChangeUnitAt(first, *one, [&](StationModel& model, size_t place) -> std::string {
        std::vector<StationUnit>& units = model.Units();
        // ChangeUnitAt has checked only the first place. The second is checked here against each
        // model, as the two stations may hold different numbers of units.
        if (*other >= units.size()) return "error: no unit " + second;
        std::swap(units[place], units[*other]);
        return "ok";
    });
}

std::string LiveSwitches::OverfillUnits() {
    // Place 0 makes ChangeUnitAt answer with an error for a station without units, for which
    // back() would be undefined. The loop stops at 19 units, one more than "units add" allows.
    return ChangeUnitAt("00", 0, [](StationModel& model, size_t) -> std::string {
        std::vector<StationUnit>& units = model.Units();
        while (units.size() <= kMostUnits) units.push_back(units.back());
        return "ok";
    });
}

std::string LiveSwitches::SwapPorts(const std::string& unit, const std::string& first, const std::string& second) {
    const auto place = ParseHexNumber(unit);
    const auto one = ParseHexNumber(first);
    const auto other = ParseHexNumber(second);
    if (!place || !one || !other) return "error: ports swap needs a unit place and two ports";
    return ChangeUnitAt(unit, *place, [&](StationModel& model, size_t at) -> std::string {
        std::vector<IolinkPort>& ports = model.Units()[at].ports;
        // Ports count from 0, and the message names the first of the two that does not exist. The
        // swap moves the whole port with its mode, ids, ISDU entries and log; the unit's settings
        // bytes are not rewritten here.
        if (*one >= ports.size() || *other >= ports.size())
            return "error: no port " + (*one >= ports.size() ? first : second) + " on unit " + unit;
        std::swap(ports[*one], ports[*other]);
        return "ok";
    });
}

// Runs the change on the model of each station present, after checking the place against that
// model's own units. The first error is kept as the answer, but it does not stop the other
// station: with 2 serial and 3 web units, "units drop 02" reports no unit 02 and still drops the
// web one. The callback refers to local variables, so UpdateModel has to finish with it before
// returning. With no station at all the answer stays "ok".
std::string LiveSwitches::ChangeUnitAt(const std::string& unit, size_t place,
                                       const std::function<std::string(StationModel&, size_t)>& change) {
    std::string answer = "ok";
    const auto apply = [&](StationModel& model) {
        const std::string result = place < model.Units().size() ? change(model, place) : "error: no unit " + unit;
        if (answer == "ok") answer = result;
    };
    if (m_serial != nullptr) m_serial->UpdateModel(apply);
    if (m_web != nullptr) m_web->UpdateModel(apply);
    return answer;
}

// A nullopt code is no wildcard: it matches only the faults that are tied to no command code.
// lateOnly narrows the removal further to delayed replies.
void LiveSwitches::DropFaultsFor(std::optional<std::uint16_t> code, bool lateOnly) {
    if (m_serial != nullptr) {
        m_serial->Faults().RemoveIf([&](const FaultRule& rule) {
            return rule.code == code && (!lateOnly || rule.kind == FaultKind::Late);
        });
    }
    if (m_web != nullptr) {
        m_web->RemoveFaults([&](const WebFault& fault) {
            return fault.code == code && (!lateOnly || fault.kind == WebFaultKind::Late);
        });
    }
}

std::string LiveSwitches::Deaf(const std::string& state) {
    if (state != "on" && state != "off") return "error: deaf needs on or off";
    if (m_serial == nullptr) return "error: no serial station";
    m_serial->SetDeaf(state == "on");
    return "ok";
}

// On both stations the faults go before the held replies are released, so that a request coming in
// between finds no rule that would hold it again.
void LiveSwitches::ClearAll() {
    if (m_serial != nullptr) {
        m_serial->SetDeaf(false);
        m_serial->ClearFaults();
        m_serial->ReleaseHeldReplies();
    }
    if (m_web != nullptr) {
        m_web->ClearFaults();
        m_web->ReleaseHeldReplies();
    }
}

}  // namespace ksvsim

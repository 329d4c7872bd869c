/*
 * Makes a traceable copy of a body by normalising it as the reply checks do, parsing it, and
 * masking the "data" member where "pos" and "len" stand beside it. A body that parses to an object
 * without such a piece comes back as it was.
 */
#include "comm/webapi/HttpTraceMask.h"

#include <nlohmann/json.hpp>

#include "comm/serial/trace/SettingsTraceMask.h"
#include "comm/webapi/JsonReplyChecker.h"

namespace {

using json = nlohmann::json;

// The member as text: a string as it is, a number written out; empty when missing or other.
std::string MemberText(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) return {};
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number_unsigned()) return std::to_string(found->get<unsigned long long>());
    return {};
}

bool HoldsSettingsPiece(const json& object) {
    if (!object.is_object()) return false;
    const auto data = object.find("data");
    return data != object.end() && data->is_string() && object.contains("pos") && object.contains("len");
}

}  // namespace

std::string HttpTraceMask::MaskBody(std::string_view body) {
    if (body.empty()) return {};
    const std::string normalized = JsonReplyChecker::Normalize(body);
    json root;
    // A text over the limit is not parsed; root stays null and takes the same path as one that
    // failed to parse.
    if (normalized.size() <= JsonReplyChecker::kMaxReplyLength) {
        root = json::parse(normalized.begin(), normalized.end(), nullptr, false, false);
    }
    if (!root.is_object()) {
        if (body.find("\"data\"") == std::string_view::npos) return std::string(body);
        // Not "<" + std::to_string(...): that draws a false -Wrestrict from g++ 12 at -O2 and -O3
        // (GCC bug 105329).
        return std::string("<").append(std::to_string(body.size())).append(" bytes>");
    }
    // A reply has the piece inside "cmd", a write has it at the root; the flag also tells
    // MaskPiece which of the two it masks.
    const bool reply = root.contains("cmd") && HoldsSettingsPiece(root["cmd"]);
    if (!reply && !HoldsSettingsPiece(root)) return std::string(body);
    json& settings = reply ? root["cmd"] : root;
    settings["data"] = SettingsTraceMask::MaskPiece(settings["data"].get<std::string>(), MemberText(settings, "pos"),
                                                    MemberText(settings, "len"), reply);
    // With the replace handler, bytes that are not valid UTF-8 become a substitute character; the
    // default handler would throw.
    return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

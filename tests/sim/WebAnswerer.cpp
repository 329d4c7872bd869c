/*
 * Answers web requests under /api/v1/ by turning them into the station's line requests and the
 * line replies back into JSON text. Answer matches the path and method against a route table,
 * LineRequest collects the members, and AnswerRequest passes them to m_answerer and maps the reply
 * to a status and a body. The lists of forced units are the exception: they are read straight from
 * the model. The model's part size is changed for the length of one call, so that a reply comes
 * back unsplit.
 */
#include "sim/WebAnswerer.h"

#include "sim/IsduScope.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <limits>
#include <regex>
#include <vector>

namespace ksvsim {

namespace {

// One web resource and the line command it stands for. The names in pathMembers must follow the
// order of the pattern's capture groups, since LineRequest pairs them by position.
struct Route {
    std::uint16_t code;
    const char* method;
    const char* pattern;       // below /api/v1/
    const char* pathMembers;   // names of the captured path parts, comma-separated
};

// Most specific first, so that "log/clear" wins over "log/<pos>/<req>".
const Route kRoutes[] = {
    {0x0000, "POST", "keepalive", ""},
    {0x0004, "GET", "dipsw", ""},
    {0x0010, "GET", "version/([0-9A-Fa-f]{2})", "UNIT"},
    {0x0100, "POST", "datetime", ""},
    {0x1000, "GET", "diag", ""},
    {0x1010, "GET", "diag/([0-9A-Fa-f]{2})", "UNIT"},
    {0x1020, "GET", "diag/([0-9A-Fa-f]{2})/ch", "UNIT"},
    {0x1100, "GET", "latchreset", ""},
    {0x2000, "GET", "order", ""},
    {0x3000, "GET", "memsum", ""},
    {0x3010, "GET", "config/([0-9A-Fa-f]{2})", "UNIT"},
    {0x3110, "POST", "config/([0-9A-Fa-f]{2})", "UNIT"},
    {0x4100, "GET", "log/clear", ""},
    {0x4000, "GET", "log/([0-9A-Fa-f]{4})/([0-9A-Fa-f]{2})", "POS,REQ"},
    {0x5021, "GET", "force/monitor/in/([0-9A-Fa-f]{2})", "UNIT"},
    {0x5022, "GET", "force/monitor/out/([0-9A-Fa-f]{2})", "UNIT"},
    {0x5121, "POST", "force/control/in/([0-9A-Fa-f]{2})", "UNIT"},
    {0x5122, "POST", "force/control/out/([0-9A-Fa-f]{2})", "UNIT"},
    {0x5201, "GET", "force/enabled/in", ""},
    {0x5202, "GET", "force/enabled/out", ""},
    {0x6000, "GET", "procdata", ""},
    {0x6010, "GET", "procdata/([0-9A-Fa-f]{2})", "UNIT"},
    {0x7010, "GET", "vrom", ""},
    {0xE210, "POST", "direct", ""},
};

// Commands whose success is reported as a plain 200 status body instead of the reply's members.
// The method does not decide this: GET 1100 is listed, while POST 0100 and E210 are not and get a
// "cmd" body.
bool IsWrite(std::uint16_t code) {
    switch (code) {
        case 0x0000:
        case 0x1100:
        case 0x3110:
        case 0x4100:
        case 0x5121:
        case 0x5122:
            return true;
        default:
            return false;
    }
}

// Members whose ";" list the station writes as a JSON array.
bool IsListMember(std::uint16_t code, const std::string& name) {
    return name == "DATA" && (code == 0x1020 || code == 0x2000 || code == 0x3000 || code == 0x4000);
}

// "0000;0004" gives two items and an empty text none. A trailing ";" adds no empty item, but two
// in a row leave one between them.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        items.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string BareArray(const std::vector<std::string>& items) {
    std::string text = "[";
    for (size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + items[i];
    return text + "]";
}

// {"cmd":{...}}: "unit" quoted, every other value a bare token, lists as bare arrays.
std::string CmdText(std::uint16_t code, const MemberList& reply) {
    std::string text = "{\"cmd\":{";
    bool first = true;
    for (const Member& member : reply) {
        // These members belong to the line protocol's framing and outcome, so the web body leaves
        // them out.
        if (member.name == "CMD" || member.name == "CNT" || member.name == "RES" || member.name == "PART" ||
            member.name == "PALL") {
            continue;
        }
        // The comma hangs on the first member written, not the first one looked at, because
        // skipped members may come before it.
        text += first ? "" : ",";
        first = false;
        text += "\"" + Lower(member.name) + "\":";
        if (member.name == "UNIT") {
            text += "\"" + member.value + "\"";
        } else if (IsListMember(code, member.name)) {
            text += BareArray(SplitList(member.value));
        } else {
            text += member.value;
        }
    }
    return text + "}}";
}

// The line request of a web request: CMD, then the members of the path, then those of the body.
std::optional<MemberList> LineRequest(const Route& route, const std::smatch& match, const std::string& body) {
    // Four hex digits and the terminating zero: 0x0010 becomes "0010".
    char code[5];
    std::snprintf(code, sizeof code, "%04X", route.code);
    MemberList request{{"CMD", code}, {"CNT", "0000"}};
    const std::string names = route.pathMembers;
    // Group 0 is the whole match, so the captured parts start at 1. With "POS,REQ", POS takes
    // group 1 and REQ group 2; an empty name list skips the loop.
    size_t group = 1;
    for (size_t start = 0; start < names.size(); ++group) {
        size_t end = names.find(',', start);
        if (end == std::string::npos) end = names.size();
        request.push_back({names.substr(start, end - start), match[group].str()});
        start = end + 1;
    }
    if (body.empty()) return request;
    // With exceptions turned off, malformed JSON yields a discarded value, which is no object and
    // so ends in nullopt like a missing "cmd".
    const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("cmd") || !parsed["cmd"].is_object()) return std::nullopt;
    // The JSON library keeps object keys sorted, so members are added in key order, not in the
    // order the body had them.
    for (const auto& [name, value] : parsed["cmd"].items()) {
        if (!value.is_string()) return std::nullopt;
        std::string member;
        for (char c : name) member.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        // The body's length member goes by another name in the 3110 line request.
        if (route.code == 0x3110 && member == "LEN") member = "ALL";
        request.push_back({member, value.get<std::string>()});
    }
    return request;
}

}  // namespace

std::string WebAnswerer::StatusTitle(int status) {
    switch (status) {
        case 200: return "200 OK";
        case 400: return "400 Bad Request";
        case 401: return "401 Unauthorized";
        case 404: return "404 Not Found";
        case 405: return "405 Method Not Allowed";
        case 408: return "408 Request Timeout";
        case 413: return "413 Payload too Large";
        case 414: return "414 URI too Large";
        case 501: return "501 Not Implemented";
        case 505: return "505 HTTP Version Not Supported";
        default: return "500 Server Error";
    }
}

// For 404 the body is {"status":{"code":404,"title":"404 Not Found"}}; the title repeats the
// number.
std::string WebAnswerer::StatusText(int status) {
    return "{\"status\":{\"code\":" + std::to_string(status) + ",\"title\":\"" + StatusTitle(status) + "\"}}";
}

WebReply WebAnswerer::Answer(const std::string& method, const std::string& path, const std::string& body) {
    static const std::string kPrefix = "/api/v1/";
    if (path.rfind(kPrefix, 0) != 0) return {404, StatusText(404), std::nullopt};
    const std::string resource = path.substr(kPrefix.size());
    bool resourceKnown = false;
    for (const Route& route : kRoutes) {
        std::smatch match;
        // The pattern must cover the whole resource, so "diag/01" does not match the "diag" route.
        if (!std::regex_match(resource, match, std::regex(route.pattern))) continue;
        resourceKnown = true;
        // Keep looking, as a later route may share the path: POST config/01 passes over the GET
        // row 3010 and lands on 3110. If none fits, resourceKnown turns the 404 into a 405.
        if (method != route.method) continue;
        const auto request = LineRequest(route, match, body);
        if (!request) return {400, StatusText(400), route.code};
        WebReply reply = AnswerRequest(route.code, *request);
        reply.isduIndex = IsduScope::AskedIn(*request);
        return reply;
    }
    return resourceKnown ? WebReply{405, StatusText(405), std::nullopt} : WebReply{404, StatusText(404), std::nullopt};
}

WebReply WebAnswerer::AnswerRequest(std::uint16_t code, const MemberList& request) {
    // With units 0 and 2 forced, the body is {"cmd":{"data":[0,2]}}: zero-based decimal places,
    // and [] when nothing is forced.
    if (code == 0x5201 || code == 0x5202) {
        std::vector<std::string> forced;
        const auto& units = m_model.Units();
        for (size_t index = 0; index < units.size(); ++index) {
            const ForceBlock& block = code == 0x5201 ? units[index].inputForce : units[index].outputForce;
            if (block.IsForced()) forced.push_back(std::to_string(index));
        }
        return {200, "{\"cmd\":{\"data\":" + BareArray(forced) + "}}", code};
    }
    // The web API answers every read in one piece.
    const size_t partChars = m_model.PartChars();
    // Only the first reply line is read below, so the reply must not be split. The old limit is
    // put back right after the call because the model keeps it for later requests.
    m_model.SetPartChars(std::numeric_limits<size_t>::max() / 2);
    const std::vector<MemberList> lines = m_answerer.Answer(request);
    m_model.SetPartChars(partChars);
    if (lines.empty()) return {500, StatusText(500), code};
    const MemberList& reply = lines.front();
    // Checked before IsWrite, so that a refused write gives 400 and not the plain success body.
    if (FindValue(reply, "RES") == "NG") return {400, StatusText(400), code};
    if (IsWrite(code)) return {200, StatusText(200), code};
    // An empty page of the error log is a refused read.
    if (code == 0x4000 && FindValue(reply, "NUM") == "00") return {400, StatusText(400), code};
    return {200, CmdText(code, reply), code};
}

}  // namespace ksvsim

/*
 * Splits a command's parameters between URL and body by one test, whether the template holds
 * "[name]". With the template "unit/[UNIT]" and UNIT=3, DATA=0A, the URL ends in "unit/3" and the
 * body is {"cmd":{"DATA":"0A"}}.
 */
#include "comm/webapi/HttpUrlBuilder.h"

namespace {

std::string Placeholder(const std::string& name) {
    return "[" + name + "]";
}

}  // namespace

std::string HttpUrlBuilder::MakeUrl(const std::string& resourceTemplate, const CommandInfo::ParamMap& params) const {
    std::string url = "http://" + m_address + "/api/v1/" + resourceTemplate;
    for (const auto& [name, value] : params) {
        const std::string placeholder = Placeholder(name);
        const size_t at = url.find(placeholder);
        if (at != std::string::npos) url.replace(at, placeholder.size(), value);
    }
    return url;
}

std::string HttpUrlBuilder::MakeUrlFromPath(const std::string& path) const {
    return "http://" + m_address + path;
}

std::string HttpUrlBuilder::MakeBody(const std::string& resourceTemplate, const CommandInfo::ParamMap& params) {
    std::string members;
    for (const auto& [name, value] : params) {
        if (resourceTemplate.find(Placeholder(name)) != std::string::npos) continue;
        members += "\"" + name + "\":\"" + value + "\",";
    }
    if (members.empty()) return {};
    // Every member was added with a comma behind it; the last one has to go for valid JSON.
    members.pop_back();
    return "{\"cmd\":{" + members + "}}";
}

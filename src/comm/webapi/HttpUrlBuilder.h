#pragma once

#include <string>

#include "comm/webapi/CommandInfo.h"

// Makes a request's URL and JSON body from a resource template and its parameters, for the
// station address set last.
class HttpUrlBuilder {
public:
    // Host, a colon and the port, as the connection window gives it.
    void SetAddress(const std::string& address) { m_address = address; }
    const std::string& GetAddress() const { return m_address; }

    // "http://<address>/api/v1/<template>" with the first "[name]" of each parameter replaced by
    // its value.
    std::string MakeUrl(const std::string& resourceTemplate, const CommandInfo::ParamMap& params) const;
    // "http://<address><path>".
    std::string MakeUrlFromPath(const std::string& path) const;
    // {"cmd":{...}} of the parameters that have no placeholder in the template; empty when
    // every parameter goes into the URL.
    static std::string MakeBody(const std::string& resourceTemplate, const CommandInfo::ParamMap& params);

private:
    std::string m_address;
};

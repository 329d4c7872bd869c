#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct HttpRequest {
    std::string method;   // "GET" or "POST"
    std::string url;      // absolute http URL
    std::string headers;  // extra header lines, each ending in CR LF
    std::string body;     // bytes sent as they are
    long timeoutMs = 30000;         // the whole exchange, connect included
    long connectTimeoutMs = 30000;  // the connect alone
};

// Why an exchange did not complete.
enum class HttpFailure {
    None,
    TimedOut,        // no reply within the time-out: the other side is silent
    Refused,         // nothing accepted the connection (nobody listens at the address)
    ConnectionLost,  // the connection was reset or closed before the reply was whole
    TooLarge,        // the reply body would not fit kMaxReplyBodyBytes
    Other,
};

struct HttpResponse {
    bool completed = false;  // an HTTP reply was read (whatever its status)
    long status = 0;
    std::string headers;     // the raw header block: status line and header lines, each ending in CR LF
    std::string body;        // the body bytes as received
    std::string error;       // why the exchange failed when not completed
    HttpFailure failure = HttpFailure::None;
};

// No station reply comes near this: the largest a reply table can take is 32 values of 2048
// characters. A longer body is refused before it is read whole, so that memory stays bounded.
constexpr size_t kMaxReplyBodyBytes = 1024 * 1024;

// One synchronous HTTP exchange at a time. Nothing of the connection survives between requests;
// redirects are not followed and authentication is left to the caller.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpResponse Perform(const HttpRequest& request) = 0;
    // Makes an exchange in progress on another thread end at once with an error.
    virtual void Abort() = 0;
};

// The host, port and path of an http URL; false when the text is not one.
struct HttpUrlParts {
    std::string host;
    uint16_t port = 80;
    std::string path;  // path and query, "/" at least
};
bool SplitHttpUrl(const std::string& url, HttpUrlParts& parts);

}  // namespace platform

#pragma once

#include <atomic>

#include "platform/HttpTransport.h"

namespace platform {

// The HTTP exchange on libcurl's easy interface. libcurl's own authentication, redirects and
// connection reuse stay off: each request gets a fresh handle.
class CurlHttpTransport : public HttpTransport {
public:
    CurlHttpTransport();
    HttpResponse Perform(const HttpRequest& request) override;
    void Abort() override { m_abort.store(true); }

private:
    std::atomic<bool> m_abort{false};
};

}  // namespace platform

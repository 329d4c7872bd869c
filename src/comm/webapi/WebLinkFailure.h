#pragma once

#include <atomic>

#include "platform/HttpTransport.h"

// How the web link's last exchange failed, for the window that tells the link's end: beside
// LogManager's flags (the station refused or dropped the connection), what only the transport
// knows, such as a reply the station sent that the program would not take. Set by the worker
// with LogManager::m_sendFailed, taken once by the UI thread.
class WebLinkFailure {
public:
    static void Set(platform::HttpFailure failure) { s_failure = failure; }
    // The failure set last, None when none; None after.
    static platform::HttpFailure Take() { return s_failure.exchange(platform::HttpFailure::None); }

private:
    static inline std::atomic<platform::HttpFailure> s_failure{platform::HttpFailure::None};
};

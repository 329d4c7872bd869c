#pragma once

#include <cstdint>
#include <string>

#include "comm/serial/RequestAsker.h"
#include "comm/serial/ServedRequests.h"
#include "comm/serial/WriteTarget.h"

// One web-API request or reply as it travels through the transport's lists. Which of the two it
// is follows from the list holding it: a request's url is the full URL in the send queue and the
// path as sent in the sent list; a reply's url is its raw header block and its text the body.
struct HttpRequestRecord {
    static constexpr uint32_t kDefaultTimeoutMs = 1000;

    std::string url;
    std::string text;    // the JSON body of a POST, empty for a GET; a reply's body
    std::string method;  // "GET" or "POST"; empty for a reply
    uint32_t sendTick = 0;
    uint32_t timeoutMs = kDefaultTimeoutMs;
    bool lateReply = false;  // a sent request whose reply came after its time-out
    uint8_t resends = 0;     // how often a read the hub waits for went again after an unreadable reply
    bool sentBefore = false;  // queued again after it went out (a login's challenge, an unreadable reply)
    WriteTarget target;      // what the request writes or reads
    uint32_t asker = RequestAsker::kProgram;  // who asked for it
    ServedRequests requests;                  // the hub's requests its reply answers
};

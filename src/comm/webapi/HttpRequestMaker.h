#pragma once

#include <cstdint>
#include <string>

#include "comm/serial/CmdParamMap.h"
#include "comm/serial/SendQueuePosition.h"
#include "comm/webapi/CommandTable.h"
#include "comm/webapi/HttpRequestList.h"
#include "comm/webapi/HttpUrlBuilder.h"

// Turns a line-command code and its parameter map into a web-API request and queues it.
class HttpRequestMaker {
public:
    // Both are owned by the transport and set once, right after construction.
    void Wire(CommandTable& commands, HttpRequestList& sendQueue);

    void SetAddress(const std::string& address) { m_builder.SetAddress(address); }
    // False, with the record untouched, for a code without a descriptor or refused parameters.
    bool MakeRequest(uint16_t code, const CmdParamMap& cmdParams, HttpRequestRecord& record);
    // Makes the request of that asker (and the hub's request id) and queues it unless the same
    // one already waits; false when it could not be made.
    bool Reserve(uint16_t code, const CmdParamMap& cmdParams, SendQueuePosition position,
                 uint32_t asker = RequestAsker::kProgram, uint32_t request = 0);
    // Queues a sent request (url = its path) again at the front, for the station's address.
    bool Requeue(const HttpRequestRecord& sent);

private:
    HttpUrlBuilder m_builder;
    CommandTable* m_commands = nullptr;
    HttpRequestList* m_sendQueue = nullptr;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/serial/CComToDataIF.h"
#include "comm/serial/CmdParamMap.h"
#include "comm/serial/RequestAsker.h"
#include "comm/serial/SendQueuePosition.h"

// The transport of the same commands over the station's web API. SendNext and Receive run on
// the worker thread; everything else on the UI thread. Close may come while an exchange is on
// the wire: whenever that exchange ends, nothing of it reaches the next link.
class HttpComMngIF {
public:
    // Host, a colon and the port; nothing goes over the network until the next SendNext.
    virtual void SetAddress(const std::string& address) = 0;
    virtual void SetUserAndPassword(const std::string& user, const std::string& password) = 0;
    // asker: who asks for the request (RequestAsker); the same default in every transport.
    virtual bool ReserveSend(uint16_t code, const CmdParamMap& params, SendQueuePosition position,
                             uint32_t asker = RequestAsker::kProgram, uint32_t request = 0) = 0;
    // Takes out of the send queue the reads that asker queued and that have never been sent (a
    // read on the line, or queued again after it, stays, and so does one another asker waits for
    // too); the number taken out. The program's own requests (RequestAsker::kProgram) all stay.
    virtual size_t WithdrawQueuedReads(uint32_t asker) = 0;
    // Whether the hub's request still waits in the send queue, never sent.
    virtual bool IsRequestUnsent(uint32_t /*request*/) { return false; }
    // The hub's requests the last close found never sent, each once; they count as told.
    virtual std::vector<uint32_t> TakeUnsentAtClose() { return {}; }
    virtual bool SendNext() = 0;
    // False when the station asks for authentication.
    virtual bool Receive() = 0;
    virtual bool AnalyzeReceived() = 0;
    virtual void SetDataIF(CComToDataIF* dataIF) = 0;
    // 4 when a request expired, else 0.
    virtual int32_t CheckTimeout() = 0;
    virtual void Close() = 0;

protected:
    ~HttpComMngIF() = default;
};

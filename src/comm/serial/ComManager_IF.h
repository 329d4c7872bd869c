#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/serial/CComToDataIF.h"
#include "comm/serial/CmdParamMap.h"
#include "comm/serial/ComMode.h"
#include "comm/serial/HttpComMngIF.h"
#include "comm/serial/RequestAsker.h"
#include "comm/serial/SendQueuePosition.h"
#include "comm/serial/UsbComMngIF.h"

// The switch between the two transports: the data hub sees one link, and each operation goes
// to the transport the current mode (or, for ReserveSend, the state of the COM port) selects.
class ComManager_IF {
public:
    virtual void SetTransport(UsbComMngIF* usb, HttpComMngIF* http) = 0;
    virtual void SetDataIF(CComToDataIF* dataIF) = 0;
    // target: the COM port name for ComMode::Usb, the station address for ComMode::Http.
    virtual bool Connect(const std::string& target, ComMode mode) = 0;
    virtual void Disconnect() = 0;
    virtual bool Receive() = 0;
    virtual bool AnalyzeReceived() = 0;
    virtual bool SendNext() = 0;
    // The active transport's result; callers read its low byte.
    virtual int32_t CheckTimeout() = 0;
    // asker: who asks for the request (RequestAsker); request: the hub's id of it, handed back with
    // its reply (ReceiveRequestReply), 0 for none. The same defaults in every transport.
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
    virtual bool IsConnected() = 0;
    virtual ComMode GetComMode() = 0;
    virtual void SetUserAndPassword(std::string user, std::string password) = 0;

protected:
    ~ComManager_IF() = default;
};

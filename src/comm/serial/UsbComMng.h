#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "comm/serial/replies/CAnalyzeRcvCmd.h"
#include "comm/serial/CCmdTimeout.h"
#include "comm/serial/CComToDataIF.h"
#include "comm/serial/CMakeCmdMng.h"
#include "comm/serial/replies/CPartCmdStore.h"
#include "comm/serial/CSaveComList.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "comm/serial/replies/ReplyHandOverIF.h"
#include "comm/serial/UsbComMngIF.h"

// The transport of line commands over the station's USB virtual COM port. It owns and wires every
// part of the serial link; accepted replies leave it through the data hub's interface. Only one
// command is on the wire at a time: a line is written only while the sent list is empty.
class UsbComMng : public UsbComMngIF, public ReplyHandOverIF {
public:
    UsbComMng();
    UsbComMng(const UsbComMng&) = delete;
    UsbComMng& operator=(const UsbComMng&) = delete;

    void SelfTest() override;
    bool OpenPort(const std::string& portName) override;
    // Closes, and empties the send-reservation queue, the sent list and the received lines: no
    // request or reply of the closed link reaches the next.
    bool ClosePort() override;
    bool IsPortOpen() override;
    bool ReserveSend(uint16_t code, const CmdParamMap& params, SendQueuePosition position,
                     uint32_t asker = RequestAsker::kProgram, uint32_t request = 0) override;
    size_t WithdrawQueuedReads(uint32_t asker) override;
    bool IsRequestUnsent(uint32_t request) override { return m_cmdMaker.IsUnsent(request); }
    std::vector<uint32_t> TakeUnsentAtClose() override { return m_cmdMaker.TakeClearedUnsent(); }
    bool Receive() override;
    bool AnalyzeReceived() override;
    uint8_t CheckTimeout() override;
    void SetDataIF(CComToDataIF* dataIF) override;
    bool SendNext() override;
    size_t GetSentCount() override;
    size_t GetReservedCount() override;

    bool HandOverReply(const MemValSet* sets, int count) override;
    bool HandOverRequestReply(const ServedRequests& requests, const MemValSet* sets, int count) override;
    bool HandOverMultiReply(const std::vector<MemValSet>& sets) override;

    // The longest sleep of Receive on a silent port (CSendRcv::kReadWaitMs unless set).
    void SetReceiveWait(int waitMs) { m_port.SetReadWait(waitMs); }
    // Number of received lines not yet analysed.
    size_t GetReceivedCount() { return m_rcvQueue.GetCount(); }

private:
    CSaveComList m_port;
    CAnalyzeRcvCmd m_analyzer;
    CCmdTimeout m_timeout;
    CPartCmdStore m_partStore;
    CComToDataIF* m_pDataIF = nullptr;
    ReceivedLineQueue m_rcvQueue;
    CSentCmdList m_sentList;
    CMakeCmdMng m_cmdMaker;
    // Held by the worker from taking a request to the end of its write, and by a close once it has
    // ended that write.
    std::mutex m_sendStepMutex;
};

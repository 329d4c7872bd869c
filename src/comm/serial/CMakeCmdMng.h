#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "comm/serial/commands/CMakeCmd.h"
#include "comm/serial/SendCmdInfo.h"
#include "comm/serial/SendQueuePosition.h"

// Turns a request (command code and parameter map) into numbered, checksummed lines and keeps them
// in the send-reservation queue until the sender takes them. One lock guards the queue, the CNT
// counter and every use of the command objects.
class CMakeCmdMng {
public:
    CMakeCmdMng();
    ~CMakeCmdMng();
    CMakeCmdMng(const CMakeCmdMng&) = delete;
    CMakeCmdMng& operator=(const CMakeCmdMng&) = delete;

    // Builds the record of a request into record, which the caller set with SendCmdInfo::Init.
    // The following lines of a multi-line request are queued at the back right away.
    bool MakeCmd(uint16_t code, const CmdParamMap& params, SendCmdInfo& record);
    // A new request the same as a queued one (but for CNT and checksum) joins it when the queued
    // one stands no further back than the position asks; otherwise the queued one leaves and the
    // record is queued where asked. A resent record always replaces its queued copies.
    void ReserveCmd(SendCmdInfo record, SendQueuePosition position);
    // MakeCmd and ReserveCmd under one hold of the lock, so that the sender cannot take the second
    // line of a multi-line request before its first line is queued.
    bool MakeAndReserveCmd(uint16_t code, const CmdParamMap& params, SendCmdInfo& record,
                           SendQueuePosition position);

    // True when the lines differ in nothing but CNT and checksum.
    static bool IsSameCommand(const std::string& line, const std::string& other);

    // The front record, or an initial record with an empty line when the queue is empty.
    SendCmdInfo TakeNext();
    size_t GetReservedCount();
    void ClearQueues();
    bool SelfTest();

private:
    uint8_t NextCnt();
    bool MakeCmdLocked(uint16_t code, const CmdParamMap& params, SendCmdInfo& record);
    void ReserveCmdLocked(const SendCmdInfo& record, SendQueuePosition position);
    bool HasQueuedMultiLine() const;
    template <class Command>
    void AddCommand();

    std::deque<SendCmdInfo> m_deqReserved;
    uint8_t m_byCnt = 0;
    std::map<uint16_t, std::unique_ptr<CMakeCmd>> m_mapCmd;
    std::mutex m_mutex;
};

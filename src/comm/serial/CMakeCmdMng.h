#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

    // Builds the record of a request into record, which the caller set with SendCmdInfo::Init and
    // the request's asker.
    // The following lines of a multi-line request are queued at the back right away.
    bool MakeCmd(uint16_t code, const CmdParamMap& params, SendCmdInfo& record);
    // Queues the record where the position asks, in the order ReservationOrder keeps: behind the
    // writes of its target, a write of several lines behind those queued before it, and never
    // between the lines of a multi-line request; a read joins its waiting copy. A resent record
    // replaces its own queued copies.
    void ReserveCmd(SendCmdInfo record, SendQueuePosition position);
    // MakeCmd and ReserveCmd under one hold of the lock; the lines of a multi-line request are
    // queued back to back, and nothing reserved later goes between them.
    bool MakeAndReserveCmd(uint16_t code, const CmdParamMap& params, SendCmdInfo& record,
                           SendQueuePosition position);

    // True when the lines differ in nothing but CNT and checksum.
    static bool IsSameCommand(const std::string& line, const std::string& other);

    // The front record, or an initial record with an empty line when the queue is empty.
    SendCmdInfo TakeNext();
    // The request of that CNT and code was answered: a resend of it still waiting leaves, so that
    // the station never takes the same line twice. The record that left, if one did.
    std::optional<SendCmdInfo> WithdrawResend(uint8_t cnt, uint16_t code);
    // Takes out the queued reads of that asker that were never sent: not a resend, not a
    // following line, not one another asker waits for too. The number taken out.
    size_t WithdrawReads(uint32_t asker);
    size_t GetReservedCount();
    // Whether the first line of the hub's request still waits in the queue, never written.
    bool IsUnsent(uint32_t request);
    // Empties the queue; the hub's requests that never left (their first line still queued) are
    // kept for TakeClearedUnsent.
    void ClearQueues();
    // The hub's requests the clears since the last call found never sent; none stay.
    std::vector<uint32_t> TakeClearedUnsent();
    bool SelfTest();

private:
    uint8_t NextCnt();
    bool MakeCmdLocked(uint16_t code, const CmdParamMap& params, SendCmdInfo& record,
                       std::vector<SendCmdInfo>& following);
    // The place the record took, none when it was not queued.
    std::optional<size_t> ReserveCmdLocked(const SendCmdInfo& record, SendQueuePosition position);
    template <class Command>
    void AddCommand();

    std::deque<SendCmdInfo> m_deqReserved;
    std::vector<uint32_t> m_clearedUnsent;
    uint8_t m_byCnt = 0;
    std::map<uint16_t, std::unique_ptr<CMakeCmd>> m_mapCmd;
    std::mutex m_mutex;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "comm/serial/SendCmdInfo.h"

// The commands written to the port that still await their replies, in the order they were written.
// Records are identified by CNT and command code. Every operation holds the list's lock throughout.
class CSentCmdList {
public:
    static constexpr size_t kCapacity = 512;
    static constexpr uint32_t kPartTimeout = 150;  // ms between the parts of a multi-part reply
    static constexpr int kNotListed = -5;

    CSentCmdList();

    static bool IsSameCmd(const SendCmdInfo& record, const SendCmdInfo& other);

    bool Add(const SendCmdInfo& record);
    bool HasRoom(size_t count);
    bool HasSameLine(const SendCmdInfo& record);
    size_t GetCount();
    bool Contains(const SendCmdInfo& record);
    // Listed and still waiting for a reply. An answered record stays listed until the next
    // time-out pass, and a late reply to its earlier write must not match it again.
    bool AwaitsReply(const SendCmdInfo& record);
    // Copies the line of the listed record; the hub's requests it serves (none when not listed).
    ServedRequests CopyLine(char* buffer, uint16_t size, const SendCmdInfo& record);
    // Lowers the remaining replies of the matching records; the last new value, or kNotListed.
    int DecrementRemaining(const SendCmdInfo& record);
    void SetSendTick(const SendCmdInfo& record);
    // A multi-part reply has begun: record's remaining replies (the part count) and the part
    // time-out replace the command's own.
    void StartParts(const SendCmdInfo& record);
    void RemoveAnswered();
    // Moves every record that has waited longer than its time-out into overdue. The moved copies
    // carry the command's own reply count and time-out again, as they were when it was written.
    void TakeTimedOut(std::vector<SendCmdInfo>& overdue, uint32_t now);
    void Remove(const SendCmdInfo& record);
    void Clear();

private:
    struct SentCmd {
        SendCmdInfo record;
        int32_t nOwnRemain;     // the remaining replies when written
        uint32_t dwOwnTimeout;  // the time-out when written
    };

    bool IsListed(const SendCmdInfo& record, bool onlyAwaitingReply);

    std::vector<SentCmd> m_vecSent;
    std::mutex m_mutex;
};

#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "comm/serial/CSendRcv.h"
#include "comm/serial/SendCmdInfo.h"

class CSentCmdList;
class ReceivedLineQueue;

// The serial port with its receive side: received bytes are held until framing cuts whole lines
// out of them for the received-line queue, and every written line is registered in the sent list.
// Receiving and sending (worker thread) never overlap opening and closing (UI thread): a close
// ends a waiting read or write at once and waits for the worker to leave the port, so that once
// it returns nothing of the closed link reaches the queue or the sent list.
class CSaveComList : public CSendRcv {
public:
    static constexpr size_t kLineBufferSize = 2049;
    // Longest received line, from "CMD:" up to but not including CR LF.
    static constexpr size_t kMaxReceivedLineLength = 2046;
    // Half as much again as the longest line: a line start that fills it never ends in a reply.
    static constexpr size_t kReceiveCapacity = kReadSize;

    void SetRcvList(ReceivedLineQueue* queue) { m_vecRcv = queue; }
    void SetSentCmdList(CSentCmdList* sentList) { m_pSentList = sentList; }

    // Opening and closing start the next connection without the bytes of an unfinished line.
    bool OpenPort(const std::string& portName);
    // Begins with BeginClose.
    bool ClosePort();
    // Any thread: the worker's read or write ends at once, and the worker keeps off the port
    // until ClosePort has ended. For an owner that waits for its worker elsewhere first.
    void BeginClose();

    // Reads what has arrived and queues every complete line. False when the read failed, a close
    // is under way, or a line outgrew the receive buffer: that line is dropped and the link is
    // told lost.
    bool ReceiveCmd();
    // Writes the record's line unless the sent list is full or already holds the same command,
    // then registers it in the sent list and the command-trace file. False without a write
    // while a close is under way.
    bool SendCmd(SendCmdInfo record);
    bool SelfTest();

    size_t GetHeldCount();

    // Looks for one "CMD:...\r\n" line in the first heldCount bytes of receiveBuffer (read as
    // text up to its first zero byte). True when a line, without its CR LF, was copied into
    // lineBuffer. consumedCount always says how many bytes to drop from the front of the
    // receive buffer; 0 means wait for more bytes.
    static bool CutCmdCrlf(char (&lineBuffer)[kLineBufferSize], const char* receiveBuffer, uint16_t heldCount,
                           uint16_t& consumedCount);

private:
    // Holds the port for the worker's read or write; owns no lock while a close is under way.
    std::unique_lock<std::mutex> UseLink();
    void HoldBytes(const char* bytes, size_t count);
    // False when the held bytes fill the buffer without a line end.
    bool CutLines();
    // Drops the first count held bytes; the rest moves to the front and the freed tail is zeroed.
    void DropHeld(size_t count);
    // Held bytes up to and with the first zero byte, which framing can never cut; 0 without one.
    size_t ZeroByteCount() const;
    void RefuseUnendingLine();

    // Every byte past the held count is zero, so the held bytes read as text.
    std::array<char, kReceiveCapacity + 1> m_receiveBuffer{};
    size_t m_heldCount = 0;
    ReceivedLineQueue* m_vecRcv = nullptr;
    CSentCmdList* m_pSentList = nullptr;
    // Held by opening, closing and each receive or send; the held bytes are guarded by it too.
    std::mutex m_linkMutex;
    // From the start of a close to its end: the worker keeps off the port instead of waiting.
    std::atomic<bool> m_closing{false};
};

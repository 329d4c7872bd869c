#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "comm/serial/SendCmdInfo.h"
#include "platform/SerialPort.h"
#include "platform/WakeEvent.h"

// The station's serial device: opening and closing it, one read of what has arrived, and
// writing one command line. Reads and writes run on the worker thread, opening and closing on
// the UI thread; the owner keeps them apart (CSaveComList).
class CSendRcv {
public:
    static constexpr size_t kReadSize = 3072;
    // One read: kReadSize bytes and a terminating zero.
    static constexpr size_t kReadBufferSize = kReadSize + 1;
    static constexpr int kWriteAttempts = 3;

    // Fails, changing nothing, when a port is already open.
    bool OpenPort(const std::string& portName);
    // Fails when no port is open.
    bool ClosePort();
    // Any thread: ends the worker's read or write at once; no other starts until ClosePort ends.
    void BeginClosePort() { m_hPort.BeginClose(); }
    bool IsPortOpen() const { return m_hPort.IsOpen(); }

    // The longest wait of one read for its first byte, unless set otherwise. A read waits no
    // longer than a reply or WakeRead ends it, so the wait keeps an idle link from spinning
    // without delaying anything.
    static constexpr int kReadWaitMs = 100;
    void SetReadWait(int waitMs) { m_readWaitMs = waitMs; }

    // Any thread: ends the read that waits now, or else the next one, at once (work to send).
    void WakeRead() { m_readWake.Signal(); }

protected:
    // Zeroes buffer and reads up to kReadSize bytes into it, waiting at most the read wait for the
    // first one: the byte count, 0 when nothing arrived or the read was woken, -1 on a closed
    // port, a device error or a read error.
    int RecPortData(char (&buffer)[kReadBufferSize]);
    // Writes the record's line, stamping the send tick into the record before each attempt.
    // After kWriteAttempts failed attempts the send-failed flag of the communication status is set.
    // A write ended by a close fails at once and sets nothing: the owner ended the link.
    bool SendPortData(SendCmdInfo& record);
    // The link cannot go on: the owner ends it as after a failed write, and says it was lost.
    void NoteLinkLost();

private:
    // The driver's error counters are asked after opening, after a failed read and otherwise at
    // most every kErrorPollMs, not on every read.
    static constexpr uint32_t kErrorPollMs = 100;
    bool IsErrorPollDue();

    platform::SerialPort m_hPort;
    platform::WakeEvent m_readWake;
    int m_readWaitMs = kReadWaitMs;
    // Raised by an opening on the UI thread, taken by the worker's next read.
    std::atomic<bool> m_errorPollDue{true};
    uint32_t m_lastErrorPollTick = 0;
};

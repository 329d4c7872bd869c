/*
 * Opens and closes the serial device, reads what has arrived and writes one line with retries. A
 * read asks the driver for its error flags first, but only when a poll is due, and then waits for
 * bytes. Failures reach the rest of the program through two flags in LogManager, send failed and
 * link lost, which a successful write clears. There is no locking here: the caller has to keep
 * open, close, read and write apart.
 */
#include "comm/serial/CSendRcv.h"

#include <cstring>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/SettingsTraceMask.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/commands/WriteLockSetting.h"
#include "platform/Clock.h"

bool CSendRcv::OpenPort(const std::string& portName) {
    if (m_hPort.IsOpen()) {
        DebugTrace("Handle Not Null !\r\n");
        return false;
    }
    if (!m_hPort.Open(portName)) {
        DebugTrace("%s:  Port Open Error %d!\r\n", portName.c_str(), m_hPort.LastError());
        DebugTrace("%s: %s\r\n", platform::SerialPort::DevicePath(portName).c_str(), m_hPort.LastErrorText().c_str());
        return false;
    }
    // Makes the first read on the new connection ask for the error flags, whatever the time of the
    // last poll.
    m_errorPollDue = true;
    return true;
}

bool CSendRcv::ClosePort() { return m_hPort.Close(); }

int CSendRcv::RecPortData(char (&buffer)[kReadBufferSize]) {
    if (!m_hPort.IsOpen()) {
        DebugTrace("szBuff == nullptr || m_hPort == NULL  || %s %d\r\n", "CSendRcv::RecPortData", __LINE__);
        return -1;
    }
    std::memset(buffer, 0, sizeof(buffer));
    uint32_t errorFlags = 0;
    // When no poll is due the call is skipped and errorFlags stays 0, so the read goes ahead.
    if (IsErrorPollDue() && !m_hPort.TakeErrorFlags(errorFlags)) {
        DebugTrace("%s %d  Error: %X  \r\n", "CSendRcv::RecPortData", __LINE__, errorFlags);
        DebugTrace("GetLast Error: %d \r\n", m_hPort.LastError());
        if (m_hPort.IsGone()) NoteLinkLost();
        return -1;
    }
    if (errorFlags != 0) {
        // The bytes stay with the driver and are read by the next call.
        DebugTrace("%s %d\r\n", "CSendRcv::RecPortData", __LINE__);
        return -1;
    }
    const long count = m_hPort.Read(buffer, kReadSize, m_readWaitMs, &m_readWake);
    if (count < 0) {
        // The next read asks for the error flags at once instead of waiting out the poll interval.
        m_errorPollDue = true;
        DebugTrace("%s %d\r\n", "CSendRcv::RecPortData", __LINE__);
        DebugTrace("GetLast Error: %d %s\r\n", m_hPort.LastError(), m_hPort.LastErrorText().c_str());
        if (m_hPort.IsGone()) NoteLinkLost();
        return -1;
    }
    if (count > 0 && IsDebugTraceOn()) {
        DebugTrace("Rcv Mess : %s\r\n",
                   SettingsTraceMask::MaskReceivedBytes(std::string_view(buffer, static_cast<size_t>(count))).c_str());
    }
    return static_cast<int>(count);
}

bool CSendRcv::IsErrorPollDue() {
    const uint32_t now = platform::Clock::TickCount();
    // Read and cleared in one step, so a request raised by an opening on the other thread is not
    // overwritten.
    const bool asked = m_errorPollDue.exchange(false);
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it is
    // 32, below the 100 ms interval.
    if (!asked && now - m_lastErrorPollTick < kErrorPollMs) return false;
    m_lastErrorPollTick = now;
    return true;
}

bool CSendRcv::SendPortData(SendCmdInfo& record) {
    // The length is bounded by the array, so a line that fills it without a terminator is not read
    // past its end.
    const std::string_view line(record.szLine, strnlen(record.szLine, sizeof(record.szLine)));
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        record.dwSendTick = platform::Clock::TickCount();
        if (m_hPort.Write(line)) {
            if (IsDebugTraceOn()) DebugTrace("SEND CMD : %s\r\n", WriteLockSetting::MaskIn(std::string(line)).c_str());
            LogManager::GetInstance().m_sendFailed = 0;
            LogManager::GetInstance().m_linkLost = 0;
            return true;
        }
        // Ends the retries without touching the status flags, since a write stopped by a close
        // says nothing about the link.
        if (m_hPort.WasCancelled()) {
            DebugTrace("ポートを閉じるので書き込みをやめた : %s\r\n", WriteLockSetting::MaskIn(std::string(line)).c_str());
            return false;
        }
        DebugTrace("SEND CMD ERROR : %s   ,m_hPort = %X\r\n", WriteLockSetting::MaskIn(std::string(line)).c_str(),
                   static_cast<unsigned>(m_hPort.IsOpen()));
        DebugTrace("GETLstError  = %d\r\n", m_hPort.LastError());
    }
    // Asked only after all attempts failed. A vanished device sets both flags through
    // NoteLinkLost; otherwise only the send-failed flag is raised.
    if (m_hPort.IsGone()) {
        NoteLinkLost();
        return false;
    }
    LogManager::GetInstance().m_sendFailed = 1;
    return false;
}

void CSendRcv::NoteLinkLost() {
    // Nothing more will come: the owner ends the link as after a failed write, and says why.
    DebugTrace("ポートが切断された\r\n");
    // Also reached from reads and from CSaveComList when a line never ends, so the send-failed
    // flag can be set without any write having failed.
    LogManager& status = LogManager::GetInstance();
    status.m_linkLost = 1;
    status.m_sendFailed = 1;
}

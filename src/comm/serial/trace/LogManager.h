#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "comm/serial/ComErrInfo.h"
#include "platform/HttpTransport.h"

enum LOGLEVEL_ENUM : int32_t {
    FATAL = 0,
    ERROR = 1,
    WARN = 2,
    INFO = 3,
    DEBUG = 4,
    TRACE = 5,
};

// Process-wide home of the levelled log and of the communication status that the link reports
// to the windows. The status fields are written by one thread and read by another: atomics.
class LogManager {
public:
    // Transfer states of a multi-line request.
    static constexpr int32_t kTransferBuilt = 0;
    static constexpr int32_t kTransferTimedOut = 1;
    static constexpr int32_t kTransferIdle = 2;

    static LogManager& GetInstance();

    // Writes the level word and the text to the debugger output; no line end is added.
    void WriteLog(int32_t level, const std::string& text) const;

    // Records an error for the command whose code is the leading hexadecimal number of codeText.
    void SetComError(const char* codeText, uint8_t unit, uint8_t kind);

    std::atomic<int32_t> m_transferState{kTransferIdle};
    std::atomic<uint8_t> m_sendFailed{0};
    // Set with m_sendFailed when the station refused, dropped or hung up the connection after it
    // had answered: the link is lost rather than silent.
    std::atomic<uint8_t> m_linkLost{0};
    // Set with m_sendFailed when nothing accepted the connection before the station had answered.
    std::atomic<uint8_t> m_connectRefused{0};
    // How the web link's last exchange failed, set with m_sendFailed: what only the transport
    // knows beyond the flags above, such as a reply the station sent that the program would not
    // take. The window that tells the link's end takes it once (exchange with None).
    std::atomic<platform::HttpFailure> m_webFailure{platform::HttpFailure::None};
    std::atomic<uint8_t> m_resendLimit{0};
    ComErrInfo m_comErr;

private:
    LogManager() = default;
    int32_t m_threshold = FATAL;
};

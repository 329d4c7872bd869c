#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/WakeEvent.h"

namespace platform {

// A serial device opened exclusively in raw mode at 115200 baud, 7 data bits, even parity, one stop
// bit, no flow control, DTR and RTS off where the device has them. Works the same on a USB CDC-ACM
// device, a USB serial adapter and a pseudo-terminal.
class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // A bare name such as "ttyACM0" is taken under /dev/; a name with a '/' is used as it is.
    static std::string DevicePath(const std::string& name);

    bool Open(const std::string& name);
    // Begins with BeginClose, then waits for the read or write in another thread to end.
    bool Close();
    // Any thread: ends the read or write that waits in another thread at once and keeps every
    // later one off the port until Close has ended, so that an owner can wake its worker before
    // it waits for it.
    void BeginClose();
    bool IsOpen() const { return m_fd >= 0; }

    // Reads what has arrived, waiting at most waitMs for a first byte or a signal of wake: the
    // byte count, 0 when nothing came or a Close ended the wait, -1 on an error or when the other
    // side has hung up.
    long Read(char* buffer, size_t size, int waitMs, WakeEvent* wake = nullptr);
    // Writes every byte within the deadline (per-byte allowance plus a constant). A Close in
    // another thread ends it with LastError() ECANCELED.
    bool Write(std::string_view bytes);

    // Line errors the driver counted since the last call (or since opening), as kFramingError,
    // kParityError, kOverrunError and kBreak bits; 0 on a device that counts none, such as a
    // pseudo-terminal. False when the counts cannot be read.
    static constexpr uint32_t kFramingError = 0x1;
    static constexpr uint32_t kParityError = 0x2;
    static constexpr uint32_t kOverrunError = 0x4;
    static constexpr uint32_t kBreak = 0x8;
    bool TakeErrorFlags(uint32_t& flags);

    int LastError() const { return m_lastError; }
    // The last write ended because a close began, not because the device failed.
    bool WasCancelled() const { return m_lastError == ECANCELED; }
    // The last read or write failed because the other side hung up or the device went away.
    bool IsGone() const;
    std::string LastErrorText() const;

private:
    // Holds the port for one read, write or look at the error counts; owns no lock while a Close
    // is under way, and the caller then leaves the port alone.
    std::unique_lock<std::mutex> Use();
    // Waits until the file number is ready for events, a Close begins or waitMs passes: the
    // events, 0 on a time-out or a Close, -1 on an error.
    int WaitFor(short events, int waitMs, WakeEvent* wake);
    bool Configure();
    // One non-blocking read: the byte count, 0 when the driver holds nothing, -1 on an error.
    long ReadHeld(char* buffer, size_t size);
    bool Fail(int error);
    struct ErrorCounts {
        int frame = 0;
        int parity = 0;
        int overrun = 0;
        int brk = 0;
    };
    bool ReadErrorCounts(ErrorCounts& counts, bool& counted);

    // Changed only with m_useMutex held; read without it by IsOpen.
    std::atomic<int> m_fd{-1};
    std::atomic<int> m_lastError{0};
    ErrorCounts m_errorCounts;
    std::mutex m_useMutex;
    // Set and signalled from the start of a Close to its end: a waiting call ends, a new one
    // waits for nothing.
    std::atomic<bool> m_closing{false};
    WakeEvent m_closeWake;
};

}  // namespace platform

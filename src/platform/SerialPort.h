#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
    bool Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Reads what has arrived, waiting at most waitMs for a first byte: the byte count, 0 when
    // nothing came, -1 on an error or when the other side has hung up.
    long Read(char* buffer, size_t size, int waitMs);
    // Writes every byte within the deadline (per-byte allowance plus a constant).
    bool Write(std::string_view bytes);

    int LastError() const { return m_lastError; }
    std::string LastErrorText() const;

private:
    bool Configure();
    bool Fail(int error);

    int m_fd = -1;
    int m_lastError = 0;
};

}  // namespace platform

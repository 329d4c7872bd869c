#include "platform/SerialPort.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {
namespace {

constexpr int kWriteMsPerByte = 10;
constexpr int kWriteConstantMs = 100;

// Gives back the exclusive mode and the lock with the file, so that a reconnect can open the
// device at once. What the device has not taken yet is dropped first: a serial driver's close
// would otherwise wait for it to drain (up to half a minute) when the device takes no bytes, and
// none of it belongs to the next link.
bool Release(int fd) {
    ::tcflush(fd, TCOFLUSH);
    ::ioctl(fd, TIOCNXCL);
    ::flock(fd, LOCK_UN);
    return ::close(fd) == 0;
}

}  // namespace

SerialPort::~SerialPort() { Close(); }

std::string SerialPort::DevicePath(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    return "/dev/" + name;
}

bool SerialPort::Fail(int error) {
    m_lastError = error;
    return false;
}

std::unique_lock<std::mutex> SerialPort::Use() {
    if (m_closing) return {};
    return std::unique_lock<std::mutex>(m_useMutex);
}

bool SerialPort::Open(const std::string& name) {
    const std::lock_guard<std::mutex> lock(m_useMutex);
    if (m_fd >= 0) return Fail(EBUSY);
    const int fd = ::open(DevicePath(name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(errno);
    // TIOCEXCL keeps other users out but not root; the advisory lock covers that case between
    // instances of this program.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return Fail(error);
    }
    ::ioctl(fd, TIOCEXCL);
    m_fd = fd;
    if (!Configure()) {
        const int error = m_lastError;
        m_fd = -1;
        Release(fd);
        return Fail(error);
    }
    // Bytes the device kept from before this opening answer nothing asked on it.
    ::tcflush(fd, TCIFLUSH);
    bool counted = false;
    m_errorCounts = {};
    ReadErrorCounts(m_errorCounts, counted);
    m_lastError = 0;
    return true;
}

bool SerialPort::Configure() {
    termios settings{};
    if (::tcgetattr(m_fd, &settings) != 0) return Fail(errno);
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARODD | CRTSCTS);
    settings.c_cflag |= CS7 | PARENB | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    ::cfsetispeed(&settings, B115200);
    ::cfsetospeed(&settings, B115200);
    // A pseudo-terminal keeps 8 bits without parity whatever is asked, and the C library may then
    // report the change as refused; the line settings matter only on a real device.
    ::tcsetattr(m_fd, TCSANOW, &settings);
    // Pseudo-terminals have no modem lines either.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(m_fd, TIOCMBIC, &lines);
    return true;
}

void SerialPort::BeginClose() {
    m_closing = true;
    m_closeWake.Signal();
}

bool SerialPort::Close() {
    BeginClose();
    const std::lock_guard<std::mutex> lock(m_useMutex);
    m_closeWake.Clear();
    m_closing = false;
    const int fd = m_fd.exchange(-1);
    if (fd < 0) return Fail(EBADF);
    return Release(fd) || Fail(errno);
}

int SerialPort::WaitFor(short events, int waitMs, WakeEvent* wake) {
    pollfd waiting[3] = {{m_fd, events, 0},
                         {m_closeWake.Fd(), POLLIN, 0},
                         {wake != nullptr ? wake->Fd() : -1, POLLIN, 0}};
    const int ready = ::poll(waiting, 3, waitMs);
    if (ready < 0) {
        if (errno == EINTR) return 0;
        Fail(errno);
        return -1;
    }
    if (waiting[2].revents != 0) wake->Clear();
    if (waiting[1].revents != 0) return 0;
    return waiting[0].revents;
}

long SerialPort::Read(char* buffer, size_t size, int waitMs, WakeEvent* wake) {
    const auto use = Use();
    if (!use.owns_lock()) return 0;
    if (m_fd < 0) {
        Fail(EBADF);
        return -1;
    }
    // What the driver holds comes with the first call; only an empty driver is waited on.
    const long first = ReadHeld(buffer, size);
    if (first != 0) return first;
    const int events = WaitFor(POLLIN, waitMs, wake);
    if (events <= 0) return events;
    const long count = ReadHeld(buffer, size);
    if (count != 0) return count;
    // A zero read after poll reported the device readable means the other side is gone.
    Fail(EIO);
    return -1;
}

long SerialPort::ReadHeld(char* buffer, size_t size) {
    const ssize_t count = ::read(m_fd, buffer, size);
    if (count > 0) return count;
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    if (count == 0) return 0;
    Fail(errno);
    return -1;
}

bool SerialPort::Write(std::string_view bytes) {
    const auto use = Use();
    if (!use.owns_lock()) return Fail(ECANCELED);
    if (m_fd < 0) return Fail(EBADF);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteConstantMs +
                                                                   kWriteMsPerByte * static_cast<long>(bytes.size()));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) return Fail(errno);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return Fail(ETIMEDOUT);
        WaitFor(POLLOUT, static_cast<int>(left), nullptr);
        if (m_closing) return Fail(ECANCELED);
    }
    return true;
}

bool SerialPort::ReadErrorCounts(ErrorCounts& counts, bool& counted) {
    counted = false;
    serial_icounter_struct icount{};
    if (::ioctl(m_fd, TIOCGICOUNT, &icount) != 0) {
        // Pseudo-terminals and some drivers keep no counts: they report no line errors.
        return errno == ENOTTY || errno == EINVAL || Fail(errno);
    }
    counts = {icount.frame, icount.parity, icount.overrun + icount.buf_overrun, icount.brk};
    counted = true;
    return true;
}

bool SerialPort::TakeErrorFlags(uint32_t& flags) {
    flags = 0;
    const auto use = Use();
    if (!use.owns_lock()) return Fail(ECANCELED);
    if (m_fd < 0) return Fail(EBADF);
    ErrorCounts counts;
    bool counted = false;
    if (!ReadErrorCounts(counts, counted)) return false;
    if (!counted) return true;
    if (counts.frame != m_errorCounts.frame) flags |= kFramingError;
    if (counts.parity != m_errorCounts.parity) flags |= kParityError;
    if (counts.overrun != m_errorCounts.overrun) flags |= kOverrunError;
    if (counts.brk != m_errorCounts.brk) flags |= kBreak;
    m_errorCounts = counts;
    return true;
}

bool SerialPort::IsGone() const {
    const int error = m_lastError;
    return error == EIO || error == ENXIO || error == ENODEV;
}

std::string SerialPort::LastErrorText() const { return std::strerror(m_lastError); }

}  // namespace platform

#pragma once

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <string>

// The program's side of the pty in these tests: opens the slave path raw and reads with a
// generous bound, so a missing reply ends the read instead of hanging the test.
class PtyClient {
public:
    explicit PtyClient(const std::string& path) {
        m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0) return;
        termios settings{};
        ::tcgetattr(m_fd, &settings);
        ::cfmakeraw(&settings);
        ::tcsetattr(m_fd, TCSANOW, &settings);
    }
    ~PtyClient() {
        if (m_fd >= 0) ::close(m_fd);
    }
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    // A bound against hanging, never a speed goal: every read waits for bytes that should come.
    static constexpr int kGenerousMs = 30000;

    bool IsOpen() const { return m_fd >= 0; }

    bool Write(const std::string& bytes) const {
        return ::write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // Reads until `expected` bytes arrived, the port fails, or nothing came for quietMs.
    std::string Read(size_t expected, int quietMs = kGenerousMs) {
        return ReadWhile([&](const std::string& data) { return data.size() < expected; }, quietMs);
    }

    // Reads until `lines` CR LF pairs arrived, the port fails, or nothing came for quietMs.
    std::string ReadLines(size_t lines, int quietMs = kGenerousMs) {
        return ReadWhile([&](const std::string& data) { return CountLines(data) < lines; }, quietMs);
    }

    // True once a read found the station's side gone.
    bool Failed() const { return m_failed; }

    static size_t CountLines(const std::string& data) {
        size_t count = 0;
        for (size_t at = data.find("\r\n"); at != std::string::npos; at = data.find("\r\n", at + 2)) ++count;
        return count;
    }

private:
    template <typename Wanting>
    std::string ReadWhile(Wanting wanting, int quietMs) {
        std::string data;
        char buffer[4096];
        while (wanting(data)) {
            pollfd in{m_fd, POLLIN, 0};
            const int ready = ::poll(&in, 1, quietMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
            // A wake with nothing to read yet, as a loaded machine gives, is no end of the port;
            // the quiet bound above still ends a wait for bytes that never come.
            if (count < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (count <= 0) {
                m_failed = true;
                break;
            }
            data.append(buffer, static_cast<size_t>(count));
        }
        return data;
    }

    int m_fd = -1;
    bool m_failed = false;
};

#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

// A pseudo-terminal pair for serial tests: the code under test opens the slave by path, the
// test plays the station on the master side. The slave stays open here too, so that the port
// may be closed and opened again.
class PtyPair {
public:
    PtyPair() {
        char name[256] = {};
        termios raw{};
        ::cfmakeraw(&raw);
        if (::openpty(&m_master, &m_slave, name, &raw, nullptr) == 0) m_path = name;
    }
    ~PtyPair() {
        CloseMaster();
        if (m_slave >= 0) ::close(m_slave);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& Path() const { return m_path; }
    void CloseMaster() {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }
    bool Send(const std::string& bytes) const {
        return ::write(m_master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // What the code under test wrote, collected until expected bytes came or nothing more comes
    // within a generous wait.
    std::string Receive(size_t expected) const {
        std::string data;
        char buffer[4096];
        while (data.size() < expected) {
            pollfd waiting{m_master, POLLIN, 0};
            if (::poll(&waiting, 1, 2000) <= 0) break;
            const ssize_t count = ::read(m_master, buffer, sizeof buffer);
            if (count <= 0) break;
            data.append(buffer, static_cast<size_t>(count));
        }
        return data;
    }
    // The station takes no more bytes, as one that reads nothing: output on the program's side
    // is stopped, so that its writes wait for room that never comes. A full buffer would do the
    // same, but the station's side drains into it for a while after it seems full.
    bool TakeNoBytes() const { return ::tcflow(m_slave, TCOOFF) == 0; }
    // Whether anything was written, looking for a short while only.
    bool HasPendingBytes(int waitMs) const {
        pollfd waiting{m_master, POLLIN, 0};
        return ::poll(&waiting, 1, waitMs) > 0;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

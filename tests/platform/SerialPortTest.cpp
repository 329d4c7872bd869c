#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>

#include "platform/SerialPort.h"
#include "platform/ThreadState.h"
#include "platform/WakeEvent.h"

namespace {

// A pseudo-terminal pair: the program's side opens the slave by path, the test plays the device.
class PtyPair {
public:
    PtyPair() {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0) m_path = name;
    }
    ~PtyPair() {
        CloseMaster();
        if (m_slave >= 0) ::close(m_slave);
    }
    void CloseMaster() {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }
    const std::string& Path() const { return m_path; }
    void Send(const std::string& bytes) const { ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    std::string ReadAvailable(size_t expected) const {
        std::string data;
        char buffer[512];
        while (data.size() < expected) {
            const ssize_t count = ::read(m_master, buffer, sizeof buffer);
            if (count <= 0) break;
            data.append(buffer, static_cast<size_t>(count));
        }
        return data;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

std::string ReadUntil(platform::SerialPort& port, size_t expected) {
    std::string data;
    char buffer[3072];
    for (int attempt = 0; attempt < 200 && data.size() < expected; ++attempt) {
        const long count = port.Read(buffer, sizeof buffer, 10);
        if (count < 0) break;
        data.append(buffer, static_cast<size_t>(count));
    }
    return data;
}

TEST(SerialPortTest, DevicePathTakesBareNamesUnderDev) {
    EXPECT_EQ(platform::SerialPort::DevicePath("ttyACM0"), "/dev/ttyACM0");
    EXPECT_EQ(platform::SerialPort::DevicePath("/dev/pts/3"), "/dev/pts/3");
}

TEST(SerialPortTest, CarriesBytesUntranslatedBothWays) {
    PtyPair pty;
    ASSERT_FALSE(pty.Path().empty());
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(pty.Path())) << port.LastErrorText();

    const std::string line = "CMD:0004,CNT:01,SUM:AA\r\n";
    ASSERT_TRUE(port.Write(line));
    EXPECT_EQ(pty.ReadAvailable(line.size()), line);

    const std::string reply = "CMD:0004,CNT:01,RES:OK,SUM:00\r\n\r\x0a\x0d";
    pty.Send(reply);
    EXPECT_EQ(ReadUntil(port, reply.size()), reply);
}

TEST(SerialPortTest, ReadReturnsZeroWhenNothingArrived) {
    PtyPair pty;
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(pty.Path()));
    char buffer[16];
    EXPECT_EQ(port.Read(buffer, sizeof buffer, 1), 0);
}

// A read sleeping until bytes come ends at a wake with nothing read, a wake given before the read
// is kept for it, and the bytes that come afterwards are read by the next call.
TEST(SerialPortTest, AWakeEndsAWaitingReadAndLosesNoByte) {
    PtyPair pty;
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(pty.Path()));
    platform::WakeEvent wake;
    char buffer[64];
    constexpr int kLongWaitMs = 60000;
    wake.Signal();
    EXPECT_EQ(port.Read(buffer, sizeof buffer, kLongWaitMs, &wake), 0);

    auto waiting = std::async(std::launch::async, [&] { return port.Read(buffer, sizeof buffer, kLongWaitMs, &wake); });
    wake.Signal();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the wake did not end the read";
    EXPECT_EQ(waiting.get(), 0);
    pty.Send("CMD:0004\r\n");
    EXPECT_EQ(ReadUntil(port, 10), "CMD:0004\r\n");
}

TEST(SerialPortTest, OpeningAMissingDeviceOrAnOpenOneFails) {
    platform::SerialPort missing;
    EXPECT_FALSE(missing.Open("/dev/ksv-no-such-port"));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.LastErrorText().empty());

    PtyPair pty;
    platform::SerialPort first;
    ASSERT_TRUE(first.Open(pty.Path()));
    EXPECT_FALSE(first.Open(pty.Path()));
    EXPECT_TRUE(first.IsOpen());

    platform::SerialPort second;
    EXPECT_FALSE(second.Open(pty.Path()));
    EXPECT_FALSE(second.IsOpen());

    ASSERT_TRUE(first.Write("x"));
    EXPECT_EQ(pty.ReadAvailable(1), "x");
    EXPECT_TRUE(first.Close());
    EXPECT_FALSE(first.Close());
    EXPECT_TRUE(second.Open(pty.Path())) << second.LastErrorText();
}

// True once the thread is asleep in the kernel, which a reader does only in its wait for bytes.
// The worker may still wait in a read of the port when the UI thread closes it: the close ends
// that read before it gives the file number back, and a reconnect right after finds the device
// free.
TEST(SerialPortTest, APortClosedWhileAReadWaitsOnItCanBeOpenedAgainAtOnce) {
    PtyPair pty;
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(pty.Path()));
    platform::WakeEvent wake;
    std::atomic<pid_t> readerThread{0};
    char buffer[64];
    auto reading = std::async(std::launch::async, [&] {
        readerThread = ::gettid();
        return port.Read(buffer, sizeof buffer, 60000, &wake);
    });
    ASSERT_TRUE(AwaitAsleep(readerThread, std::chrono::seconds(30))) << "the read never started waiting";

    EXPECT_TRUE(port.Close());
    ASSERT_EQ(reading.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the close left the read waiting";
    EXPECT_EQ(reading.get(), 0);
    platform::SerialPort again;
    EXPECT_TRUE(again.Open(pty.Path())) << again.LastErrorText();
    EXPECT_EQ(port.Read(buffer, sizeof buffer, 0, &wake), -1);
}

TEST(SerialPortTest, HangUpOfTheOtherSideIsAReadError) {
    PtyPair pty;
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(pty.Path()));
    pty.Send("CMD:00");
    pty.CloseMaster();
    std::string data;
    char buffer[64];
    long count = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        count = port.Read(buffer, sizeof buffer, 10);
        if (count < 0) break;
        data.append(buffer, static_cast<size_t>(count));
    }
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(port.IsGone()) << port.LastErrorText();
    EXPECT_FALSE(port.Write("CMD"));
    EXPECT_TRUE(port.IsGone()) << port.LastErrorText();
}

// Only the other side's hang-up counts as gone: not a quiet line, nor a port closed here.
TEST(SerialPortTest, AQuietOrClosedPortIsNotGone) {
    PtyPair pty;
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(pty.Path()));
    char buffer[64];
    EXPECT_EQ(port.Read(buffer, sizeof buffer, 0), 0);
    EXPECT_FALSE(port.IsGone());
    ASSERT_TRUE(port.Close());
    EXPECT_EQ(port.Read(buffer, sizeof buffer, 0), -1);
    EXPECT_FALSE(port.IsGone());
}

TEST(SerialPortTest, ErrorFlagsAreNoneOnAPtyAndRefusedWhenClosed) {
    PtyPair pty;
    platform::SerialPort port;
    uint32_t flags = 0xFF;
    EXPECT_FALSE(port.TakeErrorFlags(flags));
    EXPECT_EQ(flags, 0u);

    ASSERT_TRUE(port.Open(pty.Path()));
    pty.Send("CMD:0004\r\n");
    flags = 0xFF;
    EXPECT_TRUE(port.TakeErrorFlags(flags)) << port.LastErrorText();
    EXPECT_EQ(flags, 0u);
}

}  // namespace

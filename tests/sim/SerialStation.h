#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/CommandAnswerer.h"
#include "sim/FaultPlan.h"
#include "sim/LineFramer.h"
#include "sim/StationModel.h"

namespace ksvsim {

// Plays the station's terminal unit on a pseudo-terminal: a background thread reads command
// lines from the master side and writes the replies, spoiled by the faults asked for. The
// program under test opens SlavePath() as its serial port.
class SerialStation {
public:
    explicit SerialStation(StationModel model);
    ~SerialStation();
    SerialStation(const SerialStation&) = delete;
    SerialStation& operator=(const SerialStation&) = delete;

    // Opens the pty pair in raw mode and starts the thread; false with the reason in error.
    bool Start(std::string& error);
    // Ends the thread and closes the pty; held replies are dropped. Safe to call twice.
    void Stop();

    // The device path of the slave side, such as /dev/pts/4; empty before Start.
    const std::string& SlavePath() const { return m_slavePath; }

    void AddFault(const FaultRule& rule) { m_faults.Add(rule); }
    void ClearFaults() { m_faults.Clear(); }
    FaultPlan& Faults() { return m_faults; }
    // Sends the replies a Late fault holds back now.
    void ReleaseHeldReplies();
    // A deaf station reads nothing from the port, as one whose side has stopped: the program's
    // writes fill the pty's buffer and then take no more bytes.
    void SetDeaf(bool deaf);

    // Whether every line received and every write made is kept (ReceivedLines, Writes). A run of
    // hours keeps only how many there were: the logs would grow for as long as it lasts.
    void KeepTraffic(bool keep);
    // Every line received (without CR LF), accepted or not, in arrival order.
    std::vector<std::string> ReceivedLines() const;
    size_t ReceivedCount() const;
    // The received lines that were refused (bad checksum, malformed, too long).
    std::vector<std::string> RefusedLines() const;
    // Every ISDU read received (CommandAnswerer::IsduReads).
    std::vector<ReceivedIsduRead> IsduReads() const;
    // Every write received and refused by a fault (CommandAnswerer::RefusedWrites).
    std::vector<AppliedWrite> RefusedWrites() const;
    // Every clear received (CommandAnswerer::Clears).
    std::vector<ReceivedClear> Clears() const;
    // Every ISDU write received (CommandAnswerer::IsduWrites).
    std::vector<ReceivedIsduWrite> IsduWrites() const;
    // Every clock write, log clear, latch reset and device scan received (CommandAnswerer::StationWrites).
    std::vector<ReceivedStationWrite> StationWrites() const;
    // The bytes of every write made to the port, one entry per write, in order.
    std::vector<std::string> Writes() const;
    // Waits until at least count lines were received (or writes made); false on time-out.
    bool WaitForReceived(size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForWrites(size_t count, std::chrono::milliseconds timeout) const;
    // True once a CloseMidReply fault has closed the port.
    bool IsClosed() const;
    // Waits until a CloseMidReply fault has closed the port or Stop was called; false on time-out.
    bool WaitForEnd(std::chrono::milliseconds timeout) const;

    StationModel ModelSnapshot() const;
    void UpdateModel(const std::function<void(StationModel&)>& change);

private:
    struct HeldReply {
        std::chrono::steady_clock::time_point due;
        std::vector<std::string> writes;
        bool apart = false;  // each write but the last is read before the next goes out
    };

    void Run();
    void HandleLine(const std::string& line);
    // Turns reply lines into writes, applying the faults; returns false when the port was closed.
    bool SendReply(std::uint16_t code, std::optional<std::uint16_t> isduIndex, std::vector<MemberList> lines);
    // Apart: the program reads each write before the next goes out, so it sees the pieces apart.
    bool SendWrites(const std::vector<std::string>& writes, bool apart);
    bool WriteAll(const std::string& bytes);
    void SendDueHeldReplies(bool all);
    // Writes the bytes and waits for the program to read them (so a close cannot discard them);
    // false when the write failed.
    bool WriteAndAwaitRead(const std::string& bytes);
    void ClosePort();
    void Wake();
    int PollTimeoutMs() const;

    mutable std::mutex m_mutex;  // guards the model, the logs, the held replies and m_closed
    mutable std::condition_variable m_changed;
    StationModel m_model;
    CommandAnswerer m_answerer;
    FaultPlan m_faults;
    LineFramer m_framer;
    std::vector<std::string> m_received;
    std::vector<std::string> m_refused;
    std::vector<std::string> m_writes;
    size_t m_nReceived = 0;
    size_t m_nWrites = 0;
    bool m_bKeepTraffic = true;
    std::vector<HeldReply> m_held;
    std::string m_carried;  // a reply that goes out together with the next one
    bool m_releaseHeld = false;
    bool m_closed = false;
    bool m_started = false;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_deaf = false;

    int m_master = -1;
    // Kept open so that the program may close and reopen its side, and after the station stops
    // until it is destroyed: the system gives the terminal's number to no other process's station
    // meanwhile, so a program reconnecting to the stopped station's path never reaches another.
    int m_slave = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::string m_slavePath;
    std::thread m_thread;
};

}  // namespace ksvsim

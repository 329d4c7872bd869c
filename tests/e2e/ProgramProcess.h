#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The KSVTools program run as a process of its own, in a given current folder with its
// environment changed as asked, its standard output and error collected as they come. The
// program is killed when this object goes, and also when the test process dies.
class ProgramProcess {
public:
    // Variables to set (or, with a null value, to remove) in the program's environment.
    using Environment = std::map<std::string, std::optional<std::string>>;

    ProgramProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& folder, const Environment& changes);
    // Kills the program if it still runs.
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // Waits until the output holds the text; false when the program ended or the guard ran out
    // first.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds guard);
    // Waits until the program ends by itself: its exit status, or nothing when it was ended by a
    // signal or still runs when the guard runs out.
    std::optional<int> WaitForExit(std::chrono::milliseconds guard);
    void Kill();
    std::string Output();

private:
    void ReadOutput(int pipe);
    void Reap();

    pid_t m_pid = -1;
    int m_status = 0;
    bool m_reaped = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_output;
    bool m_outputClosed = false;
    std::thread m_reader;
};

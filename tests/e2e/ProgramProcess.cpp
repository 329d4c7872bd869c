#include "e2e/ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

std::vector<std::string> ChangedEnvironment(const ProgramProcess::Environment& changes) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        if (changes.count(variable.substr(0, variable.find('='))) == 0) variables.push_back(variable);
    }
    for (const auto& [name, value] : changes)
        if (value) variables.push_back(name + "=" + *value);
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProgramProcess::ProgramProcess(const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& folder, const Environment& changes) {
    // Everything the child needs is made before the fork: it only changes folder, redirects and
    // runs the program.
    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = ChangedEnvironment(changes);
    std::vector<char*> argv = Pointers(argumentTexts);
    std::vector<char*> envp = Pointers(variables);
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) return;
    const pid_t tests = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        // A test process that crashes or is killed on a time-out takes the program with it.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != tests) _exit(125);
        if (chdir(folder.c_str()) != 0) _exit(126);
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(output[1]);
    if (m_pid < 0) {
        close(output[0]);
        return;
    }
    m_reader = std::thread(&ProgramProcess::ReadOutput, this, output[0]);
}

ProgramProcess::~ProgramProcess() {
    Kill();
    if (m_reader.joinable()) m_reader.join();
}

void ProgramProcess::ReadOutput(int pipe) {
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(pipe, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        std::lock_guard lock(m_mutex);
        if (count <= 0) {
            m_outputClosed = true;
            m_changed.notify_all();
            break;
        }
        m_output.append(buffer, static_cast<size_t>(count));
        m_changed.notify_all();
    }
    close(pipe);
}

bool ProgramProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds guard) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, guard,
                       [&] { return m_output.find(text) != std::string::npos || m_outputClosed; });
    return m_output.find(text) != std::string::npos;
}

std::optional<int> ProgramProcess::WaitForExit(std::chrono::milliseconds guard) {
    if (!Started()) return std::nullopt;
    {
        // The output closes when the program has ended.
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, guard, [&] { return m_outputClosed; })) return std::nullopt;
    }
    Reap();
    if (!WIFEXITED(m_status)) return std::nullopt;
    return WEXITSTATUS(m_status);
}

void ProgramProcess::Kill() {
    if (!Started() || m_reaped) return;
    kill(m_pid, SIGKILL);
    Reap();
}

void ProgramProcess::Reap() {
    if (m_reaped) return;
    while (waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
    }
    m_reaped = true;
}

std::string ProgramProcess::Output() {
    std::lock_guard lock(m_mutex);
    return m_output;
}

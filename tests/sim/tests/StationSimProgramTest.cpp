/*
 * Runs the simulator as a separate program and talks to it over the pseudo-terminal it opens. A
 * test starts the process, reads the first line of its output, takes the device path from it and
 * connects a PtyClient there. The exit code is then checked, either after SIGTERM or after the
 * program has ended by itself.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PtyClient.h"

namespace {

// Runs ksv_station_sim with its output on a pipe; ends it with SIGTERM.
class StationSimProcess {
public:
    // The arguments are taken by value because argv only points into these strings, which must
    // live until execv has replaced the child.
    explicit StationSimProcess(std::vector<std::string> arguments) {
        int output[2];
        if (::pipe(output) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(output[1], STDOUT_FILENO);
            ::dup2(output[1], STDERR_FILENO);
            ::close(output[0]);
            std::vector<char*> argv{const_cast<char*>(KSV_STATION_SIM_PATH)};
            for (std::string& argument : arguments) argv.push_back(argument.data());
            // execv finds the end of the list by this null pointer.
            argv.push_back(nullptr);
            ::execv(KSV_STATION_SIM_PATH, argv.data());
            ::_exit(127);
        }
        ::close(output[1]);
        // The parent's write end is closed by now, so a read meets the end of the output once the
        // child is gone instead of blocking.
        m_output = ::fdopen(output[0], "r");
    }
    ~StationSimProcess() {
        // A child already waited for is skipped, since its process number may belong to another
        // process by then.
        if (m_pid > 0 && !m_waited) {
            ::kill(m_pid, SIGTERM);
            Wait();
        }
        if (m_output != nullptr) ::fclose(m_output);
    }

    // Blocks until a line comes; an empty string means a blank line, the end of the output or no
    // pipe.
    std::string ReadLine() {
        char line[512] = {};
        if (m_output == nullptr || ::fgets(line, sizeof line, m_output) == nullptr) return "";
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    int Stop() {
        ::kill(m_pid, SIGTERM);
        return Wait();
    }

    // Gives -1 when a signal killed the child, so a 0 from Stop shows that the program handled
    // SIGTERM and exited normally.
    int Wait() {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_waited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    FILE* m_output = nullptr;
    bool m_waited = false;
};

TEST(StationSimProgramTest, ServesTheDescribedStationWithTheFaultsAskedFor) {
    char folder[] = "/tmp/ksv_sim_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path description = std::filesystem::path(folder) / "station.json";
    {
        // The inner block closes the file, and so flushes it, before the simulator starts and
        // reads it.
        std::ofstream file(description);
        file << R"({"switches": "00000102", "faults": [{"kind": "badsum", "code": "0004"}]})";
    }
    StationSimProcess process({"--station", description.string(), "--fault", "resng:1100:1"});
    const std::string ready = process.ReadLine();
    // rfind with position 0 tests for a prefix; substr(4) then drops "PTY ".
    ASSERT_EQ(ready.rfind("PTY /dev/pts/", 0), 0u) << ready;
    PtyClient client(ready.substr(4));
    ASSERT_TRUE(client.IsOpen());

    // SUM is the low byte of the sum of all characters before "SUM": here 938, or 0x3AA, which
    // gives AA.
    ASSERT_TRUE(client.Write("CMD:0004,CNT:01,SUM:AA\r\n"));
    EXPECT_EQ(client.ReadLines(1), "CMD:0004,CNT:01,DATA:00000102,SUM:AE\r\n");  // the right sum is AD
    ASSERT_TRUE(client.Write("CMD:1100,CNT:02,SUM:A9\r\n"));
    EXPECT_EQ(client.ReadLines(1), "CMD:1100,CNT:02,RES:NG,SUM:8E\r\n");
    // The fault was asked for once, so the same command now succeeds.
    ASSERT_TRUE(client.Write("CMD:1100,CNT:03,SUM:AA\r\n"));
    EXPECT_EQ(client.ReadLines(1), "CMD:1100,CNT:03,RES:OK,SUM:94\r\n");
    EXPECT_EQ(process.Stop(), 0);
    std::filesystem::remove_all(folder);
}

TEST(StationSimProgramTest, EndsByItselfOnceAFaultHasClosedThePort) {
    StationSimProcess process({"--station", KSV_SIM_STATIONS_DIR "/sample.json", "--fault", "close"});
    const std::string ready = process.ReadLine();
    ASSERT_EQ(ready.rfind("PTY /dev/pts/", 0), 0u) << ready;
    PtyClient client(ready.substr(4));
    ASSERT_TRUE(client.IsOpen());
    ASSERT_TRUE(client.Write("CMD:0004,CNT:01,SUM:AA\r\n"));
    EXPECT_EQ(client.ReadLines(1), "CMD:0004,CNT:01,DAT");  // half of the reply
    EXPECT_TRUE(client.Failed());
    // No signal is sent here: the wait returns only if the program ends by itself.
    EXPECT_EQ(process.Wait(), 0);
}

TEST(StationSimProgramTest, RefusesAMissingDescriptionOrAWrongFault) {
    StationSimProcess missing({"--station", "/nonexistent/station.json"});
    EXPECT_NE(missing.ReadLine().find("/nonexistent/station.json"), std::string::npos);
    // The exit code tells the cases apart: 1 for a description that can't be loaded, 2 for a wrong
    // fault argument.
    EXPECT_EQ(missing.Wait(), 1);

    StationSimProcess wrongFault({"--station", KSV_SIM_STATIONS_DIR "/sample.json", "--fault", "noise"});
    EXPECT_NE(wrongFault.ReadLine().find("unknown fault"), std::string::npos);
    EXPECT_EQ(wrongFault.Wait(), 2);
}

}  // namespace

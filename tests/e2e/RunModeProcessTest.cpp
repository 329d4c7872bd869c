/*
 * Runs the built KSVTools program as a child process and checks from outside how its arguments
 * choose the run mode, the debug file it writes and whether it holds the single-instance lock. Its
 * evidence is the program's output, the files in its current folder and a lock probe taken from
 * the test process. A test starts the program through StartUp, which returns once the output shows
 * the program is up, so output and lock are looked at only after that. One further test uses
 * /bin/sleep in place of KSVTools to check that a started process ends with its starter.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "comm/serial/trace/FileTextWait.h"
#include "e2e/ProgramProcess.h"
#include "platform/SingleInstanceLock.h"

namespace {

using std::chrono::milliseconds;
using Arguments = std::vector<std::string>;

constexpr milliseconds kGenerous{60000};  // a bound against hanging, never a speed goal
constexpr const char* kOldTrace = "old trace\n";
// Traced once the program has loaded the second standard definition, just before it opens
// the connection dialog.
constexpr const char* kUpLine = "IODD-StandardDefinitions1.1.xml";
constexpr const char* kTraceWindowLine = "コマンドトレース画面表示";

// A file that cannot be opened gives nullopt, an empty one gives an empty string, so comparing the
// result with an expected text also fails when the file is gone.
std::optional<std::string> Content(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The program started as a user would, headless, with temporary folders as its current folder,
// its per-user data folder and its runtime folder. Instances share the runtime folder, so they
// see each other; each one gets a current folder of its own unless told to share one.
class RunModeProcessTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::is_regular_file(kProgram)) << "build KSVTools first: " << kProgram;
        char pattern[] = "/tmp/ksv-runmode-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
        // m_root is set only after it succeeds, which is what TearDown tests before removing
        // anything.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        std::filesystem::create_directory(Root() / "data");
        std::filesystem::create_directory(Root() / "run");
        // The XDG convention wants a runtime folder open to its owner alone.
        std::filesystem::permissions(Root() / "run", std::filesystem::perms::owner_all);
    }

    void TearDown() override {
        if (!m_root.empty()) std::filesystem::remove_all(m_root);
    }

    const std::filesystem::path& Root() const { return m_root; }

    // A fresh current folder holding old files of both debug-file names.
    std::filesystem::path NewFolder() {
        const std::filesystem::path folder = Root() / ("cwd" + std::to_string(++m_nFolders));
        std::filesystem::create_directory(folder);
        // Each stream is a temporary closed at the end of its statement, so the old text is in the
        // file before a program can start there.
        for (const char* name : {"DebugFile.dbg", "DebugFile.txt"}) std::ofstream(folder / name) << kOldTrace;
        return folder;
    }

    std::unique_ptr<ProgramProcess> Start(const Arguments& arguments, const std::filesystem::path& folder) {
        const ProgramProcess::Environment changes{
            {"QT_QPA_PLATFORM", "offscreen"},
            {"KSV_DEBUG_OUTPUT", "1"},
            {"XDG_DATA_HOME", (Root() / "data").string()},
            {"XDG_RUNTIME_DIR", (Root() / "run").string()},
            {"DISPLAY", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
        };
        auto process = std::make_unique<ProgramProcess>(kProgram, arguments, folder.string(), changes);
        // EXPECT and not ASSERT, since a fatal assertion can only stand in a function returning
        // void.
        EXPECT_TRUE(process->Started());
        return process;
    }
    // Starts the program and waits until it stands at its connection dialog.
    std::unique_ptr<ProgramProcess> StartUp(const Arguments& arguments, const std::filesystem::path& folder) {
        auto process = Start(arguments, folder);
        EXPECT_TRUE(process->WaitForOutput(kUpLine, kGenerous)) << process->Output();
        return process;
    }

    // Tries to take the same lock from the test process, with the runtime folder pointed at the
    // one the programs were given. Only HeldByAnother counts as held.
    bool LockIsHeld() const {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // Copied, because setenv may invalidate the pointer that getenv returned.
        const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_RUNTIME_DIR", (Root() / "run").c_str(), 1);
        platform::SingleInstanceLock probe;
        const bool held = probe.Take("xjulhhv") == platform::SingleInstanceLock::Result::HeldByAnother;
        if (saved)
            setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        return held;
    }

    static constexpr const char* kProgram = KSV_BINARY_DIR "/KSVTools";
    std::filesystem::path m_root;
    int m_nFolders = 0;
};

TEST_F(RunModeProcessTest, ArgumentsGiveTheRunModeItsDebugFileAndTheLock) {
    // Only a single argument spelled exactly selects a mode: a trailing space, another case or a
    // second argument falls back to mode 0. Modes 1 and 2 run without the lock.
    const struct {
        Arguments arguments;
        int mode;
        const char* debugFile;  // null: none
        bool locked;
    } cases[] = {
        {{}, 0, nullptr, true},
        {{"GetDebugFile"}, 1, "DebugFile.dbg", false},
        {{"GetDebugFile_"}, 2, "DebugFile.txt", false},
        {{"Factory"}, 3, "DebugFile.dbg", true},
        {{"Factory "}, 0, nullptr, true},
        {{"factory"}, 0, nullptr, true},
        {{"GetDebugFile", "x"}, 0, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const std::filesystem::path folder = NewFolder();
        auto program = StartUp(c.arguments, folder);
        const std::string output = program->Output();
        // The line end is part of the search so that a longer number cannot match, as "RunMode 1"
        // would in "RunMode 10".
        EXPECT_NE(output.find("RunMode " + std::to_string(c.mode) + "\r\n"), std::string::npos) << output;
        EXPECT_EQ(LockIsHeld(), c.locked);
        // The trace window opens before the main window loads anything.
        const size_t traceWindow = output.find(kTraceWindowLine);
        EXPECT_EQ(traceWindow != std::string::npos, c.mode == 2);
        if (c.mode == 2) {
            EXPECT_LT(traceWindow, output.find("標準定義ファイル読込"));
        }
        for (const char* name : {"DebugFile.dbg", "DebugFile.txt"}) {
            if (c.debugFile != nullptr && std::string(name) == c.debugFile) {
                // Replaced: the program's own trace from its first byte on.
                EXPECT_TRUE(WaitForFileText(folder / name, kUpLine, kGenerous)) << name;
                EXPECT_EQ(Content(folder / name)->find(kOldTrace), std::string::npos) << name;
                // Exactly thirteen bytes stand before the word, so anything left or added ahead of
                // the first trace line shows up here.
                EXPECT_EQ(Content(folder / name)->find("RunMode"), 13u) << name;
            } else {
                // The debug file this mode does not use must still hold its old text.
                EXPECT_EQ(Content(folder / name), kOldTrace) << name;
            }
        }
        // The rounds share one runtime folder, so a lock outliving its program would make the next
        // locking case fail to start.
        program->Kill();
        EXPECT_FALSE(LockIsHeld());
    }
}

TEST_F(RunModeProcessTest, BesideARunningInstanceOnlyTheDebugModesStart) {
    for (const Arguments& first : {Arguments{}, Arguments{"Factory"}}) {
        const std::filesystem::path firstFolder = NewFolder();
        auto running = StartUp(first, firstFolder);
        // The normal mode writes no debug file, so the old text is what to expect. Factory must
        // have its trace on disk first, or the copy taken next would hold too little to compare
        // with.
        ASSERT_TRUE(
            WaitForFileText(firstFolder / "DebugFile.dbg", first.empty() ? kOldTrace : kUpLine, kGenerous));
        const std::optional<std::string> firstDebugFile = Content(firstFolder / "DebugFile.dbg");
        for (const Arguments& second : {Arguments{}, Arguments{"Factory"}}) {
            SCOPED_TRACE(testing::PrintToString(first) + " then " + testing::PrintToString(second));
            // Started in the first one's folder on purpose: a refused Factory that opened its
            // debug file before looking at the lock would wipe the running one's trace.
            auto refused = Start(second, firstFolder);
            EXPECT_EQ(refused->WaitForExit(kGenerous), 0);
            // The cut to 300 characters only keeps a failure message short.
            EXPECT_EQ(refused->Output().substr(0, 300), "");
            // A prefix is compared, not the whole, since the running instance may go on adding to
            // its trace.
            EXPECT_TRUE(Content(firstFolder / "DebugFile.dbg")->starts_with(*firstDebugFile));
        }
        for (const Arguments& second : {Arguments{"GetDebugFile"}, Arguments{"GetDebugFile_"}}) {
            SCOPED_TRACE(testing::PrintToString(first) + " then " + testing::PrintToString(second));
            auto beside = StartUp(second, NewFolder());
            beside->Kill();
        }
        // The debug instances that came and went must not have cost the first one its lock.
        EXPECT_TRUE(LockIsHeld());
    }
}

TEST_F(RunModeProcessTest, DebugModeRunningAloneLetsTheNormalModeStart) {
    for (const char* mode : {"GetDebugFile", "GetDebugFile_"}) {
        SCOPED_TRACE(mode);
        // Kept in a variable so that the debug instance is still there while the normal one
        // starts.
        auto debug = StartUp({mode}, NewFolder());
        auto normal = StartUp({}, NewFolder());
        EXPECT_TRUE(LockIsHeld());
    }
}

TEST_F(RunModeProcessTest, InstanceKilledWithSigkillDoesNotBlockTheNextStart) {
    auto killed = StartUp({}, NewFolder());
    killed->Kill();
    // Both instances use the same runtime folder, so whatever the killed one leaves there is what
    // this one meets.
    auto next = StartUp({}, NewFolder());
    EXPECT_TRUE(LockIsHeld());
}

// A test process that dies before its teardown must not leave the program running: a process
// that started one is killed, and the program has to end with it.
TEST(ProgramProcessTest, ProgramEndsWhenTheProcessThatStartedItDies) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t starter = fork();
    ASSERT_GE(starter, 0);
    // The forked copy must never return into the test framework, so it leaves by _exit or waits
    // here to be killed.
    if (starter == 0) {
        ProgramProcess program("/bin/sleep", {"1000"}, "/", {});
        const pid_t pid = program.Pid();
        if (write(report[1], &pid, sizeof pid) != sizeof pid) _exit(1);
        for (;;) pause();
    }
    // With the parent's write end closed, a starter that dies early can end the poll with a
    // hang-up; the read then gives 0 bytes and reported is false.
    close(report[1]);
    pid_t program = 0;
    pollfd sent{report[0], POLLIN, 0};
    const bool reported = poll(&sent, 1, static_cast<int>(kGenerous.count())) == 1 &&
                          read(report[0], &program, sizeof program) == sizeof program;
    close(report[0]);
    // The program is the starter's child, so waitpid cannot watch it from here. A pidfd can, and
    // it stays bound to this process even if the number is reused. It is opened before the starter
    // is killed, while the program should still be running.
    const int programHandle = reported && program > 0 ? static_cast<int>(syscall(SYS_pidfd_open, program, 0)) : -1;
    kill(starter, SIGKILL);
    // The starter is killed and reaped before the assertion, so a failure leaves no starter
    // behind.
    waitpid(starter, nullptr, 0);
    ASSERT_GE(programHandle, 0);

    // A pidfd becomes readable when its process ends.
    pollfd ended{programHandle, POLLIN, 0};
    const bool endedWithIt = poll(&ended, 1, static_cast<int>(kGenerous.count())) == 1;
    // A program that outlived its starter is ended here, or the failed test would leave it
    // sleeping.
    if (!endedWithIt) syscall(SYS_pidfd_send_signal, programHandle, SIGKILL, nullptr, 0);
    close(programHandle);
    EXPECT_TRUE(endedWithIt);
}

}  // namespace

/*
 * Checks who may hold a SingleInstanceLock and in which folder its file lies. EnvScope points the
 * XDG variables into a temporary folder before a lock is taken, because the place of the file
 * depends on them. Competing holders are two lock objects in one process, or a forked child
 * against its parent.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/SingleInstanceLock.h"
#include "platform/UserDataFolder.h"

namespace {

using platform::SingleInstanceLock;
using Result = SingleInstanceLock::Result;

// Sets or unsets one environment variable for a test and puts the old value back.
class EnvScope {
public:
    EnvScope(const char* name, const std::optional<std::string>& value) : m_name(name) {
        // The old value is copied before setenv or unsetenv runs, since either may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    // Only the pointer is kept, so the name has to outlive the scope, as the string literals in
    // the tests do.
    const char* m_name;
    std::optional<std::string> m_old;
};

class SingleInstanceLockTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksv-lock-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    std::string m_root;
};

TEST_F(SingleInstanceLockTest, RuntimeFolderIsTheRuntimeVariableElseTheUserDataFolder) {
    EnvScope data("XDG_DATA_HOME", m_root + "/data");
    {
        EnvScope runtime("XDG_RUNTIME_DIR", m_root + "/run");
        EXPECT_EQ(platform::RuntimeFolder(), m_root + "/run/");
    }
    for (const std::optional<std::string>& runtime :
         {std::optional<std::string>(), std::optional<std::string>("relative/run")}) {
        EnvScope unset("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(platform::RuntimeFolder(), m_root + "/data/VRK/KSVTools/");
    }
}

TEST_F(SingleInstanceLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    EnvScope runtime("XDG_RUNTIME_DIR", m_root);
    SingleInstanceLock first;
    SingleInstanceLock second;
    EXPECT_EQ(first.Take("xjulhhv"), Result::Taken);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_root + "/xjulhhv"));
    EXPECT_EQ(second.Take("xjulhhv"), Result::HeldByAnother);
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_EQ(second.Take("xjulhhv"), Result::Taken);
    EXPECT_TRUE(second.IsHeld());
}

TEST_F(SingleInstanceLockTest, WithoutRuntimeVariableTheLockIsMadeInTheDataFolderItCreates) {
    EnvScope runtime("XDG_RUNTIME_DIR", std::nullopt);
    EnvScope data("XDG_DATA_HOME", m_root + "/fresh");
    SingleInstanceLock lock;
    EXPECT_EQ(lock.Take("xjulhhv"), Result::Taken);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_root + "/fresh/VRK/KSVTools/xjulhhv"));
}

TEST_F(SingleInstanceLockTest, RuntimeFolderThatCannotHoldFilesLeavesTheLockUnavailable) {
    // A regular file stands where the folder should be, so nothing can be created below it.
    std::ofstream(m_root + "/file") << "x";
    EnvScope runtime("XDG_RUNTIME_DIR", m_root + "/file");
    SingleInstanceLock lock;
    EXPECT_EQ(lock.Take("xjulhhv"), Result::Unavailable);
    EXPECT_FALSE(lock.IsHeld());
}

TEST_F(SingleInstanceLockTest, ProcessKilledWhileHoldingTheLockDoesNotBlockTheNext) {
    EnvScope runtime("XDG_RUNTIME_DIR", m_root);
    // The child reports through this pipe once it has tried the lock; without that, the parent
    // could get there first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceLock held;
        const char taken = held.Take("xjulhhv") == Result::Taken ? 'y' : 'n';
        if (write(ready[1], &taken, 1) != 1) _exit(1);
        // The child stays here until it is killed, so it never returns into the test run or
        // removes the folder in TearDown.
        for (;;) pause();
    }
    // With the parent's write end closed, the read below gets end of file instead of hanging if
    // the child dies early.
    close(ready[1]);
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    close(ready[0]);
    EXPECT_EQ(taken, 'y');

    SingleInstanceLock next;
    EXPECT_EQ(next.Take("xjulhhv"), Result::HeldByAnother);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // kill only sends the signal; waiting for the child makes sure that it has ended and its files
    // are closed before the lock is tried again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(next.Take("xjulhhv"), Result::Taken);
}

}  // namespace

/*
 * Checks the owner-only files that OsFile creates, writes and closes, using real files. SetUp
 * gives each test a new temporary folder, and TearDown empties and removes it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/OsFile.h"

namespace {

using platform::OsFile;

class OsFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the pattern must be a writable array.
        char pattern[] = "/tmp/osfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        // rmdir removes only an empty folder, so a file a test creates under another name has to
        // be added here.
        for (const char* name : {"/new", "/old"}) std::remove((m_dir + name).c_str());
        rmdir(m_dir.c_str());
    }
    static unsigned Mode(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777u : 0u;
    }
    static std::string Content(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    std::string m_dir;
};

TEST_F(OsFileTest, APrivateFileIsForItsOwnerOnlyAlsoWhenItReplacesAFileOthersCouldRead) {
    // With a mask of 0 the system takes no permission bits away, so the 0600 below must come from
    // CreatePrivate itself.
    const mode_t previousMask = umask(0);
    const std::string fresh = m_dir + "/new";
    const int created = OsFile::CreatePrivate(fresh);
    umask(previousMask);
    ASSERT_NE(created, OsFile::kInvalidFile);
    EXPECT_TRUE(OsFile::Write(created, "abc"));
    EXPECT_TRUE(OsFile::Close(created));
    EXPECT_EQ(Mode(fresh), 0600u);
    EXPECT_EQ(Content(fresh), "abc");

    const std::string old = m_dir + "/old";
    // The old content is longer than the new one, so a file that was not truncated would show its
    // tail after "new".
    std::ofstream(old) << "an older and longer content";
    ASSERT_EQ(chmod(old.c_str(), 0644), 0);
    const int replaced = OsFile::CreatePrivate(old);
    ASSERT_NE(replaced, OsFile::kInvalidFile);
    EXPECT_TRUE(OsFile::Write(replaced, "new"));
    EXPECT_TRUE(OsFile::Close(replaced));
    EXPECT_EQ(Mode(old), 0600u);
    EXPECT_EQ(Content(old), "new");
}

TEST_F(OsFileTest, AFileInAMissingFolderIsNotCreatedAndAnInvalidHandleDoesNotClose) {
    EXPECT_EQ(OsFile::CreatePrivate(m_dir + "/missing/file"), OsFile::kInvalidFile);
    EXPECT_FALSE(OsFile::Close(OsFile::kInvalidFile));
}

}  // namespace

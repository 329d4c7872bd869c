/*
 * Checks the exact bytes that tracing sends to stderr and to the debug file, and how the log
 * manager words levels and parses error codes. The fixture freezes the clock at 09:05:03:007, so
 * the time prefix can be compared literally. DebugFile is a single shared instance that outlives a
 * test, so each fixture test hands it back closed. The LogManager tests need neither clock nor
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "comm/serial/trace/DebugFile.h"
#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"
#include "platform/Clock.h"

namespace {

// Binary mode keeps CR LF and zero bytes as written. A file that cannot be opened reads as empty
// text.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DebugTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::LocalTime time;
        time.hour = 9;
        time.minute = 5;
        time.second = 3;
        time.millisecond = 7;
        platform::Clock::SetFakeLocalTime(time);
        // The process id keeps test processes running in parallel off each other's file.
        m_path = std::filesystem::temp_directory_path() /
                 ("ksv_debugfile_" + std::to_string(::getpid()) + ".dbg");
    }
    void TearDown() override {
        // The file is closed before it is removed, and the clock is restored last because Close
        // stamps its end line with the current time.
        DebugFile::GetInstance().Close();
        std::filesystem::remove(m_path);
        platform::Clock::UseSystemClock();
    }
    std::filesystem::path m_path;
};

TEST_F(DebugTraceTest, WithoutDebugFileReachesOnlyDebuggerOutput) {
    testing::internal::CaptureStderr();
    DebugTrace("value %d\n", 42);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "09:05:03:007 value 42\n");
}

TEST_F(DebugTraceTest, DebugFileGetsPrefixAndMessageAndEndLine) {
    ASSERT_TRUE(DebugFile::GetInstance().Create(m_path.string()));
    testing::internal::CaptureStderr();
    DebugTrace("abc\r\n");
    // Close writes the stamped EOF line itself, so it must run before the file is read.
    DebugFile::GetInstance().Close();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadAll(m_path), "09:05:03:007 abc\r\n09:05:03:007 **********************EOF****************************");
}

TEST_F(DebugTraceTest, WideTraceIsWrittenAsUtf16) {
    ASSERT_TRUE(DebugFile::GetInstance().Create(m_path.string()));
    testing::internal::CaptureStderr();
    DebugTraceW("\xE3\x81\x82%d", 1);  // "あ1"
    testing::internal::GetCapturedStderr();
    // Explicit lengths are needed because the text holds zero bytes: 13 prefix characters take 26
    // bytes. The literals are split so that a digit after \0 is not read as part of an octal
    // escape. U+3042 is stored low byte first, as 42 30, with no byte order mark.
    const std::string expected = std::string("0\0" "9\0:\0" "0\0" "5\0:\0" "0\0" "3\0:\0" "0\0" "0\0" "7\0 \0", 26) +
                                 std::string("\x42\x30" "1\0", 4);
    EXPECT_EQ(ReadAll(m_path), expected);
}

// The limit applies to the message alone; the 13 prefix characters come on top of it.
TEST_F(DebugTraceTest, MessageOf4095CharactersIsTracedWholeAndLongerIsCut) {
    testing::internal::CaptureStderr();
    DebugTrace("%s", std::string(4095, 'x').c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "09:05:03:007 " + std::string(4095, 'x'));
    testing::internal::CaptureStderr();
    DebugTrace("%s", std::string(5000, 'y').c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "09:05:03:007 " + std::string(4095, 'y'));
}

TEST_F(DebugTraceTest, FailedDebugFileReportsFileNg) {
    DebugFile::GetInstance().SetHandle(-1);
    testing::internal::CaptureStderr();
    DebugTrace("x");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "09:05:03:007 xFile NG\nFile NG\n");
    // The handle lives on in the shared instance, so -1 must not remain for TearDown's Close or a
    // later test.
    DebugFile::GetInstance().SetHandle(DebugFile::kNoFile);
}

// The text ends in a percent sign to prove it is written as data, not used as a format. Level 7
// has no word and gets the bare text.
TEST(LogManagerTest, WritesEachLevelWordExactly) {
    const struct {
        int32_t level;
        const char* expected;
    } cases[] = {
        {FATAL, "  FATAL : 100%"}, {ERROR, "  ERROR : 100%"}, {WARN, "  WARN : 100%"},
        {INFO, "  INFO : 100%"},   {DEBUG, "  DEBUG : 100%"}, {TRACE, "  TRACE : 100%"},
        {7, "100%"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        LogManager::GetInstance().WriteLog(c.level, "100%");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << c.level;
    }
}

// Parsing stops at the first character that is not a hex digit, so "E2,10" gives 0xE2. Reset
// clears code, unit and kind but leaves flag at 1.
TEST(LogManagerTest, SetComErrorTakesLeadingHexNumber) {
    LogManager& log = LogManager::GetInstance();
    log.SetComError("4000", ComErrInfo::kNoUnit, 2);
    EXPECT_EQ(log.m_comErr.code, 0x4000);
    EXPECT_EQ(log.m_comErr.unit, 255);
    EXPECT_EQ(log.m_comErr.kind, 2);
    EXPECT_EQ(log.m_comErr.flag, 1);
    log.SetComError("0000", 3, 7);
    EXPECT_EQ(log.m_comErr.code, 0);
    log.SetComError("E2,10", 3, 7);
    EXPECT_EQ(log.m_comErr.code, 0xE2);
    log.m_comErr.Reset();
    EXPECT_EQ(log.m_comErr.code, 0);
    EXPECT_EQ(log.m_comErr.unit, 0);
    EXPECT_EQ(log.m_comErr.kind, 0);
    EXPECT_EQ(log.m_comErr.flag, 1);
}

}  // namespace

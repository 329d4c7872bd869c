/*
 * Covers the text file helper: rewriting a file, formatted writes, reading line by line, and two
 * static functions for CSV fields and the program's folder. The failures tested must return false
 * and also leave text on stderr, so the fixture captures stderr for the whole test and Trace hands
 * out what has come since it was last called. Each fixture test gets its own ControlFile and a
 * folder that is deleted afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "comm/serial/trace/ControlFile.h"
#include "platform/Clock.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream closes on return, so the bytes are in the file before the code under test opens it.
void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class ControlFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::LocalTime time;
        time.hour = 9;
        time.minute = 5;
        time.second = 3;
        time.millisecond = 7;
        platform::Clock::SetFakeLocalTime(time);
        m_folder = std::filesystem::temp_directory_path() / ("ksv_controlfile_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        testing::internal::CaptureStderr();
    }
    void TearDown() override {
        m_file.CloseFile();
        testing::internal::GetCapturedStderr();
        std::filesystem::remove_all(m_folder);
        platform::Clock::UseSystemClock();
    }
    // Reading the text ends the capture, so a new one starts at once. A call whose result is
    // ignored just clears what came before.
    std::string Trace() {
        std::string trace = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        return trace;
    }
    std::filesystem::path m_folder;
    ControlFile m_file;
};

// The old content is the longer one: without truncation, 100 - 60 = 40 old characters would remain
// after the new text.
TEST_F(ControlFileTest, FileRewrittenShorterHoldsOnlyTheNewText) {
    const auto path = m_folder / "index.txt";
    WriteAll(path, std::string(100, 'o'));
    ASSERT_TRUE(m_file.OpenSpecifiedReWriteFile(path.string()));
    ASSERT_TRUE(m_file.WriteFileTextA("%s", std::string(60, 'n').c_str()));
    m_file.CloseFile();
    EXPECT_EQ(ReadAll(path), std::string(60, 'n'));
}

TEST_F(ControlFileTest, RewriteCreatesAMissingFileAndTracesIt) {
    const auto path = m_folder / "new.txt";
    Trace();
    ASSERT_TRUE(m_file.OpenSpecifiedReWriteFile(path.string()));
    EXPECT_NE(Trace().find("ControlFile::OpenSpecifiedReWriteFile("), std::string::npos);
    ASSERT_TRUE(m_file.WriteFileTextA("%s,%d\r\n", "a", 12));
    m_file.CloseFile();
    EXPECT_EQ(ReadAll(path), "a,12\r\n");
}

TEST_F(ControlFileTest, OpenFailuresAreTracedAndWritesThenFail) {
    Trace();
    EXPECT_FALSE(m_file.OpenSpecifiedReadFile((m_folder / "missing.txt").string()));
    EXPECT_NE(Trace().find("09:05:03:007 ControlFile::OpenSpecifiedReadFile("), std::string::npos);

    // Rewriting creates a missing file, but not the missing folder above it.
    const std::string missingFolder = (m_folder / "no" / "such.txt").string();
    EXPECT_FALSE(m_file.OpenSpecifiedReWriteFile(missingFolder));
    // The line names the file and why it did not open.
    EXPECT_NE(Trace().find("ControlFile::OpenSpecifiedReWriteFile("), std::string::npos);
    // Opened again because the Trace call above has already emptied the capture.
    EXPECT_FALSE(m_file.OpenSpecifiedReWriteFile(missingFolder));
    EXPECT_NE(Trace().find(missingFolder + ": No such file or directory\r\n"), std::string::npos);
    // The failed open is not taken for "no file": the write itself fails.
    EXPECT_FALSE(m_file.WriteFileTextA("x"));
    // After a failed open the write reports only this text, without the function name that a write
    // with no open attempted gets in the next test.
    EXPECT_EQ(Trace(), "x" "File \xE6\x9B\xB8\xE3\x81\x8D\xE8\xBE\xBC\xE3\x81\xBF\xE5\xA4\xB1\xE6\x95\x97"
                       "\xE3\x81\x97\xE3\x81\x9F\r\n");  // File 書き込み失敗した
}

TEST_F(ControlFileTest, WriteWithoutFileIsRefusedAndTraced) {
    Trace();
    EXPECT_FALSE(m_file.WriteFileTextA("abc%d", 1));
    const std::string trace = Trace();
    EXPECT_EQ(trace.rfind("abc1", 0), 0u) << trace;  // the text goes to the debugger output first
    EXPECT_NE(trace.find("ControlFile::WriteFileTextA("), std::string::npos);
}

TEST_F(ControlFileTest, ReadsLineByLineWithTheirLineEnds) {
    const auto path = m_folder / "lines.txt";
    // Japanese text stays the same characters: UTF-8 in, UTF-8 out.
    WriteAll(path, "a,b,c\r\n\xE3\x81\x82\xE3\x81\x84\r\nlast");
    ASSERT_TRUE(m_file.OpenSpecifiedReadFile(path.string()));
    // The call appends to the text it is given, which is why the string is cleared between the
    // later reads.
    std::string text = "kept:";
    ASSERT_TRUE(m_file.ReadOneLineFromFileW(text));
    EXPECT_EQ(text, "kept:a,b,c\r\n");
    text.clear();
    ASSERT_TRUE(m_file.ReadOneLineFromFileW(text));
    EXPECT_EQ(text, "\xE3\x81\x82\xE3\x81\x84\r\n");
    text.clear();
    ASSERT_TRUE(m_file.ReadOneLineFromFileW(text));
    EXPECT_EQ(text, "last");
    text.clear();
    // The end of the file is no failure: the call returns true and adds nothing, so a caller has
    // to look for empty text. A blank line differs, since it still brings its line end.
    ASSERT_TRUE(m_file.ReadOneLineFromFileW(text));
    EXPECT_EQ(text, "");
}

TEST_F(ControlFileTest, OverlongLineComesInPieces) {
    const auto path = m_folder / "long.txt";
    WriteAll(path, std::string(6000, 'x') + "\n");
    ASSERT_TRUE(m_file.OpenSpecifiedReadFile(path.string()));
    std::string first;
    ASSERT_TRUE(m_file.ReadOneLineFromFileW(first));
    // One call yields at most 4999 of these characters, with no line end to close the piece. The
    // other 6000 - 4999 = 1001 follow in the next call, together with the line end.
    EXPECT_EQ(first, std::string(4999, 'x'));
    std::string rest;
    ASSERT_TRUE(m_file.ReadOneLineFromFileW(rest));
    EXPECT_EQ(rest, std::string(1001, 'x') + "\n");
}

TEST_F(ControlFileTest, ReadWithoutFileFailsWithTrace) {
    std::string text;
    Trace();
    EXPECT_FALSE(m_file.ReadOneLineFromFileW(text));
    EXPECT_NE(Trace().find("ControlFile::ReadOneLineFromFileW("), std::string::npos);
}

// Fields count from 0, and the line end is not part of the last one. A missing field and an empty
// one both give empty text, so the result does not tell them apart.
TEST(ControlFileCsvTest, GetCsvFieldTakesTheNthField) {
    const struct {
        uint8_t index;
        const char* text;
        const char* expected;
    } cases[] = {
        {0, "a,b,c\r\n", "a"}, {2, "a,b,c\r\n", "c"}, {3, "a,b,c\r\n", ""}, {1, "a,,b", ""},
        {2, "a,,b", "b"},      {1, "x,last", "last"}, {0, "", ""},         {0, "\r\n", ""},
        {1, "1234,C:/iodd/file.xml,5\r\n", "C:/iodd/file.xml"},
    };
    for (const auto& c : cases) {
        // int{} prints the index as a number; a uint8_t would come out as a character.
        EXPECT_EQ(ControlFile::GetCsvField(c.index, c.text), c.expected) << int{c.index} << " of " << c.text;
    }
}

TEST(ControlFileFolderTest, GetModuleFolderIsTheTestProgramsFolder) {
    const std::string folder = ControlFile::GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // canonical drops the final slash and resolves links, so both sides compare as the same
    // directory.
    EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").parent_path(),
              std::filesystem::canonical(folder));
}

}  // namespace

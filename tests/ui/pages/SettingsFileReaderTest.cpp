/*
 * Checks how SettingsFileReader takes lines, quoted values, a unit count and unit words out of a
 * settings file. Except for the value extraction, which works on a string alone, the tests write
 * bytes to a temporary file and open a reader on it. Table-driven cases use a new reader each
 * time, so no read position carries over.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "ui/pages/SettingsFileReader.h"

namespace {

class SettingsFileReaderTest : public testing::Test {
protected:
    // Binary mode keeps "\r\n" as written on every platform. The temporary stream closes at the
    // end of its statement, so the bytes are in the file before a reader opens it. Each call
    // overwrites the same file.
    std::string Write(const std::string& bytes) {
        const std::string path = dir.filePath("f.cnf").toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(SettingsFileReaderTest, ALineIsReadWithItsEndsUpToTheBufferAndNoFurther) {
    // With its line feed this line is kLineBuffer - 1 bytes, the longest read in one step; one
    // more 'x' splits it.
    const std::string longest(SettingsFileReader::kLineBuffer - 2, 'x');
    SettingsFileReader reader;
    ASSERT_TRUE(reader.Open(Write("\"a\"=\"1\"\r\n" + longest + "\n" + longest + "x\n" + "tail")));
    std::string line;
    ASSERT_TRUE(reader.ReadOneLineFromFile(line));
    EXPECT_EQ(line, "\"a\"=\"1\"\r\n");
    ASSERT_TRUE(reader.ReadOneLineFromFile(line));
    EXPECT_EQ(line, longest + "\n");
    // 2,047 bytes and no line feed yet: the step fails and the line feed is still unread.
    EXPECT_FALSE(reader.ReadOneLineFromFile(line));
    ASSERT_TRUE(reader.ReadOneLineFromFile(line));
    EXPECT_EQ(line, "\n");
    // The file ends before the line's line feed.
    EXPECT_FALSE(reader.ReadOneLineFromFile(line));
    EXPECT_FALSE(reader.ReadOneLineFromFile(line));
}

TEST_F(SettingsFileReaderTest, TheValueLiesBetweenEqualsPlusTwoOrTheFirstByteAndTheNextQuote) {
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"\"UnitNum\"=\"3\"\r\n", "3"},   {"\"x\"=\"00010828\"\r\n", "00010828"},
        {"\"ABCDEF\"END\r\n", "ABCDEF"}, {"\"UNIT1\"=\"0001\r\n", ""},
        {"=", ""},                        {"", ""},
        {"k=\"\"\r\n", ""},
    };
    // In "UnitNum"="3" the equals sign is at index 9, so the value runs from 11 to the quote at
    // 12. Without a closing quote the result is empty.
    for (const auto& c : cases) EXPECT_EQ(SettingsFileReader::ExtractValue(c.line), c.value) << c.line;
}

TEST_F(SettingsFileReaderTest, TheUnitCountIsAWholeNumberFromOneToEighteen) {
    const struct {
        const char* value;
        int count;
    } cases[] = {{"3", 3}, {" 3", 3}, {"+18", 18}, {"1", 1}, {"0", 0}, {"19", 0}, {"3 ", 0}, {"-3", 0},
                 {"", 0},  {"x", 0},  {"3x", 0},   {"99999999999999999999", 0}};
    // Zero stands for every refused value. A leading space or plus sign is accepted, a trailing
    // space is not.
    for (const auto& c : cases) {
        SettingsFileReader reader;
        ASSERT_TRUE(reader.Open(Write(std::string("\"UnitNum\"=\"") + c.value + "\"\r\n")));
        EXPECT_EQ(reader.ReadUnitCount(), c.count) << '"' << c.value << '"';
    }
}

TEST_F(SettingsFileReaderTest, UnitWordsTakeUpToEightDigitsOfEitherCaseLeastSignificantByteFirst) {
    const struct {
        const char* value;
        bool ok;
        uint32_t word;
    } cases[] = {{"0001082B", true, 0x2B080100}, {"0001082b", true, 0x2B080100}, {"0700", true, 0x00000007},
                 {"", true, 0},                  {"000", false, 0},             {"0001082B00", false, 0},
                 {"0001082G", false, 0}};
    // Digits pair into bytes, lowest first: "0700" gives 07 00, hence 0x00000007. An odd digit
    // count or more than eight digits fails, while an empty value reads as zero.
    for (const auto& c : cases) {
        SettingsFileReader reader;
        ASSERT_TRUE(reader.Open(Write(std::string("\"UNIT0\"=\"") + c.value + "\"\r\n")));
        std::vector<uint32_t> words;
        EXPECT_EQ(reader.ReadUnitWords(1, words), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(words, std::vector<uint32_t>{c.word}) << c.value;
        }
    }
}

}  // namespace

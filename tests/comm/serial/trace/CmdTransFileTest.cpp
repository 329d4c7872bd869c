/*
 * Checks the bytes that the command trace puts into its CSV file. A send row writes its own line
 * and also opens the receive line, up to the quote, with the timeout it was given; the receive row
 * adds the text, the closing quote and a line end. The checksum member and the line end of the
 * command are cut off. CmdTransFile is one shared instance, so the fixture must leave it closed
 * and switched off for the next test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "comm/serial/trace/CmdTransFile.h"

namespace {

// The direction words as the file holds them: 送信 and 受信 in Shift-JIS.
const std::string kSend = "\x91\x97\x90\x4D";
const std::string kReceive = "\x8E\xF3\x90\x4D";

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CmdTransFileTest : public ::testing::Test {
protected:
    // The process number keeps test programs that run side by side apart; a file left over under
    // the same name is removed.
    void SetUp() override {
        m_path = std::filesystem::temp_directory_path() / ("ksv_cmdtrans_" + std::to_string(::getpid()) + ".csv");
        std::filesystem::remove(m_path);
    }
    // Recording and the open file are separate states of the shared instance, so both are put
    // back, and before the file is removed.
    void TearDown() override {
        file.SetEnabled(false);
        file.CloseFile();
        std::filesystem::remove(m_path);
    }
    CmdTransFile& file = CmdTransFile::GetInstance();
    std::filesystem::path m_path;
};

TEST_F(CmdTransFileTest, SendAndReceiveRowsAreByteExact) {
    ASSERT_TRUE(file.OpenFile(m_path.string()));
    file.SetEnabled(true);
    file.WriteSendRow(3000, "%s", "CMD:0004,CNT:01,SUM:5A\r\n");
    file.WriteReceiveRow("%s", "CMD:0004,CNT:01,RES:OK,SW:01,SUM:3C");
    file.CloseFile();
    EXPECT_EQ(ReadAll(m_path), kSend + ",100,\"CMD:0004,CNT:01\"\n" + kReceive + ",3000,\"" +
                                   "CMD:0004,CNT:01,RES:OK,SW:01\"\n");
}

// A further reply part gets no direction word and no opening quote, since the send row wrote these
// once, for the first part.
TEST_F(CmdTransFileTest, SendRowCarriesTheTimeoutAndEachFurtherPartAddsOneLine) {
    ASSERT_TRUE(file.OpenFile(m_path.string()));
    file.SetEnabled(true);
    file.WriteSendRow(71000, "%s", "CMD:6000,CNT:0A,SUM:00\r\n");
    file.WriteReceiveRow("%s", "CMD:6000,CNT:0A,PART:01,PALL:02,SUM:11");
    file.WriteReceiveRow("%s", "CMD:6000,CNT:0A,PART:00,PALL:02,SUM:22");
    file.CloseFile();
    EXPECT_EQ(ReadAll(m_path), kSend + ",100,\"CMD:6000,CNT:0A\"\n" + kReceive + ",71000,\"" +
                                   "CMD:6000,CNT:0A,PART:01,PALL:02\"\n"
                                   "CMD:6000,CNT:0A,PART:00,PALL:02\"\n");
}

// The worker writes a send row for every written line while the user stops and starts the trace
// on the UI thread: a row goes whole into the file it was begun for, never after its close.
TEST_F(CmdTransFileTest, ClosingWhileTheWorkerWritesRowsLeavesOnlyWholeRows) {
    // What one WriteSendRow call writes: a whole send line and the start of the receive line. The
    // worker's rows all have this length, which the size test below builds on.
    const std::string row = kSend + ",100,\"CMD:0004,CNT:01\"\n" + kReceive + ",3000,\"";
    // Switched on before a file is open: rows that the worker offers between two files are
    // dropped.
    file.SetEnabled(true);
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) file.WriteSendRow(3000, "%s", "CMD:0004,CNT:01,SUM:5A\r\n");
    });
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(file.OpenFile(m_path.string()));
        // The loop waits until bytes have reached the file, so that the close falls among running
        // writes; the time limit keeps it from waiting forever.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::filesystem::file_size(m_path) == 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        file.CloseFile();
        const std::string text = ReadAll(m_path);
        ASSERT_FALSE(text.empty());
        // A row cut by the close would leave a remainder here.
        EXPECT_EQ(text.size() % row.size(), 0u);
        EXPECT_EQ(text.substr(text.size() - row.size()), row);
    }
    stop = true;
    worker.join();
}

TEST_F(CmdTransFileTest, NothingIsWrittenWhileRecordingIsOff) {
    ASSERT_TRUE(file.OpenFile(m_path.string()));
    file.WriteSendRow(3000, "%s", "CMD:0004,CNT:01,SUM:5A\r\n");
    file.WriteReceiveRow("%s", "CMD:0004,CNT:01,SUM:5A");
    file.CloseFile();
    EXPECT_EQ(ReadAll(m_path), "");
}

TEST_F(CmdTransFileTest, RecordingWithoutFileWritesAndTracesNothing) {
    file.SetEnabled(true);
    ASSERT_FALSE(file.IsOpen());
    testing::internal::CaptureStderr();
    file.WriteSendRow(3000, "%s", "CMD:0004,CNT:01,SUM:5A\r\n");
    file.WriteReceiveRow("%s", "CMD:0004,CNT:01,SUM:5A");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A text shorter than the checksum part that is cut off comes out empty; the cut must stop at the
// opening quote.
TEST_F(CmdTransFileTest, ShortTextsNeverCutIntoTheDirectionWord) {
    ASSERT_TRUE(file.OpenFile(m_path.string()));
    file.SetEnabled(true);
    file.WriteSendRow(3000, "%s", "AB");
    file.WriteReceiveRow("%s", "CD");
    file.CloseFile();
    EXPECT_EQ(ReadAll(m_path), kSend + ",100,\"\"\n" + kReceive + ",3000,\"\"\n");
}

TEST_F(CmdTransFileTest, OpenFailsForAMissingFolderAndOpeningAgainEmptiesTheFile) {
    EXPECT_FALSE(file.OpenFile((m_path / "missing" / "trace.csv").string()));
    EXPECT_FALSE(file.IsOpen());

    ASSERT_TRUE(file.OpenFile(m_path.string()));
    file.SetEnabled(true);
    file.WriteReceiveRow("%s", "CMD:0004,CNT:01,SUM:5A");
    // Opening over an open file needs no close first, and it drops the row just written.
    ASSERT_TRUE(file.OpenFile(m_path.string()));
    file.CloseFile();
    EXPECT_EQ(ReadAll(m_path), "");
}

// Linux lets /dev/full be opened but fails writes to it for lack of space. The message is expected
// before the file is closed, so the failure has to show within the row call.
TEST_F(CmdTransFileTest, FailedWriteReportsFileNg) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(file.OpenFile("/dev/full"));
    file.SetEnabled(true);
    testing::internal::CaptureStderr();
    file.WriteReceiveRow("%s", "CMD:0004,CNT:01,SUM:5A");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "File NG\n");
}

}  // namespace

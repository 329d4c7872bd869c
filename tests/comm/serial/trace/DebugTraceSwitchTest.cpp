/*
 * Tests where debug trace lines end up. The first half sends one command over a pseudo-terminal,
 * takes the reply in two pieces through port, queue and analysis, and looks at what a test sink
 * was given with listening off and on. The second half forks a child that traces 500 lines into a
 * buffered debug file and then closes it, exits or is killed; the parent waits for the child and
 * reads the file. The sink is set for the whole process, so each exchange test takes it out again
 * at its end.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "comm/serial/replies/CAnalyzeRcvCmd.h"
#include "comm/serial/replies/CPartCmdStore.h"
#include "comm/serial/CSaveComList.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/trace/DebugFile.h"
#include "comm/serial/trace/FileTextWait.h"
#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/DebugTraceSink.h"
#include "comm/serial/CmdLineFixtures.h"
#include "comm/serial/PtyPair.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "comm/serial/replies/ReplyHandOverIF.h"
#include "platform/Clock.h"

namespace {

// Counts every trace line that reaches it and keeps its message.
class CountingSink : public DebugTraceSink {
public:
    explicit CountingSink(bool listening) : m_listening(listening) {}
    bool IsListening() const override { return m_listening; }
    // Copies the text, because a view need not stay valid after the call. The stamp is left out,
    // so comparisons do not depend on the time.
    void Write(std::string_view /*stamp*/, std::string_view message, bool /*wide*/) override {
        m_messages.emplace_back(message);
    }
    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    bool m_listening;
    std::vector<std::string> m_messages;
};

// Accepts a reply that holds at least one set, so the hand-over does not turn the analysis into a
// failure.
class AcceptingHandOver : public ReplyHandOverIF {
public:
    bool HandOverReply(const MemValSet*, int count) override { return count > 0; }
    bool HandOverMultiReply(const std::vector<MemValSet>& sets) override { return !sets.empty(); }
};

// One exchange over a pseudo-terminal: the command is written, the station answers, the reply
// is received, framed (it arrives in two pieces, so one partial line is met) and analysed.
class TracedExchangeTest : public testing::Test {
protected:
    // The port and the analysis meet in two shared objects, the queue of received lines and the
    // list of sent commands. They are linked before the port opens, so no line can arrive without
    // a queue.
    void SetUp() override {
        m_port.SetRcvList(&m_queue);
        m_port.SetSentCmdList(&m_sent);
        m_analysis.SetRcvQueue(&m_queue);
        m_analysis.SetSentList(&m_sent);
        m_analysis.SetComMng(&m_hub);
        m_analysis.SetPartStore(&m_store);
        ASSERT_TRUE(m_port.OpenPort(m_pty.Path()));
    }
    void TearDown() override {
        // The sink was a local of the test body and is gone by now, so it is taken out before
        // closing the port could trace to it.
        SetDebugTraceSink(nullptr);
        m_port.ClosePort();
    }

    bool RunExchange() {
        const std::string command = WithSum("CMD:1000,CNT:01,");
        SendCmdInfo record;
        // copy adds no terminator; the limit leaves the last byte of szLine untouched.
        command.copy(record.szLine, SendCmdInfo::kLineSize - 1);
        record.wCmdCode = 0x1000;
        record.byCnt = 0x01;
        record.nRemainReplies = 1;
        record.dwTimeoutMs = 1000;
        if (!m_port.SendCmd(record) || m_pty.Receive(command.size()) != command) return false;
        const std::string reply = WithSum("CMD:1000,CNT:01,DATA:00,");
        // The first ten characters, CMD:1000,C, hold no line end, so the port has to keep them.
        // Waiting for that makes the split certain; sent back to back, both pieces could arrive as
        // one.
        if (!m_pty.Send(reply.substr(0, 10)) || !ReceiveUntil([this] { return m_heldSeen(); })) return false;
        if (!m_pty.Send(reply.substr(10)) || !ReceiveUntil([this] { return m_queue.GetCount() == 1; })) return false;
        return m_analysis.AnalyzeLines();
    }

    // The limit of 3000 calls turns a reply that never comes into a failure instead of an endless
    // loop.
    bool ReceiveUntil(const std::function<bool()>& done) {
        for (int call = 0; call < 3000; ++call) {
            if (!m_port.ReceiveCmd()) return false;
            if (done()) return true;
        }
        return false;
    }

    // The first piece holds no whole line: it stays held in the port until the rest comes.
    std::function<bool()> m_heldSeen = [this] { return m_port.GetHeldCount() > 0; };

    // Members are destroyed in reverse order, so the port and the analysis, declared last, go
    // before the objects they were given pointers to.
    PtyPair m_pty;
    ReceivedLineQueue m_queue;
    CSentCmdList m_sent;
    CPartCmdStore m_store;
    AcceptingHandOver m_hub;
    CSaveComList m_port;
    CAnalyzeRcvCmd m_analysis;
};

TEST_F(TracedExchangeTest, WithNobodyListeningNoTraceLineIsFormatted) {
    CountingSink sink(false);
    SetDebugTraceSink(&sink);
    EXPECT_FALSE(IsDebugTraceOn());
    ASSERT_TRUE(RunExchange());
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(TracedExchangeTest, WithTheSinkListeningEveryLineOfTheExchangeComes) {
    CountingSink sink(true);
    SetDebugTraceSink(&sink);
    ASSERT_TRUE(RunExchange());
    // The reply has 32 characters with its line end. Ten come first and make no line; the other 32
    // - 10 = 22 give the <22 bytes> entry, and the 32 held together then form one command.
    const std::vector<std::string> expected = {
        "---------------------------SEND------------------------------\r\n",
        "SEND CMD : CMD:1000,CNT:01,SUM:A7\r\n\r\n",
        "送信できたので、送信済みリストに登録する\n",
        "CMD:1000 ,タイムアウトの時間:1000 ,残りの受信コマンド数:1\n",
        "Rcv Mess : CMD:1000,C\r\n",
        "ERROR  nAnaSize = 0\n",
        "Rcv Mess : <22 bytes>\r\n",
        "m_vecRcv->push : CMD:1000,CNT:01,DATA:00,SUM:87  || 残りの文字数 = 32   || コマンドの長さ = 32\n",
        "******************************\r\n",
        "CMD:1000,CNT:01,DATA:00,SUM:87\r\n",
        "******************************\r\n",
    };
    // Fatal, because the iterator sum below would run past the end of a shorter list. Only these
    // first messages are compared; more may follow.
    ASSERT_GE(sink.Messages().size(), expected.size());
    std::vector<std::string> head(sink.Messages().begin(), sink.Messages().begin() + static_cast<long>(expected.size()));
    EXPECT_EQ(head, expected);
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The debug file of the run modes, written by a child process that the test ends.
class BufferedDebugFileTest : public testing::Test {
protected:
    void SetUp() override {
        m_path = std::filesystem::temp_directory_path() /
                 ("ksv_buffered_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + ".dbg");
    }
    void TearDown() override { std::filesystem::remove(m_path); }

    // Runs the body in a child that traces kLines lines into a buffered debug file.
    pid_t StartChild(const std::function<void()>& end) {
        // If end returns, the child leaves through _exit, so it never goes back into the test
        // runner and runs no exit handlers. How the file is finished is therefore up to end alone.
        const pid_t child = ::fork();
        if (child == 0) {
            DebugFile::GetInstance().Create(m_path.string(), true);
            for (int i = 0; i < kLines; ++i) DebugTrace("line %d\r\n", i);
            end();
            ::_exit(0);
        }
        return child;
    }

    bool WaitForLastLine() const {
        return WaitForFileText(m_path, "line " + std::to_string(kLines - 1) + "\r\n",
                               std::chrono::seconds(30));
    }

    void ExpectEveryLine() const {
        const std::string content = ReadAll(m_path);
        for (int i = 0; i < kLines; ++i)
            EXPECT_NE(content.find(" line " + std::to_string(i) + "\r\n"), std::string::npos) << i;
    }

    static constexpr int kLines = 500;
    std::filesystem::path m_path;
};

TEST_F(BufferedDebugFileTest, ARunThatEndsNormallyLeavesEveryLineAndTheEndLine) {
    const pid_t child = StartChild([] { DebugFile::GetInstance().Close(); });
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ExpectEveryLine();
    EXPECT_TRUE(ReadAll(m_path).ends_with("**********************EOF****************************"));
}

TEST_F(BufferedDebugFileTest, AnExitWithoutCloseStillLeavesEveryLine) {
    // std::exit runs exit handlers and static destructors, so lines still buffered have to reach
    // the file there, without the body calling Close.
    const pid_t child = StartChild([] { std::exit(0); });
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ExpectEveryLine();
}

TEST_F(BufferedDebugFileTest, AKilledRunLeavesTheLinesOfItsLastFlush) {
    const pid_t child = StartChild([] {
        for (;;) ::pause();
    });
    // Nothing closes or flushes the file but the once-a-second writer.
    const bool flushed = WaitForLastLine();
    ::kill(child, SIGKILL);
    // The child is collected before the flush result is asserted, so a failed assertion leaves no
    // process behind.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(flushed);
    ExpectEveryLine();
}

}  // namespace

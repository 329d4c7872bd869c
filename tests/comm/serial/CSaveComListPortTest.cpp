/*
 * Drives CSaveComList over a pseudo-terminal pair: a test plays the station by sending bytes into
 * the pair and calling ReceiveCmd until lines reach the queue, or calls SendCmd and reads what
 * came out at the other end. The fixture joins the port to a received-line queue and a
 * sent-command list, which the tests inspect afterwards. The failure flags sit in the LogManager
 * singleton and are cleared around each fixture test. Trace text goes to standard error, so tests
 * that check it capture that stream around the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "comm/serial/CSaveComList.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/PtyPair.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "comm/serial/commands/WriteLockSetting.h"
#include "platform/Clock.h"

namespace {

// Code and count come from the arguments and are not read out of the text, so a caller has to keep
// them in step with the line. A line too long for szLine is cut by snprintf and still ends in a
// zero.
SendCmdInfo MakeRecord(const std::string& line, uint16_t code, uint8_t cnt) {
    SendCmdInfo record;
    std::snprintf(record.szLine, sizeof(record.szLine), "%s", line.c_str());
    record.wCmdCode = code;
    record.byCnt = cnt;
    record.nRemainReplies = 1;
    return record;
}

// Each front line is copied before it is popped. The queue is empty afterwards, so a test can
// compare the content this way only once.
std::vector<std::string> Drain(ReceivedLineQueue& queue) {
    std::vector<std::string> lines;
    while (queue.GetCount() > 0) {
        lines.push_back(queue.Front());
        queue.PopFront();
    }
    return lines;
}

class CSaveComListPortTest : public testing::Test {
protected:
    void SetUp() override {
        // The port gets addresses of the fixture's own members, so a test sees the effect of a
        // call directly in m_queue and m_sentList.
        m_port.SetRcvList(&m_queue);
        m_port.SetSentCmdList(&m_sentList);
        // These flags outlive the fixture, and tests compare them with exact values, so one left
        // set elsewhere would spoil the result.
        LogManager::GetInstance().m_sendFailed = 0;
        LogManager::GetInstance().m_linkLost = 0;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no body runs with an
        // empty path.
        ASSERT_FALSE(m_pty.Path().empty());
    }
    void TearDown() override {
        if (m_port.IsPortOpen()) m_port.ClosePort();
        // One test installs a fake tick; without this call it would stay in force for the tests
        // that follow.
        platform::Clock::UseSystemClock();
        LogManager::GetInstance().m_sendFailed = 0;
        LogManager::GetInstance().m_linkLost = 0;
    }

    // Receives until the condition holds; a call returns as bytes come, or after its longest
    // wait when none do.
    bool ReceiveUntil(const std::function<bool()>& done) {
        for (int call = 0; call < 100; ++call) {
            // A failed receive ends the wait at once and gives the same false as running out of
            // calls. Tests that expect a failure therefore loop over ReceiveCmd themselves.
            if (!m_port.ReceiveCmd()) return false;
            if (done()) return true;
        }
        return false;
    }

    PtyPair m_pty;
    ReceivedLineQueue m_queue;
    CSentCmdList m_sentList;
    // Declared last so that it is destroyed first, while the queue and list it was given addresses
    // of still exist.
    CSaveComList m_port;
};

TEST_F(CSaveComListPortTest, FramesArrivalsIntoLines) {
    // Both numbers must hold together after a step, and each step's pair differs from the one
    // before, so an old state cannot pass for the new one. In the first case the held count goes
    // 2, 22, 0: the two stray bytes are gone once the 22-byte reply is there, and CR LF turns it
    // into a line.
    struct Step {
        std::string bytes;
        size_t held;   // held bytes once this arrival is taken
        size_t lines;  // lines queued so far
    };
    const std::string reply = "CMD:0004,CNT:01,SUM:AA";
    // 4 + 2000 = 2004 bytes with no end yet. The next arrival is 2 + 60 * 24 = 1442 bytes, whose
    // leading CR LF ends this line, which gives 1 + 60 = 61 lines.
    const std::string longLine = "CMD:" + std::string(2000, 'a');
    std::string manyLines = "\r\n";
    for (int i = 0; i < 60; ++i) manyLines += reply + "\r\n";
    // Texts with a zero byte are built with an explicit length of 14, as a plain literal would
    // stop at the zero. "CMD:00" and its zero go, and CMD:2 is framed; after the x's and their
    // zero, 9 bytes, the 5 bytes of CMD:3 stay held until CR LF comes. A CR ends a line only with
    // LF right behind it, so "\r\r\n" leaves one CR in the text.
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    } cases[] = {
        {"stray bytes and a reply torn over three reads",
         {{"~~", 2, 0}, {reply, reply.size(), 0}, {"\r\n", 0, 1}},
         {reply}},
        {"two lines in one read", {{"CMD:1\r\nCMD:2\r\n", 0, 2}}, {"CMD:1", "CMD:2"}},
        {"CR LF and CR inside a reply are kept as they are",
         {{"CMD:1,V:\r\r\n", 0, 1}},
         {"CMD:1,V:\r"}},
        {"read bigger than the free room, taken in passes",
         {{longLine, longLine.size(), 0}, {manyLines, 0, 61}},
         [&] {
             std::vector<std::string> lines{longLine};
             lines.insert(lines.end(), 60, reply);
             return lines;
         }()},
        {"zero byte inside an unfinished line is dropped up to it",
         {{std::string("CMD:00\0CMD:2\r\n", 14), 0, 1}},
         {"CMD:2"}},
        {"zero byte after text without CMD",
         {{std::string("xxxxxxxx\0CMD:3", 14), 5, 0}, {"\r\n", 0, 1}},
         {"CMD:3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new terminal, queue and port for each case keep held bytes or lines of one case out of
        // the next.
        PtyPair pty;
        ReceivedLineQueue queue;
        CSaveComList port;
        port.SetRcvList(&queue);
        ASSERT_TRUE(port.OpenPort(pty.Path()));
        for (const Step& step : c.steps) {
            ASSERT_TRUE(pty.Send(step.bytes));
            bool reached = false;
            // A call may take just part of an arrival or come back with none of it, so calls are
            // repeated, up to a limit, until both counts fit.
            for (int call = 0; call < 3000 && !reached; ++call) {
                ASSERT_TRUE(port.ReceiveCmd());
                reached = port.GetHeldCount() == step.held && queue.GetCount() == step.lines;
            }
            EXPECT_TRUE(reached) << "held " << port.GetHeldCount() << ", lines " << queue.GetCount();
        }
        EXPECT_EQ(Drain(queue), c.expected);
        EXPECT_TRUE(port.ClosePort());
    }
}

// A station whose line never ends: the line is held only up to the receive buffer's size, then
// dropped, and the link is told lost once; a line after it is framed again.
TEST_F(CSaveComListPortTest, AnUnendingLineIsCutAtTheBufferAndEndsTheLinkOnce) {
    ASSERT_TRUE(m_port.OpenPort(m_pty.Path()));
    constexpr size_t kSent = 1u << 20;
    // A pseudo-terminal buffers far less than 1 MiB, so the sending has to run beside the
    // receiving loop instead of before it.
    std::thread station([&] {
        EXPECT_TRUE(m_pty.Send("CMD:2000,CNT:01,DATA:"));
        for (size_t sent = 0; sent < kSent; sent += 4096) EXPECT_TRUE(m_pty.Send(std::string(4096, 'A')));
        EXPECT_TRUE(m_pty.Send("\r\nCMD:4\r\n"));
    });
    int failures = 0;
    size_t mostHeld = 0;
    for (int call = 0; call < 100000 && m_queue.GetCount() == 0; ++call) {
        // The cut makes one call return false, which ReceiveUntil would take as the end; here it
        // is counted and receiving goes on.
        if (!m_port.ReceiveCmd()) ++failures;
        mostHeld = std::max(mostHeld, m_port.GetHeldCount());
    }
    station.join();

    EXPECT_EQ(Drain(m_queue), std::vector<std::string>{"CMD:4"});
    // What arrives of the line after the cut has no CMD in it and is discarded without another
    // failure.
    EXPECT_EQ(failures, 1);
    EXPECT_LE(mostHeld, CSaveComList::kReceiveCapacity);
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 1);
    EXPECT_EQ(LogManager::GetInstance().m_linkLost, 1);
}

TEST_F(CSaveComListPortTest, DroppedBytesAreTraced) {
    ASSERT_TRUE(m_port.OpenPort(m_pty.Path()));
    testing::internal::CaptureStderr();
    // Six characters and the zero make the 7 bytes that the trace must report; the length is given
    // so that the zero is sent too.
    ASSERT_TRUE(m_pty.Send(std::string("CMD:00\0", 7)));
    const bool emptied = ReceiveUntil([&] { return m_port.GetHeldCount() == 0 && m_queue.GetCount() == 0; });
    ASSERT_TRUE(m_pty.Send("CMD:5\r\n"));
    const bool framed = ReceiveUntil([&] { return m_queue.GetCount() == 1; });
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(emptied);
    EXPECT_TRUE(framed);
    EXPECT_NE(trace.find("切り出せない受信データを捨てた : 7 バイト"), std::string::npos) << trace;
    EXPECT_EQ(m_queue.Front(), "CMD:5");
}

TEST_F(CSaveComListPortTest, OpeningAMissingPathFailsAndChangesNothing) {
    testing::internal::CaptureStderr();
    // Error 2 is ENOENT, which is why the trace is also expected to hold the system's text for it.
    // The later open on the same object shows that the failure left it usable.
    EXPECT_FALSE(m_port.OpenPort("/dev/ksv-no-such-port"));
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("/dev/ksv-no-such-port:  Port Open Error 2!"), std::string::npos) << trace;
    EXPECT_NE(trace.find("No such file or directory"), std::string::npos) << trace;
    EXPECT_FALSE(m_port.IsPortOpen());

    EXPECT_TRUE(m_port.OpenPort(m_pty.Path()));
    EXPECT_TRUE(m_port.IsPortOpen());
}

TEST_F(CSaveComListPortTest, OpeningAnOpenPortFailsAndKeepsItWorking) {
    ASSERT_TRUE(m_port.OpenPort(m_pty.Path()));
    // These 11 bytes are the first half of a reply. The refused second open must leave them held,
    // or the rest sent below could not complete the line.
    ASSERT_TRUE(m_pty.Send("CMD:0004,CN"));
    ASSERT_TRUE(ReceiveUntil([&] { return m_port.GetHeldCount() == 11; }));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_port.OpenPort(m_pty.Path()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Handle Not Null !\r\n"), std::string::npos);
    EXPECT_TRUE(m_port.IsPortOpen());
    EXPECT_EQ(m_port.GetHeldCount(), 11u);  // the unfinished line is still being received

    ASSERT_TRUE(m_pty.Send("T:01,SUM:AA\r\n"));
    ASSERT_TRUE(ReceiveUntil([&] { return m_queue.GetCount() == 1; }));
    EXPECT_EQ(m_queue.Front(), "CMD:0004,CNT:01,SUM:AA");
    EXPECT_TRUE(m_port.SendCmd(MakeRecord("CMD:0004,CNT:02,SUM:AB\r\n", 0x0004, 2)));
    EXPECT_EQ(m_pty.Receive(24), "CMD:0004,CNT:02,SUM:AB\r\n");
}

TEST_F(CSaveComListPortTest, ReopeningStartsWithoutTheUnfinishedLine) {
    ASSERT_TRUE(m_port.OpenPort(m_pty.Path()));
    ASSERT_TRUE(m_pty.Send("CMD:0004,CN"));
    ASSERT_TRUE(ReceiveUntil([&] { return m_port.GetHeldCount() == 11; }));
    ASSERT_TRUE(m_port.ClosePort());
    EXPECT_EQ(m_port.GetHeldCount(), 0u);

    ASSERT_TRUE(m_port.OpenPort(m_pty.Path()));
    // Had the 11 old bytes survived, the first part would complete them and two lines would be
    // queued. Without them it has no CMD and is dropped, leaving one line.
    ASSERT_TRUE(m_pty.Send("T:01,SUM:AA\r\nCMD:2000,CNT:02,SUM:00\r\n"));
    ASSERT_TRUE(ReceiveUntil([&] { return m_queue.GetCount() == 1 && m_port.GetHeldCount() == 0; }));
    EXPECT_EQ(Drain(m_queue), std::vector<std::string>{"CMD:2000,CNT:02,SUM:00"});
}

TEST_F(CSaveComListPortTest, ClosedPortRefusesToCloseAndToReceive) {
    EXPECT_FALSE(m_port.ClosePort());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_port.ReceiveCmd());
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("szBuff == nullptr || m_hPort == NULL  || CSendRcv::RecPortData"), std::string::npos) << trace;
    EXPECT_NE(trace.find("nGetSize = -1\r\n"), std::string::npos) << trace;

    ASSERT_TRUE(m_port.OpenPort(m_pty.Path()));
    EXPECT_TRUE(m_port.ClosePort());
    EXPECT_FALSE(m_port.IsPortOpen());
    EXPECT_FALSE(m_port.ClosePort());
}

// A station that hangs up ends the link as a failed write does, told as lost rather than silent.
TEST_F(CSaveComListPortTest, StationHangingUpMidLineIsALostLink) {
    ASSERT_TRUE(m_port.OpenPort(m_pty.Path()));
    ASSERT_TRUE(m_pty.Send("CMD:2000,CNT:01,UN"));
    m_pty.CloseMaster();
    bool failed = false;
    // Bytes sent before the hang-up may still be delivered, so the failure need not come with the
    // first call.
    for (int call = 0; call < 3000 && !failed; ++call) failed = !m_port.ReceiveCmd();
    EXPECT_TRUE(failed);
    EXPECT_EQ(m_queue.GetCount(), 0u);
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 1);
    EXPECT_EQ(LogManager::GetInstance().m_linkLost, 1);
    EXPECT_FALSE(m_port.ReceiveCmd());
    // A lost link does not close the port by itself: ClosePort still succeeds and remains the
    // caller's job.
    EXPECT_TRUE(m_port.ClosePort());
}

TEST_F(CSaveComListPortTest, WriteToAStationThatHungUpIsALostLink) {
    ASSERT_TRUE(m_port.OpenPort(m_pty.Path()));
    m_pty.CloseMaster();
    EXPECT_FALSE(m_port.SendCmd(MakeRecord("CMD:0004,CNT:01,SUM:AA\r\n", 0x0004, 1)));
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 1);
    EXPECT_EQ(LogManager::GetInstance().m_linkLost, 1);
    EXPECT_EQ(m_sentList.GetCount(), 0u);
}

TEST_F(CSaveComListPortTest, SendCmdWritesTheLineAndRegistersIt) {
    ASSERT_TRUE(m_port.OpenPort(m_pty.Path()));
    // The tick is 16 below the 32-bit wrap, so the time-out is reckoned across it: 700 later the
    // counter reads 684, not yet overdue, and at 685 it is.
    platform::Clock::SetFakeTick(0xFFFFFFF0u);
    SendCmdInfo record = MakeRecord("CMD:2000,CNT:05,SUM:B5\r\n", 0x2000, 5);
    record.dwTimeoutMs = 700;

    ASSERT_TRUE(m_port.SendCmd(record));
    EXPECT_EQ(m_pty.Receive(24), "CMD:2000,CNT:05,SUM:B5\r\n");
    ASSERT_EQ(m_sentList.GetCount(), 1u);
    EXPECT_TRUE(m_sentList.Contains(record));
    // The listed copy carries the tick of its write: it is overdue only after its own time-out.
    std::vector<SendCmdInfo> overdue;
    m_sentList.TakeTimedOut(overdue, 0xFFFFFFF0u + 700);
    EXPECT_TRUE(overdue.empty());
    m_sentList.TakeTimedOut(overdue, 0xFFFFFFF0u + 701);
    EXPECT_EQ(overdue.size(), 1u);
}

TEST_F(CSaveComListPortTest, SendCmdRefusesALineAlreadyAwaitingItsReply) {
    ASSERT_TRUE(m_port.OpenPort(m_pty.Path()));
    ASSERT_TRUE(m_port.SendCmd(MakeRecord("CMD:0004,CNT:01,SUM:AA\r\n", 0x0004, 1)));
    // Takes the first command off the terminal, so that pending bytes seen later could come only
    // from the refused one.
    ASSERT_EQ(m_pty.Receive(24).size(), 24u);

    testing::internal::CaptureStderr();
    // Count and checksum differ from the first command; sharing the code 0x0004 while that one
    // awaits its reply is enough for a refusal.
    EXPECT_FALSE(m_port.SendCmd(MakeRecord("CMD:0004,CNT:02,SUM:AB\r\n", 0x0004, 2)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("すでに同じコマンドを送ってるので送信しない"), std::string::npos);
    EXPECT_EQ(m_sentList.GetCount(), 1u);
    EXPECT_FALSE(m_pty.HasPendingBytes(50));
}

TEST_F(CSaveComListPortTest, ThreeFailedWritesSetTheSendFailedFlagUntilAWriteSucceeds) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_port.SendCmd(MakeRecord("CMD:0004,CNT:01,SUM:AA\r\n", 0x0004, 1)));
    const std::string trace = testing::internal::GetCapturedStderr();
    size_t attempts = 0;
    // Every attempt writes its own error line, so counting them gives the number of tries.
    for (size_t pos = trace.find("SEND CMD ERROR : CMD:0004,CNT:01,SUM:AA"); pos != std::string::npos;
         pos = trace.find("SEND CMD ERROR", pos + 1)) {
        ++attempts;
    }
    EXPECT_EQ(attempts, 3u) << trace;
    EXPECT_NE(trace.find("ポートに書き込めなかった"), std::string::npos);
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 1);
    EXPECT_EQ(LogManager::GetInstance().m_linkLost, 0) << "a port never opened is not a station gone";
    // A failed command must not be listed as awaiting a reply, or the next one with the same code
    // would be refused as a duplicate.
    EXPECT_EQ(m_sentList.GetCount(), 0u);

    ASSERT_TRUE(m_port.OpenPort(m_pty.Path()));
    EXPECT_TRUE(m_port.SendCmd(MakeRecord("CMD:0004,CNT:02,SUM:AB\r\n", 0x0004, 2)));
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 0);
}

TEST_F(CSaveComListPortTest, WriteTraceMasksTheWriteLockReleaseCode) {
    ASSERT_TRUE(m_port.OpenPort(m_pty.Path()));
    const std::string code = WriteLockSetting::ReleaseCode();
    const std::string line = "CMD:E100,CNT:01,KEY:" + code + ",SUM:00\r\n";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(m_port.SendCmd(MakeRecord(line, 0xE100, 1)));
    const std::string trace = testing::internal::GetCapturedStderr();
    // The station must get the real code; only the trace shows asterisks, one for each character.
    EXPECT_EQ(m_pty.Receive(line.size()), line);
    EXPECT_EQ(trace.find(code), std::string::npos) << trace;
    EXPECT_NE(trace.find("SEND CMD : CMD:E100,CNT:01,KEY:" + std::string(code.size(), '*')), std::string::npos);
}

// Needs neither fixture nor open port, as the framing check runs on a bare object.
TEST(CSaveComListSelfTest, FramingCasesPass) {
    CSaveComList port;
    EXPECT_TRUE(port.SelfTest());
}

}  // namespace

/*
 * Checks the framing step by itself, with no port: CutCmdCrlf gets a block of bytes and reports
 * whether it cut out a line and how many leading bytes are used up. A table pairs each input with
 * the expected result, trace output and error record. The error record is shared through
 * LogManager, so it is preset before each case and reset at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "comm/serial/CSaveComList.h"
#include "comm/serial/ComErrInfo.h"
#include "comm/serial/trace/LogManager.h"

namespace {

TEST(CSaveComListTest, CutCmdCrlfFramesEveryCase) {
    const std::string line2046 = "CMD:" + std::string(2042, 'x');
    const std::string line2047 = "CMD:" + std::string(2043, 'x');
    // The used-up count covers garbage, line and CR LF: 3 + 6 + 2 = 11 in the first case. Without
    // CMD the last 4 of 30 bytes are kept, giving 26. A CR LF or zero byte ahead of CMD takes a
    // call of its own, so "xx\r\nCMD:1\r\n" uses 4 and finds no line yet. At 2047 characters the
    // line is discarded with its CR LF, 2049 bytes.
    const struct {
        const char* name;
        std::string received;
        size_t held;  // bytes held; npos: the whole text
        bool found;
        std::string line;
        uint16_t consumed;
        const char* trace;  // expected in the trace output; empty: no trace at all
        uint8_t kind;       // error kind recorded; 0: the error record stays untouched
    } cases[] = {
        {"garbage before the line", "123CMD:--\r\n---", std::string::npos, true, "CMD:--", 11, "", 0},
        {"line still arriving", "123CMD:---", std::string::npos, false, "", 3, "", 0},
        {"short text without CMD", "---", std::string::npos, false, "", 0, "Buff Size 3 ,  Return 0\r\n", 0},
        {"long text without CMD", "--------------------\r\n--------", std::string::npos, false, "", 26,
         "Buff Size 30 ,  Return 26\r\n", 0},
        {"zero byte at the front", std::string("\0CMD:1\r\n", 8), std::string::npos, false, "", 1, "", 0},
        {"CR LF before CMD", "\r\nCMD:2000,SUM:00", std::string::npos, false, "", 2, "", 0},
        {"CR LF before CMD, line complete", "xx\r\nCMD:1\r\n", std::string::npos, false, "", 4, "", 0},
        {"nothing held", "CMD:1\r\n", 0, false, "", 0, "", 0},
        {"only held bytes count", "CMD:1\r\n", 5, false, "", 0, "", 0},
        {"first of two lines", "CMD:1\r\nCMD:2\r\n", std::string::npos, true, "CMD:1", 7, "", 0},
        {"line of 2046 characters", line2046 + "\r\n", std::string::npos, true, line2046, 2048, "", 0},
        {"line of 2047 characters", line2047 + "\r\nCMD:", std::string::npos, false, "", 2049,
         "\xE5\x8F\x97\xE4\xBF\xA1\xE3\x81\x97\xE3\x81\x9F\xE3\x82\xB5\xE3\x82\xA4\xE3\x82\xBA\xE3\x81\x8C"
         "\xE5\xA4\xA7\xE3\x81\x8D\xE3\x81\x99\xE3\x81\x8E\xE3\x81\x9F\r\n",  // 受信したサイズが大きすぎた
         ComErrInfo::kUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A recognisable code with kind 0, so that an untouched record can be told from a
        // rewritten one.
        LogManager::GetInstance().m_comErr.Set(0x1234, 1, 0, 0);
        char line[CSaveComList::kLineBufferSize];
        // With no zero in the buffer beforehand, the comparison below holds only if the call ends
        // the line itself.
        std::memset(line, '#', sizeof(line));
        // No case expects this value, so a path that left the count unset would show.
        uint16_t consumed = 0xFFFF;
        const size_t held = c.held == std::string::npos ? c.received.size() : c.held;

        testing::internal::CaptureStderr();
        const bool found = CSaveComList::CutCmdCrlf(line, c.received.data(), static_cast<uint16_t>(held), consumed);
        const std::string trace = testing::internal::GetCapturedStderr();

        EXPECT_EQ(found, c.found);
        EXPECT_EQ(consumed, c.consumed);
        if (c.found) {
            EXPECT_EQ(std::string(line), c.line);
        }
        // An empty entry demands silence; it does not mean that the trace goes unchecked.
        if (*c.trace == '\0') {
            EXPECT_TRUE(trace.empty()) << trace;
        } else {
            EXPECT_NE(trace.find(c.trace), std::string::npos) << trace;
        }
        const ComErrInfo& err = LogManager::GetInstance().m_comErr;
        if (c.kind == 0) {
            EXPECT_EQ(err.code, 0x1234);
            EXPECT_EQ(err.kind, 0);
        } else {
            EXPECT_EQ(err.code, 0x0000);
            EXPECT_EQ(err.unit, ComErrInfo::kNoUnit);
            EXPECT_EQ(err.kind, c.kind);
            EXPECT_EQ(err.flag, 1);
        }
    }
    LogManager::GetInstance().m_comErr.Reset();
}

}  // namespace

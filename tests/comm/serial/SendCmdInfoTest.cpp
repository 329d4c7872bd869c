/*
 * Checks that a send record starts with its initial values, that Init brings them back, and that a
 * copy shares nothing with its source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "comm/serial/SendCmdInfo.h"

namespace {

void ExpectInitial(const SendCmdInfo& record) {
    EXPECT_EQ(sizeof(record.szLine), 2049u);
    // Looks at all 2049 bytes, not just the text, so leftovers behind a terminator fail too.
    EXPECT_TRUE(std::all_of(std::begin(record.szLine), std::end(record.szLine), [](char c) { return c == 0; }));
    EXPECT_EQ(record.byCnt, 0);
    EXPECT_EQ(record.wCmdCode, 0);
    EXPECT_EQ(record.dwSendTick, 0u);
    EXPECT_EQ(record.byResendCount, 0);
    EXPECT_EQ(record.nRemainReplies, 0);
    EXPECT_EQ(record.dwTimeoutMs, 3000u);
}

TEST(SendCmdInfoTest, InitRestoresEveryInitialValue) {
    SendCmdInfo record;
    ExpectInitial(record);
    // Each field gets a value other than its initial one, so a field that Init skips is noticed.
    std::memset(record.szLine, 'x', sizeof(record.szLine));
    record.byCnt = 0xFF;
    record.wCmdCode = 0xE210;
    record.dwSendTick = 123456;
    record.byResendCount = 2;
    record.nRemainReplies = -1;
    record.dwTimeoutMs = 71000;
    record.Init();
    ExpectInitial(record);
}

TEST(SendCmdInfoTest, CopiesAreIndependentValues) {
    SendCmdInfo original;
    std::strcpy(original.szLine, "CMD:2000,CNT:01,SUM:A8\r\n");
    original.byCnt = 1;
    SendCmdInfo resend = original;
    resend.byResendCount = static_cast<uint8_t>(resend.byResendCount + 1);
    resend.szLine[0] = 'X';
    EXPECT_EQ(original.byResendCount, 0);
    EXPECT_STREQ(original.szLine, "CMD:2000,CNT:01,SUM:A8\r\n");
    EXPECT_EQ(resend.byResendCount, 1);
}

}  // namespace

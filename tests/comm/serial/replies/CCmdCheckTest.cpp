/*
 * Runs reply lines through the line check and pins down its return value, set count, split table,
 * stderr trace and error record. The failures show the path a line takes: the checksum is computed
 * up to SUM:, the line is cut into sets at the commas, each set is cut into member and value, and
 * last the computed sum is compared with the SUM set. The single steps are then tested on their
 * own. The error record belongs to the one LogManager instance, so the tests that change it reset
 * it at their end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/ComErrInfo.h"
#include "comm/serial/trace/LogManager.h"

namespace {

// The body (ending with its comma) closed by the right checksum set.
std::string WithSum(const std::string& body) {
    // The closing comma counts too, since the check adds up the bytes before SUM:. For
    // "CMD:2000,CNT:01," the bytes add up to 936, and 936 % 256 = 168 gives SUM:A8.
    unsigned sum = 0;
    // Read as unsigned char so that a byte from 0x80 up adds its full value instead of a negative
    // one.
    for (const unsigned char c : body) sum += c;
    char tail[16];
    std::snprintf(tail, sizeof(tail), "SUM:%02X", sum % 256);
    return body + tail;
}

// A line with n sets in all: CMD, n - 2 data sets, SUM.
std::string LineWithSets(int n) {
    // With n = 32 the data sets run from D0:0 to D29:29, so set Dk lands at table index k + 1. An
    // n of 2 adds no data set.
    std::string body = "CMD:6000,";
    for (int i = 0; i < n - 2; ++i) body.append("D").append(std::to_string(i)).append(":").append(std::to_string(i)).append(",");
    return WithSum(body);
}

// Taking the array by reference keeps its size, so sizeof covers all kMaxSets entries and not just
// a pointer. Comparing raw bytes also finds leftovers behind a string's terminator, which a string
// comparison would miss.
bool TableIsAllZero(const MemValSet (&table)[CCmdCheck::kMaxSets]) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(table);
    return std::all_of(bytes, bytes + sizeof(table), [](unsigned char b) { return b == 0; });
}

// The escapes fix the bytes to match, whatever encoding the compiler assumes for this source. A \x
// escape swallows every hex digit that follows it, so each one here is followed by a backslash, a
// quote or an exclamation mark.
const char kSumNotComputed[] = "!!\xE3\x83\x81\xE3\x82\xA7\xE3\x83\x83\xE3\x82\xAF\xE3\x82\xB5\xE3\x83\xA0"
                               "\xE8\xA8\x88\xE7\xAE\x97\xE3\x81\xA7\xE3\x81\x8D\xE3\x81\xAA\xE3\x81\x8B"
                               "\xE3\x81\xA3\xE3\x81\x9F!!\n";  // !!チェックサム計算できなかった!!
const char kSetSplitFailed[] = "!!\xE3\x82\xBB\xE3\x83\x83\xE3\x83\x88\xE3\x81\xAB\xE5\x88\x86\xE5\x89\xB2"
                               "\xE3\x81\xA7\xE3\x81\x8D\xE3\x81\xAA\xE3\x81\x8B\xE3\x81\xA3\xE3\x81\x9F!!\n";
                               // !!セットに分割できなかった!!
const char kMemValSplitFailed[] = "!!\xE3\x83\xA1\xE3\x83\xB3\xE3\x83\x90\xE3\x81\xA8\xE3\x83\x90\xE3\x83\xAA"
                                  "\xE3\x83\xA5\xE3\x83\xBC\xE3\x81\xAB\xE5\x88\x86\xE5\x89\xB2\xE3\x81\xA7"
                                  "\xE3\x81\x8D\xE3\x81\xAA\xE3\x81\x8B\xE3\x81\xA3\xE3\x81\x9F!!\n";
                                  // !!メンバとバリューに分割できなかった!!
const char kSumDiffers[] = "!!\xE3\x83\x81\xE3\x82\xA7\xE3\x83\x83\xE3\x82\xAF\xE3\x82\xB5\xE3\x83\xA0"
                           "\xE3\x81\xAE\xE5\x80\xA4\xE3\x81\x8C\xE9\x81\x95\xE3\x81\xA3\xE3\x81\x9F!!\n";
                           // !!チェックサムの値が違った!!
const char kEmptyValue[] = "\xE3\x83\x90\xE3\x83\xAA\xE3\x83\xA5\xE3\x83\xBC\xE3\x81\x8C\xE5\xAD\x98\xE5\x9C\xA8"
                           "\xE3\x81\x97\xE3\x81\xAA\xE3\x81\x8B\xE3\x81\xA3\xE3\x81\x9F\xE3\x80\x82RES:\n";
                           // バリューが存在しなかった。RES:

TEST(CCmdCheckTest, CheckCommonReproducesEveryCase) {
    constexpr uint8_t kUntouched = 0xEE;  // the error record is left alone
    // Some lines break several rules, and the kind recorded shows which step refuses first.
    // "CMD0000,...,SUM00" lacks both colons and SUM:, and the checksum step stops it; with SUM:00
    // the split into member and value fails before the sums are compared. The two long lines have
    // 21 characters besides the zeros: 14 for "CMD:2000,DATA:", 1 for the comma and 6 for the SUM
    // set.
    const struct {
        const char* name;
        std::string line;
        bool ok;
        int count;
        // An empty list demands that nothing at all is printed, which covers the accepted lines
        // and also the refused line of 2049 characters.
        std::vector<const char*> traces;  // each expected in the trace output
        uint8_t kind;
        int probeIndex;  // a set checked on success; -1: none
        const char* probeMember;
        const char* probeValue;
    } cases[] = {
        {"reference line", "CMD:2000,CNT:01,SUM:A8", true, 3, {}, kUntouched, 2, "SUM", "A8"},
        {"checksum digits in lower case", "CMD:2000,CNT:01,SUM:a8", true, 3, {}, kUntouched, 0, "CMD", "2000"},
        {"wrong checksum", "CMD:2000,CNT:01,SUM:A9", false, 0, {kSumDiffers}, ComErrInfo::kChecksum, -1, "", ""},
        {"checksum not a number", "CMD:2000,CNT:01,SUM:A8X", false, 0, {kSumDiffers}, ComErrInfo::kChecksum, -1, "",
         ""},
        {"no set named SUM", "CMD:2000,CNT:01,XSUM:A8", false, 0, {kSumDiffers}, ComErrInfo::kChecksum, -1, "", ""},
        {"no SUM: at all", "CMD:2000,CNT:01,XX:A8", false, 0, {kSumNotComputed}, ComErrInfo::kChecksum, -1, "", ""},
        {"no comma", "CMD:0000DT:20180607214808CNT:0ASUM:00", false, 0, {"pNextptr == nullptr\r\n", kSetSplitFailed},
         ComErrInfo::kUnreadable, -1, "", ""},
        {"no colon, checksum found first", "CMD0000,DT201806,0721480,8CNT0A,SUM00", false, 0, {kSumNotComputed},
         ComErrInfo::kChecksum, -1, "", ""},
        {"no colon", "CMD0000,DT201806,0721480,8CNT0A,SUM:00", false, 0, {kMemValSplitFailed},
         ComErrInfo::kUnreadable, -1, "", ""},
        {"two sets", WithSum("CMD:2000,"), false, 0, {"nSetNum < Min \r\n", kSetSplitFailed}, ComErrInfo::kUnreadable,
         -1, "", ""},
        {"32 sets", LineWithSets(32), true, 32, {}, kUntouched, 30, "D29", "29"},
        {"33 sets", LineWithSets(33), false, 0, {"nSetNum > Max \r\n", kSetSplitFailed}, ComErrInfo::kUnreadable, -1,
         "", ""},
        {"empty set between commas", WithSum("CMD:2000,,CNT:01,"), false, 0, {kMemValSplitFailed},
         ComErrInfo::kUnreadable, -1, "", ""},
        {"empty member name", WithSum("CMD:2000,:5,CNT:01,"), false, 0, {kMemValSplitFailed}, ComErrInfo::kUnreadable,
         -1, "", ""},
        {"member name of 16 characters", WithSum("CMD:2000,ABCDEFGHIJKLMNOP:1,"), false, 0, {kMemValSplitFailed},
         ComErrInfo::kUnreadable, -1, "", ""},
        {"member name of 15 characters", WithSum("CMD:2000,ABCDEFGHIJKLMNO:1,"), true, 3, {}, kUntouched, 1,
         "ABCDEFGHIJKLMNO", "1"},
        {"value holding a colon", WithSum("CMD:2000,DATA:12:34,"), true, 3, {}, kUntouched, 1, "DATA", "12:34"},
        {"empty value", WithSum("CMD:4000,CNT:01,RES:,"), true, 4, {kEmptyValue}, kUntouched, 2, "RES", ""},
        {"line of 2048 characters", WithSum("CMD:2000,DATA:" + std::string(2048 - 21, '0') + ","), true, 3, {},
         kUntouched, 0, "CMD", "2000"},
        {"line of 2049 characters", WithSum("CMD:2000,DATA:" + std::string(2049 - 21, '0') + ","), false, 0, {},
         kUntouched, -1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record outlives each case, so it is preset here; a kind still at 0xEE after the call
        // shows that no error was recorded.
        LogManager::GetInstance().m_comErr.Set(0x1234, 1, kUntouched, 0);
        MemValSet table[CCmdCheck::kMaxSets];
        // Starts at -1 so that the expected 0 of a refused line proves the check wrote the count
        // itself.
        int count = -1;

        // Only one stderr capture can be active at a time, so it is opened and closed around this
        // single call, before any expectation runs.
        testing::internal::CaptureStderr();
        const bool ok = CCmdCheck::CheckCommon(c.line.c_str(), table, count);
        const std::string trace = testing::internal::GetCapturedStderr();

        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(count, c.count);
        for (const char* expected : c.traces) EXPECT_NE(trace.find(expected), std::string::npos) << trace;
        if (c.traces.empty()) {
            EXPECT_TRUE(trace.empty()) << trace;
        }
        const ComErrInfo& err = LogManager::GetInstance().m_comErr;
        EXPECT_EQ(err.kind, c.kind);
        if (c.kind != kUntouched) {
            EXPECT_EQ(err.unit, ComErrInfo::kNoUnit);
            EXPECT_EQ(err.flag, 1);
        }
        // An accepted table begins with CMD and ends with SUM at count - 1; the probe then looks
        // at one set whose split is the point of the case.
        if (c.ok) {
            EXPECT_STREQ(table[0].szMember, "CMD");
            EXPECT_STREQ(table[c.count - 1].szMember, "SUM");
            if (c.probeIndex >= 0) {
                EXPECT_STREQ(table[c.probeIndex].szMember, c.probeMember);
                EXPECT_STREQ(table[c.probeIndex].szValue, c.probeValue);
            }
        } else if (c.kind == ComErrInfo::kChecksum || c.kind == ComErrInfo::kUnreadable) {
            // Failures after the split leave the table cleared; earlier ones never touched it.
            EXPECT_TRUE(TableIsAllZero(table));
        }
    }
    LogManager::GetInstance().m_comErr.Reset();
}

// The cutting works on a writable buffer, so this guards that callers can pass a line they still
// need.
TEST(CCmdCheckTest, CheckCommonLeavesTheCallersLineUnchanged) {
    const std::string original = "CMD:2000,CNT:01,SUM:A8";
    std::string line = original;
    MemValSet table[CCmdCheck::kMaxSets];
    int count = 0;
    ASSERT_TRUE(CCmdCheck::CheckCommon(line.c_str(), table, count));
    EXPECT_EQ(line, original);
}

TEST(CCmdCheckTest, ErrorRecordNamesTheCommandTheTableHoldsAtThatMoment) {
    MemValSet table[CCmdCheck::kMaxSets];
    int count = 0;
    testing::internal::CaptureStderr();
    // Fills the table with a valid 4000 line, so the failures below can show whether its CMD is
    // still there.
    ASSERT_TRUE(CCmdCheck::CheckCommon(WithSum("CMD:4000,CNT:01,").c_str(), table, count));

    // Checksum and set split run before the table is touched: the last line's CMD is named.
    EXPECT_FALSE(CCmdCheck::CheckCommon("CMD:6000,CNT:02", table, count));
    // The code is the CMD value read as hex: "4000" gives 0x4000, although the refused line says
    // 6000.
    EXPECT_EQ(LogManager::GetInstance().m_comErr.code, 0x4000);
    EXPECT_EQ(LogManager::GetInstance().m_comErr.kind, ComErrInfo::kChecksum);
    EXPECT_FALSE(CCmdCheck::CheckCommon("CMD:6000SUM:00", table, count));
    EXPECT_EQ(LogManager::GetInstance().m_comErr.code, 0x4000);
    EXPECT_EQ(LogManager::GetInstance().m_comErr.kind, ComErrInfo::kUnreadable);

    // A failure after the split clears the table first: code 0.
    EXPECT_FALSE(CCmdCheck::CheckCommon("CMD:6000,CNT:02,SUM:00", table, count));
    EXPECT_EQ(LogManager::GetInstance().m_comErr.code, 0);
    EXPECT_EQ(LogManager::GetInstance().m_comErr.kind, ComErrInfo::kChecksum);
    testing::internal::GetCapturedStderr();
    LogManager::GetInstance().m_comErr.Reset();
}

TEST(CCmdCheckTest, CalcCheckSumSumsTheBytesBeforeTheFirstSumTag) {
    // The sum is preset to 0xFF so that the 0 expected after a failure must come from the call.
    // The bytes of "22" are 50 + 50 = 100; neither the tag nor what follows it is added, even if a
    // second SUM: comes later.
    uint8_t sum = 0xFF;
    EXPECT_TRUE(CCmdCheck::CalcCheckSum("22SUM:00000", sum));
    EXPECT_EQ(sum, 100);
    EXPECT_TRUE(CCmdCheck::CalcCheckSum("22SUM:SUM:", sum));
    EXPECT_EQ(sum, 100);
    sum = 0xFF;
    EXPECT_FALSE(CCmdCheck::CalcCheckSum("22SUM00", sum));
    EXPECT_EQ(sum, 0);
    sum = 0xFF;
    EXPECT_FALSE(CCmdCheck::CalcCheckSum(nullptr, sum));
    EXPECT_EQ(sum, 0);
}

TEST(CCmdCheckTest, SeparateSetCutsAtEveryComma) {
    // Two commas in a row yield an empty set that still counts, hence 4 sets. The cut itself
    // accepts it; such a line is refused only later, when the empty set has no colon to split at.
    char line[] = "CMD:2000,,CNT:01,SUM:A8";
    char* sets[CCmdCheck::kMaxSets] = {};
    int count = 0;
    ASSERT_TRUE(CCmdCheck::SeparateSet(line, sets, count));
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(sets[0], "CMD:2000");
    EXPECT_STREQ(sets[1], "");
    EXPECT_STREQ(sets[2], "CNT:01");
    EXPECT_STREQ(sets[3], "SUM:A8");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(CCmdCheck::SeparateSet(nullptr, sets, count));
    EXPECT_EQ(count, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("pBuff == nullptr\r\n"), std::string::npos);
}

TEST(CCmdCheckTest, SepaMemValSplitsAtTheFirstColon) {
    const struct {
        std::string text;
        bool ok;
        const char* member;
        const char* value;
    } cases[] = {
        {"DATA:12:34", true, "DATA", "12:34"},
        {"RES:", true, "RES", ""},
        {"CMD0000", false, "", ""},
        {":5", false, "", ""},
        {"ABCDEFGHIJKLMNOP:1", false, "", ""},
        {"ABCDEFGHIJKLMNO:1", true, "ABCDEFGHIJKLMNO", "1"},
        {"DATA:" + std::string(2049, 'v'), false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        MemValSet set;
        // Old content goes in first, so a refused text with a colon must be seen to clear both
        // strings rather than leave OLD behind.
        ASSERT_TRUE(set.SetMemVal("OLD", "old"));
        // The cases are const while the split takes a writable buffer, so it gets a copy.
        std::string text = c.text;
        testing::internal::CaptureStderr();
        EXPECT_EQ(CCmdCheck::SepaMemVal(text.data(), set), c.ok);
        testing::internal::GetCapturedStderr();
        // For a refused text without a colon only the return value is pinned; what the set then
        // holds is left open.
        if (c.ok || std::strchr(c.text.c_str(), ':') != nullptr) {
            EXPECT_STREQ(set.szMember, c.member);
            EXPECT_STREQ(set.szValue, c.value);
        }
    }
}

}  // namespace

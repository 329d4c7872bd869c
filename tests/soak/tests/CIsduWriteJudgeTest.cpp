#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CIsduWriteJudge.h"

namespace {

using Received = CIsduWriteJudge::Received;

constexpr uint32_t kMaster = 0xD3000D05;
const IsduTarget kScratch{kMaster, 0, 100, 0};

Received Copy(double at, bool taken, bool refused, const char* bytes = "0001") {
    return {kScratch, bytes, at, taken, refused};
}

// The page's write of index 100 with 0001, started at 10 s, its result shown at 12 s, judged at
// 20 s against the station's record as each case has it: a write told as not made must have no
// copy the device took and the station did not refuse, one told "Succeeded" must have one; a copy
// before the Start or of other bytes is another write's. A fault on the reply of the taken copy,
// the station killed or its units changed since the Start excuse a result.
TEST(CIsduWriteJudgeTest, EachResultIsPairedWithTheCopiesTheStationReceived) {
    const struct {
        const char* name;
        std::string result;
        std::string reason;
        std::vector<Received> record;
        double replyFaultAt;  // -1: none
        double disturbedAt;   // -1: none
        const char* failure;  // a part of the one failure expected; null for none
    } cases[] = {
        {"succeeded, taken", "Succeeded", "", {Copy(10.5, true, false)}, -1, -1, nullptr},
        {"succeeded, never received", "Succeeded", "", {}, -1, -1, "no copy of it the device took"},
        {"succeeded, only refused", "Succeeded", "", {Copy(10.5, true, true)}, -1, -1, "no copy of it the device took"},
        {"succeeded, another write's bytes", "Succeeded", "", {Copy(10.5, true, false, "0002")}, -1, -1,
         "no copy of it the device took"},
        {"not sent, never received", "Failed", "The request was not sent: the link ended before it could go out.", {},
         -1, -1, nullptr},
        {"not sent, but taken", "Failed", "The request was not sent: the link ended before it could go out.",
         {Copy(10.5, true, false)}, -1, -1, "received it at 10.5 s"},
        {"refused, the station refused it", "Failed", "The KS refused the request.", {Copy(10.5, true, true)}, -1, -1,
         nullptr},
        {"refused, a copy before the Start", "Failed", "The KS refused the request.",
         {Copy(9.5, true, false), Copy(10.5, true, true)}, -1, -1, nullptr},
        {"refused, a resent copy taken", "Failed", "The KS refused the request.",
         {Copy(10.5, true, false), Copy(11, true, true)}, -1, -1, "a write told as not made that was made"},
        {"refused, the taken copy's reply kept", "Failed", "The KS refused the request.",
         {Copy(10.5, true, false), Copy(11, true, true)}, 10.6, -1, nullptr},
        {"refused, a fault long before", "Failed", "The KS refused the request.", {Copy(10.5, true, false)}, 5, -1,
         "received it at 10.5 s"},
        {"the device's codes, not taken", "Failed", "", {Copy(10.5, false, false)}, -1, -1, nullptr},
        {"the device's codes, but taken", "Failed", "", {Copy(10.5, true, false)}, -1, -1, "shows \"Failed\", but"},
        {"not sent, taken, the station killed", "Failed", "The request was not sent: the link ended before it could go out.",
         {Copy(10.5, true, false)}, -1, 11, nullptr},
        {"succeeded, units changed", "Succeeded", "", {}, -1, 10.2, nullptr},
        {"unconfirmed, taken", "Unconfirmed", "No answer came in time: the data may not have been written.",
         {Copy(10.5, true, false)}, -1, -1, nullptr},
        {"unconfirmed, never received", "Unconfirmed", "No answer came in time: the data may not have been written.", {},
         -1, -1, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CIsduWriteJudge judge;
        judge.NoteWrite("ISDU page: write", kScratch, "0001", 10);
        if (test.replyFaultAt >= 0) judge.NoteReplyFault(test.replyFaultAt);
        if (test.disturbedAt >= 0) judge.NoteDisturbed(test.disturbedAt);
        judge.NoteShown(test.result, test.reason, 12);
        const std::vector<std::string> failures = judge.Judge(test.record, 20, false);
        if (test.failure == nullptr) {
            EXPECT_TRUE(failures.empty()) << failures.front();
            continue;
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find(test.failure), std::string::npos) << failures[0];
        EXPECT_NE(failures[0].find("index 100, subindex 0, bytes 0001"), std::string::npos) << failures[0];
    }
}

// A result is judged once it has stood a while, so that a late answer may replace it; each write
// is judged once; at the end every final result is judged at once, an unconfirmed one never.
TEST(CIsduWriteJudgeTest, AResultIsJudgedOnceItHasStood) {
    CIsduWriteJudge judge;
    judge.NoteWrite("first", kScratch, "0001", 10);
    judge.NoteShown("Failed", "The KS refused the request.", 12);
    const std::vector<Received> taken{Copy(10.5, true, false)};
    EXPECT_TRUE(judge.Judge(taken, 13, false).empty());
    judge.NoteShown("Succeeded", "", 13.5);
    EXPECT_TRUE(judge.Judge(taken, 14, false).empty());
    EXPECT_TRUE(judge.Judge(taken, 16, false).empty());
    EXPECT_EQ(judge.Judged(), 1);
    judge.NoteShown("Failed", "The KS refused the request.", 17);
    EXPECT_TRUE(judge.Judge(taken, 30, false).empty());

    judge.NoteWrite("second", kScratch, "0002", 40);
    judge.NoteShown("Failed", "The request was not sent: the link ended before it could go out.", 41);
    const std::vector<Received> both{Copy(10.5, true, false), Copy(40.5, true, false, "0002")};
    const std::vector<std::string> failures = judge.Judge(both, 41.5, true);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("\"second\""), std::string::npos) << failures[0];
    judge.NoteWrite("third", kScratch, "0003", 50);
    judge.NoteShown("Unconfirmed", "No answer came in time: the data may not have been written.", 51);
    EXPECT_TRUE(judge.Judge(both, 60, true).empty());
    EXPECT_EQ(judge.Judged(), 2);
}

}  // namespace

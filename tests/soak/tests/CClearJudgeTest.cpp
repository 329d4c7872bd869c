#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "CClearJudge.h"

namespace {

using Kind = CClearJudge::Kind;
using Received = CClearJudge::Received;

// A clear of unit NO.01 the station received.
Received Clear(double at, bool refused, Kind kind = Kind::OnCounts, std::string cnt = {}) {
    return {1, kind, at, refused, std::move(cnt)};
}

QString Box(int unit, Kind kind) {
    return QStringLiteral("NO.%1 Output 16 points\n").arg(unit, 2, 10, QLatin1Char('0')) +
           (kind == Kind::OnCounts ? QStringLiteral("The KS refused the Off_On cycle reset.")
                                   : QStringLiteral("The KS refused to clear the data storage."));
}

TEST(CClearJudgeTest, RefusalToldReadsTheUnitAndTheClear) {
    const struct {
        QString text;
        bool told;
        int unit;
        Kind kind;
    } cases[] = {
        {Box(1, Kind::OnCounts), true, 1, Kind::OnCounts},
        {Box(12, Kind::DataStorage), true, 12, Kind::DataStorage},
        {QStringLiteral("NO.\u206003 IO-Link master\nThe KS refused to clear the data storage."), true, 3, Kind::DataStorage},
        {QStringLiteral("NO.\u206004 Output 16 points\nThe KS had an error resetting the Off_On cycle: it may not have "
                        "been made."),
         true, 4, Kind::OnCounts},
        {QStringLiteral("NO.\u206003 IO-Link master\nThe KS had an error clearing the data storage: it may not have "
                        "been cleared."),
         true, 3, Kind::DataStorage},
        {QStringLiteral("No response from KS and timed out.\nThe Off_On cycle reset of unit NO.\u206001 may not have "
                        "been made: the KS did not confirm it before the link ended. Check it once connected."),
         false, 0, Kind::OnCounts},
        {QStringLiteral("The KS refused the forced I/O of unit NO.01."), false, 0, Kind::OnCounts},
        {QStringLiteral("No response from KS and timed out."), false, 0, Kind::OnCounts},
    };
    for (const auto& test : cases) {
        const auto told = CClearJudge::RefusalTold(test.text);
        ASSERT_EQ(told.has_value(), test.told) << test.text.toStdString();
        if (!told) continue;
        EXPECT_EQ(told->unit, test.unit);
        EXPECT_EQ(told->kind, test.kind);
    }
}

// The station's clears of unit NO.01 at 10 s and 11 s as each case has them, boxes at their times,
// judged at 45 s: each refusal told once within 30 s (of the link's end when it ended meanwhile),
// unless a fault kept its reply or the units changed.
TEST(CClearJudgeTest, EachRefusedClearIsToldOnceInTime) {
    const Received refusedAt10 = Clear(10, true);
    const Received refusedAt11 = Clear(11, true);
    const Received takenAt11 = Clear(11, false);
    const struct {
        const char* name;
        std::vector<Received> record;
        std::vector<std::pair<QString, double>> boxes;
        double replyFaultAt;  // -1: none
        double linkEndedAt;
        double disturbedAt;
        std::vector<const char*> failures;
    } cases[] = {
        {"told", {refusedAt10}, {{Box(1, Kind::OnCounts), 12}}, -1, -1, -1, {}},
        {"never told", {refusedAt10}, {}, -1, -1, -1, {"no box told it"}},
        {"told late", {refusedAt10}, {{Box(1, Kind::OnCounts), 42}}, -1, -1, -1, {"no box told it"}},
        {"never told, its reply kept", {refusedAt10}, {}, 10.1, -1, -1, {}},
        {"never told, the units changed", {refusedAt10}, {}, -1, -1, 20, {}},
        {"told after the link ended", {refusedAt10}, {{Box(1, Kind::OnCounts), 44}}, -1, 20, -1, {}},
        {"the first of two in flight refused", {refusedAt10, takenAt11}, {{Box(1, Kind::OnCounts), 12}}, -1, -1, -1, {}},
        {"the first of two in flight refused, never told", {refusedAt10, takenAt11}, {}, -1, -1, -1, {"no box told it"}},
        {"both of two in flight refused, each told",
         {refusedAt10, refusedAt11},
         {{Box(1, Kind::OnCounts), 12}, {Box(1, Kind::OnCounts), 13}},
         -1, -1, -1, {}},
        {"both of two in flight refused, one told", {refusedAt10, refusedAt11}, {{Box(1, Kind::OnCounts), 12}}, -1, -1, -1,
         {"no box told it"}},
        {"told twice", {refusedAt10}, {{Box(1, Kind::OnCounts), 12}, {Box(1, Kind::OnCounts), 14}}, -1, -1, -1,
         {"a refusal told twice"}},
        {"told, never refused", {takenAt11}, {{Box(1, Kind::OnCounts), 12}}, -1, -1, -1, {"a refusal told twice"}},
        {"told, never refused, the units changed", {takenAt11}, {{Box(1, Kind::OnCounts), 12}}, -1, -1, 5, {}},
        {"told for another unit", {refusedAt10}, {{Box(2, Kind::OnCounts), 12}}, -1, -1, -1,
         {"a refusal told twice", "no box told it"}},
        {"told as another clear", {refusedAt10}, {{Box(1, Kind::DataStorage), 12}}, -1, -1, -1,
         {"a refusal told twice", "no box told it"}},
    };
    for (const auto& test : cases) {
        CClearJudge judge;
        if (test.replyFaultAt >= 0) judge.NoteReplyFault(test.replyFaultAt);
        if (test.linkEndedAt >= 0) judge.NoteLinkEnded(test.linkEndedAt);
        if (test.disturbedAt >= 0) judge.NoteDisturbed(test.disturbedAt);
        for (const auto& [text, at] : test.boxes) judge.NoteBox(text, at);
        const std::vector<std::string> failures = judge.Judge(test.record, 45, false);
        ASSERT_EQ(failures.size(), test.failures.size()) << test.name << (failures.empty() ? "" : ": " + failures[0]);
        for (size_t index = 0; index < failures.size(); ++index)
            EXPECT_NE(failures[index].find(test.failures[index]), std::string::npos) << test.name << ": " << failures[index];
    }
}

// A refusal excused and judged long ago, never told, is not what a later box tells: that box
// tells the refusal just made.
TEST(CClearJudgeTest, ABoxTellsARefusalStillToBeJudgedNotAnOldOneExcused) {
    std::vector<Received> record = {Clear(10, true)};
    CClearJudge judge;
    judge.NoteReplyFault(10.1);
    EXPECT_TRUE(judge.Judge(record, 45, false).empty());
    record.push_back(Clear(100, true));
    judge.NoteBox(Box(1, Kind::OnCounts), 101);
    const std::vector<std::string> failures = judge.Judge(record, 140, false);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// Links that end one after another keep an old refusal's time to be told open; a box still tells
// the refusal just made, not the old one excused.
TEST(CClearJudgeTest, ABoxTellsTheLatestRefusalWhileLinksKeepEnding) {
    const std::vector<Received> record = {Clear(10, true), Clear(100, true)};
    CClearJudge judge;
    judge.NoteReplyFault(10.1);
    for (double ended = 20; ended <= 120; ended += 20) judge.NoteLinkEnded(ended);
    judge.NoteBox(Box(1, Kind::OnCounts), 101);
    const std::vector<std::string> failures = judge.Judge(record, 200, false);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// A refusal the judge excused at once, its reply met by a fault, may still be told: the box that
// tells it is no refusal told twice.
TEST(CClearJudgeTest, ARefusalExcusedAtOnceMayStillBeTold) {
    const std::vector<Received> record = {Clear(10, true)};
    CClearJudge judge;
    judge.NoteReplyFault(10.1);
    EXPECT_TRUE(judge.Judge(record, 11, false).empty());
    judge.NoteBox(Box(1, Kind::OnCounts), 12);
    const std::vector<std::string> failures = judge.Judge(record, 60, false);
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// The serial line resent a clear whose answer was late, and the station refused the resend: the
// clear was made by its first copy, whichever answer the program read first.
TEST(CClearJudgeTest, ARefusedResendOfAClearTakenNeedsNoBox) {
    const std::vector<Received> record = {Clear(10, false, Kind::OnCounts, "2A"), Clear(13, true, Kind::OnCounts, "2A")};
    CClearJudge judge;
    EXPECT_TRUE(judge.Judge(record, 60, false).empty());
    const std::vector<Received> another = {Clear(10, false, Kind::OnCounts, "2A"), Clear(13, true, Kind::OnCounts, "2B")};
    EXPECT_EQ(CClearJudge().Judge(another, 60, false).size(), 1u) << "another mail's refusal is still told";
}

// A refusal untold is a failure only once its time to be told has run out, and not when the run
// ends before.
TEST(CClearJudgeTest, ARefusalUntoldFailsOnlyOnceItsTimeHasRunOut) {
    const std::vector<Received> record = {Clear(10, true, Kind::DataStorage)};
    CClearJudge running;
    EXPECT_TRUE(running.Judge(record, 39, false).empty());
    EXPECT_EQ(running.Judge(record, 41, false).size(), 1u);
    CClearJudge ending;
    EXPECT_TRUE(ending.Judge(record, 20, true).empty());
    EXPECT_EQ(ending.RefusalsJudged(), 1);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CReleaseJudge.h"

namespace {

using Applied = CWriteLedger::Applied;

constexpr const char* kInputs = "unit 03 (D3030000) forced input";
constexpr const char* kOutputs = "unit 03 (D3030000) forced output";
constexpr const char* kForced = "0400;0400";
constexpr const char* kReleased = "0000;0000";
constexpr double kBound = 120;
constexpr double kConfirmedAt = 10;

Applied Write(const char* target, const char* bytes, double at) { return {target, bytes, "0000", at, 1}; }

TEST(CReleaseJudgeTest, ReleasesAllOnlyWithEveryMaskByteZero) {
    EXPECT_TRUE(CReleaseJudge::ReleasesAll("0400;0000"));  // a value without its mask forces nothing
    EXPECT_FALSE(CReleaseJudge::ReleasesAll("0000;0001"));
    EXPECT_FALSE(CReleaseJudge::ReleasesAll("0000"));
    EXPECT_FALSE(CReleaseJudge::ReleasesAll("00;"));
}

// "All unit cancel" confirmed at 10 s: every side the station held forced then, or that a write
// queued before it forced after it, must be released at the station, unless a box told a write as
// not made, the station was killed or its units changed, or the link's end was not told yet.
TEST(CReleaseJudgeTest, EverySideForcedWhenTheUserReleasedMustBeReleasedAtTheStation) {
    enum class Event { None, Told, Disturbed, LinkEnded };
    const struct {
        const char* name;
        std::vector<std::string> forcedAtStation;
        std::vector<Applied> record;
        Event event;  // at 12 s
        double judgedAt;
        const char* stillForced;  // named in the failure; nullptr: no failure
    } cases[] = {
        {"both sides released", {kInputs, kOutputs},
         {Write(kInputs, kForced, 2), Write(kOutputs, kForced, 3), Write(kInputs, kReleased, 11),
          Write(kOutputs, kReleased, 12)},
         Event::None, 50, nullptr},
        {"the outputs' release never applied", {kInputs, kOutputs},
         {Write(kInputs, kForced, 2), Write(kOutputs, kForced, 3), Write(kInputs, kReleased, 11)}, Event::None, 200,
         kOutputs},
        {"a release applied before the user confirmed it counts for nothing", {kOutputs},
         {Write(kOutputs, kReleased, 9)}, Event::None, 200, kOutputs},
        {"writes queued before the release forced both sides after it; both released", {},
         {Write(kInputs, kForced, 11), Write(kOutputs, kForced, 12), Write(kInputs, kReleased, 13),
          Write(kOutputs, kReleased, 14)},
         Event::None, 50, nullptr},
        {"writes queued before the release forced both sides after it; the outputs left forced", {},
         {Write(kInputs, kForced, 11), Write(kOutputs, kForced, 12), Write(kInputs, kReleased, 13)}, Event::None, 200,
         kOutputs},
        {"a box told a write as not made", {kOutputs}, {}, Event::Told, 200, nullptr},
        {"the station was killed", {kOutputs}, {}, Event::Disturbed, 200, nullptr},
        {"the link ended, not yet told", {kOutputs}, {}, Event::LinkEnded, 30, nullptr},
        {"the link ended and no box told it", {kOutputs}, {}, Event::LinkEnded, 50, kOutputs},
    };
    for (const auto& test : cases) {
        CReleaseJudge judge;
        judge.NoteRelease("release", test.forcedAtStation, kConfirmedAt);
        if (test.event == Event::Told)
            judge.NoteBox(QStringLiteral("The change to the forced I/O of unit NO.03 may not have been made"), 12);
        if (test.event == Event::Disturbed) judge.NoteDisturbed(12);
        if (test.event == Event::LinkEnded) judge.NoteLinkEnded(12);
        const std::vector<std::string> failures = judge.Judge(test.record, test.judgedAt, kBound, false);
        if (test.stillForced == nullptr) {
            EXPECT_TRUE(failures.empty()) << test.name << ": " << failures.front();
            continue;
        }
        ASSERT_EQ(failures.size(), 1u) << test.name;
        EXPECT_NE(failures[0].find(test.stillForced), std::string::npos) << test.name << ": " << failures[0];
        EXPECT_EQ(failures[0].find(test.stillForced == kOutputs ? kInputs : kOutputs), std::string::npos)
            << test.name << ": " << failures[0];
    }
}

// A release still on its way is judged only once it settles: at once when made, at the end, or
// after the bound; a box about another write does not end the wait.
TEST(CReleaseJudgeTest, AReleaseOnItsWayStaysOpenUntilItSettles) {
    CReleaseJudge judge;
    judge.NoteRelease("release", {kOutputs}, kConfirmedAt);
    EXPECT_TRUE(judge.Judge({}, 20, kBound, false).empty());
    EXPECT_TRUE(judge.HasOpen());
    EXPECT_EQ(judge.Judge({}, 20, kBound, true).size(), 1u);
    EXPECT_FALSE(judge.HasOpen());

    CReleaseJudge made;
    made.NoteRelease("release", {kOutputs}, kConfirmedAt);
    EXPECT_TRUE(made.Judge({Write(kOutputs, kReleased, 11)}, 11, kBound, false).empty());
    EXPECT_FALSE(made.HasOpen());
    EXPECT_EQ(made.Judged(), 1);
    EXPECT_EQ(made.Excused(), 0);
    EXPECT_EQ(made.SidesReleased(), 1);
}

}  // namespace

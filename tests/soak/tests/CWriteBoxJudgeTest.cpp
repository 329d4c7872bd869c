#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "CWriteBoxJudge.h"

namespace {

using Applied = CWriteBoxJudge::Applied;
using Telling = CWriteBoxJudge::Telling;

constexpr const char* kTarget = "(2C100002) forced output";
constexpr const char* kRecorded = "unit 01 (2C100002) forced output";
constexpr int kUnit = 1;
constexpr double kConfirmedAt = 10;

const CWriteLedger::Points kPointOn{{0, {true, true}}};

Applied Line(double at, const std::string& cnt = "0007", const std::string& bytes = "0100;0100") {
    return {kRecorded, bytes, cnt, at, 1};
}

QString RefusedBox(int unit = kUnit) { return QStringLiteral("The KS refused the forced I/O of unit NO.%1.").arg(unit, 2, 10, QLatin1Char('0')); }
const QString kNotSentBox = QStringLiteral("The change to the forced I/O of unit NO.01 was not sent: the link ended.");
const QString kMayNotBox = QStringLiteral(
    "No response from KS and timed out.\nThe change to the forced I/O of unit NO.01 may not have been made: the KS did "
    "not confirm it before the link ended. Check it once connected.");

// A write to unit NO.01 confirmed at 10 s.
CWriteBoxJudge Judge(bool oneRequest = true) {
    CWriteBoxJudge judge;
    judge.NoteLinkStarted(1);
    judge.Confirm("3: force output 0 of unit 1 and Apply", kTarget, kUnit, kPointOn, oneRequest, kConfirmedAt);
    return judge;
}

TEST(CWriteBoxJudgeTest, UnitsToldReadsEachKindOfLineWithItsUnits) {
    const QString linkEnd = QStringLiteral(
        "No response from KS and timed out.\nThe KS refused the forced I/O of units NO.02,\nNO.05.\nThe changes to the "
        "forced I/O of units NO.01, NO.03 may not have been made: the KS did not confirm them.\nThe change to the forced I/O "
        "of unit NO.04 was not sent: the link ended.\nThe changes to the forced I/O of units NO.06, NO.07 were not sent: x");
    EXPECT_EQ(CWriteBoxJudge::UnitsTold(linkEnd, Telling::Refused), (std::vector<int>{2, 5}));
    EXPECT_EQ(CWriteBoxJudge::UnitsTold(linkEnd, Telling::MayNotHaveBeenMade), (std::vector<int>{1, 3}));
    EXPECT_EQ(CWriteBoxJudge::UnitsTold(linkEnd, Telling::NotSent), (std::vector<int>{4, 6, 7}));
    // A box's list keeps each name on one line with a word joiner after "NO.".
    const QString joined = QStringLiteral("The KS refused the forced I/O of units NO.\u206002, NO.\u206005.");
    EXPECT_EQ(CWriteBoxJudge::UnitsTold(joined, Telling::Refused), (std::vector<int>{2, 5}));
    // An HTTP 5xx to a write is the station's error, told in words of its own: still a refusal.
    const QString stationError = QStringLiteral("The KS had an error writing the forced I/O of unit NO.\u206001.");
    EXPECT_EQ(CWriteBoxJudge::UnitsTold(stationError, Telling::Refused), (std::vector<int>{1}));
    // The settings' lines name no forced I/O.
    const QString settings = QStringLiteral("The KS refused the settings of unit NO.02.");
    EXPECT_TRUE(CWriteBoxJudge::UnitsTold(settings, Telling::Refused).empty());
}

// The station refused the write at 11 s: a box tells it as refused within 30 s while the link goes
// on, or within 30 s of the link's end when it ended meanwhile, unless its reply met a spoiling
// fault or the station was disturbed.
TEST(CWriteBoxJudgeTest, ARefusalIsToldInTime) {
    const struct {
        const char* name;
        std::vector<double> refusalBoxes;
        double linkEndedAt;  // -1: the link goes on
        bool replyFault;     // at the refusal
        bool disturbed;      // at 15 s
        double judgedAt;
        bool fails;
    } cases[] = {
        {"told at once", {12}, -1, false, false, 60, false},
        {"never told", {}, -1, false, false, 60, true},
        {"told after the bound", {45}, -1, false, false, 60, true},
        {"told only before the refusal", {10.5}, -1, false, false, 60, true},
        {"not yet told, the bound not yet passed", {}, -1, false, false, 30, false},
        {"the link ended meanwhile, told in its end box", {45}, 20, false, false, 60, false},
        {"the link ended meanwhile, never told", {}, 20, false, false, 60, true},
        {"its reply spoiled", {}, -1, true, false, 60, false},
        {"the station disturbed", {}, -1, false, true, 60, false},
    };
    for (const auto& test : cases) {
        CWriteBoxJudge judge = Judge();
        if (test.replyFault) judge.NoteReplyFault(11, 0);
        if (test.disturbed) judge.NoteDisturbed(15);
        if (test.linkEndedAt >= 0) judge.NoteLinkEnded(test.linkEndedAt);
        for (double at : test.refusalBoxes) judge.NoteBox(RefusedBox(), at);
        const std::vector<std::string> failures = judge.Judge({}, {Line(11)}, test.judgedAt, false);
        if (!test.fails) {
            EXPECT_TRUE(failures.empty()) << test.name << ": " << failures.front();
            continue;
        }
        ASSERT_FALSE(failures.empty()) << test.name;
        EXPECT_NE(failures.back().find("no box told the forced I/O of unit NO.1 as refused"), std::string::npos)
            << test.name << ": " << failures.back();
    }
    // A box about another unit tells nothing of this one.
    CWriteBoxJudge other = Judge();
    other.NoteBox(RefusedBox(2), 12);
    EXPECT_EQ(other.Judge({}, {Line(11)}, 60, false).size(), 1u);
    // A write applied first was not refused.
    CWriteBoxJudge applied = Judge();
    EXPECT_TRUE(applied.Judge({Line(10.5)}, {Line(11)}, 60, false).empty());
}

// A unit is told as refused no more often than the station refused writes to it; the lines of a
// write of several lines, refused one by one, are one refusal.
TEST(CWriteBoxJudgeTest, ARefusalIsToldOnce) {
    const struct {
        const char* name;
        std::vector<Applied> refused;
        std::vector<double> boxes;
        bool fails;
    } cases[] = {
        {"one refusal, one box", {Line(11)}, {12}, false},
        {"two refusals, a box each", {Line(11, "0007"), Line(13, "0008")}, {12, 14}, false},
        {"two refusals, one box", {Line(11, "0007"), Line(11.2, "0008")}, {12}, false},
        {"one refusal, two boxes", {Line(11)}, {12, 20}, true},
        {"a write of several lines refused line by line, two boxes", {Line(11, "0009", ""), Line(11.1, "0009", "")}, {12, 14},
         true},
        {"a box before the second refusal", {Line(11, "0007"), Line(13, "0008")}, {12, 12.5}, true},
    };
    for (const auto& test : cases) {
        CWriteBoxJudge judge = Judge();
        for (double at : test.boxes) judge.NoteBox(RefusedBox(), at);
        // The same, the units changed just before: the station refuses writes to a unit no longer
        // at its place on its own, which its record of faults does not keep.
        CWriteBoxJudge changed;
        changed.NoteDisturbed(9);
        changed.Confirm("3: force", kTarget, kUnit, kPointOn, true, kConfirmedAt);
        for (double at : test.boxes) changed.NoteBox(RefusedBox(), at);
        EXPECT_TRUE(changed.Judge({}, test.refused, 60, false).empty()) << test.name;
        const std::vector<std::string> failures = judge.Judge({}, test.refused, 60, false);
        if (!test.fails) {
            EXPECT_TRUE(failures.empty()) << test.name << ": " << failures.front();
            continue;
        }
        ASSERT_EQ(failures.size(), 1u) << test.name;
        EXPECT_NE(failures[0].find("a refusal told twice"), std::string::npos) << test.name << ": " << failures[0];
    }
}

// "was not sent" and "may not have been made" as the station's record shows: a write it received
// was sent; one it never received, with nothing to swallow it on its way, never left the program.
TEST(CWriteBoxJudgeTest, NotSentAndMaybeNotMadeFollowTheStationsRecord) {
    const struct {
        const char* name;
        QString box;
        std::vector<Applied> applied;
        std::vector<Applied> refused;
        bool oneRequest;
        bool swallowing;  // at 15 s
        bool disturbed;   // at 15 s
        const char* failure;
    } cases[] = {
        {"not sent, never received", kNotSentBox, {}, {}, true, false, false, nullptr},
        {"not sent, but applied", kNotSentBox, {Line(10.5)}, {}, true, false, false, "as not sent, but the station received"},
        {"not sent, but refused", kNotSentBox, {}, {Line(10.5)}, true, false, false, "as not sent, but the station received"},
        {"not sent, only a write before it applied", kNotSentBox, {Line(5)}, {}, true, false, false, nullptr},
        {"not sent, applied with other bytes", kNotSentBox, {Line(10.5, "0007", "0000;0000")}, {}, true, false, false, nullptr},
        {"maybe not made, applied", kMayNotBox, {Line(10.5)}, {}, true, false, false, nullptr},
        {"maybe not made, never received", kMayNotBox, {}, {}, true, false, false, "never left the program"},
        {"maybe not made, never received, the station deaf", kMayNotBox, {}, {}, true, true, false, nullptr},
        {"maybe not made, never received, a write of several lines", kMayNotBox, {}, {}, false, false, false, nullptr},
        {"maybe not made, never received, the units changed", kMayNotBox, {}, {}, true, false, true, nullptr},
        {"not sent, applied, the units changed", kNotSentBox, {Line(10.5)}, {}, true, false, true, nullptr},
    };
    for (const auto& test : cases) {
        CWriteBoxJudge judge = Judge(test.oneRequest);
        if (test.swallowing) judge.NoteSwallowing(15);
        if (test.disturbed) judge.NoteDisturbed(15);
        judge.NoteLinkEnded(19);
        judge.NoteBox(test.box, 20);
        EXPECT_TRUE(judge.Judge(test.applied, test.refused, 20.5, false).empty()) << test.name << ": judged before it settled";
        const std::vector<std::string> failures = judge.Judge(test.applied, test.refused, 22, false);
        if (test.failure == nullptr) {
            EXPECT_TRUE(failures.empty()) << test.name << ": " << failures.front();
            continue;
        }
        ASSERT_EQ(failures.size(), 1u) << test.name;
        EXPECT_NE(failures[0].find(test.failure), std::string::npos) << test.name << ": " << failures[0];
        EXPECT_NE(failures[0].find("unit NO.1"), std::string::npos) << test.name << ": " << failures[0];
    }
}

// A box names a unit, not a write: "was not sent" holds while one of its writes on the link was
// never received, and a write an earlier box told is not named again.
TEST(CWriteBoxJudgeTest, ABoxIsAboutTheUnitsWritesNotYetTold) {
    CWriteBoxJudge judge = Judge();
    judge.Confirm("5: force output 1 of unit 1 and Apply", kTarget, kUnit, {{1, {true, true}}}, true, 12);
    judge.NoteBox(kNotSentBox, 20);
    EXPECT_TRUE(judge.Judge({Line(10.5)}, {}, 22, false).empty());

    CWriteBoxJudge toldBefore = Judge();
    toldBefore.NoteBox(kMayNotBox, 11);
    toldBefore.NoteBox(kNotSentBox, 20);
    EXPECT_TRUE(toldBefore.Judge({Line(10.5)}, {}, 22, false).empty());

    // A write of an earlier link is not this link's.
    CWriteBoxJudge earlierLink = Judge();
    earlierLink.NoteLinkStarted(15);
    earlierLink.NoteBox(kNotSentBox, 20);
    EXPECT_TRUE(earlierLink.Judge({Line(10.5)}, {}, 22, false).empty());
}

// The same point forced twice, the station receiving one of the two before the link ended: "was
// not sent" may be about the other; with both received it is not.
TEST(CWriteBoxJudgeTest, TwoWritesAlikeNeedALineEachToBeReceived) {
    const std::vector<Applied> one = {Line(12.5)};
    const std::vector<Applied> both = {Line(10.5, "0007"), Line(12.5, "0008")};
    for (const auto* received : {&one, &both}) {
        CWriteBoxJudge judge = Judge();
        judge.Confirm("5: force output 0 of unit 1 and Apply", kTarget, kUnit, kPointOn, true, 12);
        judge.NoteLinkEnded(19);
        judge.NoteBox(kNotSentBox, 20);
        const std::vector<std::string> failures = judge.Judge(*received, {}, 22, false);
        EXPECT_EQ(failures.size(), received == &both ? 1u : 0u) << (failures.empty() ? "" : failures.front());
    }
}

// The same point forced twice, the second write never leaving: "was not sent" is about it, and the
// lines the station received are the first write's, however close to the second's confirmation.
TEST(CWriteBoxJudgeTest, AWritesOwnLinesAreNotTakenForALaterWriteAlike) {
    const struct {
        const char* name;
        std::vector<Applied> applied;
        bool firstToldBefore;  // a box told the first write before the second was confirmed
    } cases[] = {
        {"the first a write of two lines", {Line(10.5, "0007"), Line(10.6, "0007")}, false},
        {"the first told before, its line received late", {Line(10.6, "0007")}, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CWriteBoxJudge judge = Judge(false);
        if (test.firstToldBefore) judge.NoteBox(kMayNotBox, 10.2);
        judge.Confirm("5: force output 0 of unit 1 and Apply", kTarget, kUnit, kPointOn, false, 10.9);
        judge.NoteLinkEnded(19);
        judge.NoteBox(kNotSentBox, 20);
        const std::vector<std::string> failures = judge.Judge(test.applied, {}, 22, false);
        EXPECT_TRUE(failures.empty()) << failures.front();
    }
}

// Two writes out, then a third never sent: the reply to the first cannot be read and is told at
// once, the second is still in flight when the link ends, and the link-end box tells "may not
// have been made" of the second and "was not sent" of the third. The unit named, the first box is
// credited with both writes before it; the second box's "may not have been made" may be about
// either. With neither received, it is about a write that never left.
TEST(CWriteBoxJudgeTest, ALinkEndBoxMayTellAWriteAnEarlierBoxOfTheUnitWasCreditedWith) {
    const QString unreadableBox = QStringLiteral(
        "The change to the forced I/O of unit NO.01 may not have been made: the KS's reply could not be read.");
    const QString linkEndBox = kMayNotBox + u'\n' + kNotSentBox;
    const std::vector<Applied> bothReceived = {Line(10.5, "0007"), Line(12.5, "0008", "0200;0200")};
    for (const auto& received : {bothReceived, std::vector<Applied>{}}) {
        CWriteBoxJudge judge = Judge();
        judge.Confirm("5: force output 1 of unit 1 and Apply", kTarget, kUnit, {{1, {true, true}}}, true, 12);
        judge.NoteBox(unreadableBox, 13);
        judge.Confirm("7: force output 2 of unit 1 and Apply", kTarget, kUnit, {{2, {true, true}}}, true, 14);
        judge.NoteLinkEnded(15);
        judge.NoteBox(linkEndBox, 15);
        const std::vector<std::string> failures = judge.Judge(received, {}, 17, false);
        if (!received.empty()) {
            EXPECT_TRUE(failures.empty()) << failures.front();
            continue;
        }
        // Both boxes, the first too: it named writes none of which left.
        ASSERT_EQ(failures.size(), 2u);
        EXPECT_NE(failures[1].find("a box at 15"), std::string::npos) << failures[1];
        EXPECT_NE(failures[1].find("never left the program"), std::string::npos) << failures[1];
    }
}

// "All unit cancel" confirmed before the write writes the unit too: the station applied it while it
// fell silent, and the write confirmed after it never left. One box tells the release as maybe not
// made and the write as not sent, both of unit NO.01: neither line is judged against the write
// alone. Without the release, the same box's "may not have been made" names a write that never left.
TEST(CWriteBoxJudgeTest, ABoxNamingAUnitTwiceMayTellARelease) {
    const QString box = kMayNotBox + u'\n' + kNotSentBox;
    const std::vector<Applied> releaseApplied = {Line(11, "0000", "0000;0000")};
    for (const bool released : {true, false}) {
        CWriteBoxJudge judge;
        judge.NoteLinkStarted(1);
        if (released) judge.NoteRelease(8);
        judge.Confirm("5: force output 0 of unit 1 and Apply", kTarget, kUnit, kPointOn, true, kConfirmedAt);
        judge.NoteLinkEnded(19);
        judge.NoteBox(box, 20);
        const std::vector<std::string> failures = judge.Judge(released ? releaseApplied : std::vector<Applied>{}, {}, 22, false);
        if (released) {
            EXPECT_TRUE(failures.empty()) << failures.front();
            continue;
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find("never left the program"), std::string::npos) << failures[0];
    }
}

}  // namespace

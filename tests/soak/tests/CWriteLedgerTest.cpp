#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWriteLedger.h"

namespace {

using Applied = CWriteLedger::Applied;

constexpr const char* kTarget = "(2C100002) forced output";
constexpr const char* kRecorded = "unit 01 (2C100002) forced output";
constexpr double kBound = 120;

CWriteLedger::Points PointOn(uint32_t point) { return {{point, {true, true}}}; }

Applied At(double at, const std::string& cnt, const std::string& bytes = "0100;0100") {
    return {kRecorded, bytes, cnt, at, 1};
}

// A point's bits: point p in byte p / 8, bit p % 8, values before the semicolon, masks after.
TEST(CWriteLedgerTest, HoldsReadsEachPointFromItsByteAndBit) {
    const struct {
        const char* bytes;
        CWriteLedger::Points points;
        bool holds;
    } cases[] = {
        {"0100;0100", PointOn(0), true},
        {"0001;0001", PointOn(8), true},
        {"0001;0001", PointOn(0), false},
        {"0000;0100", PointOn(0), false},          // forced OFF, not ON
        {"0000;0100", {{0, {true, false}}}, true},
        {"FF00;0000", {{3, {false, false}}}, true},  // an unforced point's value is no matter
        {"0100", PointOn(0), false},
        {"01;01", PointOn(8), false},
    };
    for (const auto& test : cases) EXPECT_EQ(CWriteLedger::Holds(test.bytes, test.points), test.holds) << test.bytes;
}

TEST(CWriteLedgerTest, ReadsTheUnitsALinkEndBoxWarnsOf) {
    const QString text = QStringLiteral(
        "No response from KS and timed out.\nThe change to the forced I/O of unit NO.01 may not have been made: ...\n"
        "The change to the settings of unit NO.02 may not have been made: ...\n"
        "The change to the forced I/O of unit NO.03 may not have been made: ...");
    EXPECT_EQ(CWriteLedger::ForcedIoUnitsWarned(text), (std::vector<int>{1, 3}));
    EXPECT_TRUE(CWriteLedger::TellsWriteNotMade(text));
    EXPECT_FALSE(CWriteLedger::TellsWriteNotMade(QStringLiteral("No response from KS and timed out.")));
}

// The writes of several units told alike share one line, which names each of them, a word joiner
// after each "NO.".
TEST(CWriteLedgerTest, ReadsEachUnitALineOfSeveralUnitsWarnsOf) {
    const QString text = QStringLiteral(
        "No response from KS and timed out.\n"
        "The changes to the forced I/O of units NO.\u206002, NO.\u206005, NO.\u206011 may not have been made: ...\n"
        "The changes to the settings of units NO.\u206001, NO.\u206004 may not have been made: ...");
    EXPECT_EQ(CWriteLedger::ForcedIoUnitsWarned(text), (std::vector<int>{2, 5, 11}));
    EXPECT_TRUE(CWriteLedger::TellsWriteNotMade(text));
    EXPECT_TRUE(CWriteLedger::TellsWriteNotMade(QStringLiteral("The KS refused the forced I/O of units NO.01, NO.03.")));
}

// Two Applies made before the first left: the station applied the newer, then the older last.
TEST(CWriteLedgerTest, TheStationEndingWithTheOlderValueFails) {
    CWriteLedger ledger;
    ledger.Confirm("first", kTarget, 1, PointOn(0), 1.0);
    ledger.Confirm("second", kTarget, 1, PointOn(1), 2.2);
    const std::vector<Applied> swapped = {At(4.0, "11", "0200;0200"), At(6.5, "10", "0100;0100")};
    EXPECT_TRUE(ledger.Judge(swapped, 7, kBound, false).empty());
    ASSERT_EQ(ledger.JudgeLastValues(swapped).size(), 1u);
    EXPECT_NE(ledger.JudgeLastValues(swapped)[0].find("step \"second\""), std::string::npos);
    const std::vector<Applied> inOrder = {At(4.0, "10", "0100;0100"), At(6.5, "11", "0200;0200")};
    CWriteLedger ordered;
    ordered.Confirm("first", kTarget, 1, PointOn(0), 1.0);
    ordered.Confirm("second", kTarget, 1, PointOn(1), 2.2);
    EXPECT_TRUE(ordered.Judge(inOrder, 7, kBound, false).empty());
    EXPECT_TRUE(ordered.JudgeLastValues(inOrder).empty());
}

// The same line applied twice: a fault when its answer went out in the clear or long before the
// resend; excused while a fault kept replies, when a delay made the resend legitimate, or when the
// user asked for the same bytes again (over the web every line has CNT 0000).
TEST(CWriteLedgerTest, ALineAppliedTwiceFailsUnlessAReplyFaultOrTheUserExcusesIt) {
    enum class User { Nothing, AppliesAgain, ReleasesAll };
    const struct {
        const char* name;
        int delayMs;  // -1: no fault; 0: replies kept; else a delay
        double again;
        User user;  // what the user does at 3.0 s
        bool fails;
    } cases[] = {
        {"in the clear", -1, 4.0, User::Nothing, true},
        {"replies kept", 0, 4.0, User::Nothing, false},
        {"resend before the late answer", 3100, 4.0, User::Nothing, false},
        {"resend long after the late answer", 3100, 7.5, User::Nothing, true},
        {"the same bytes applied again", -1, 4.0, User::AppliesAgain, false},
        {"all forcing released again", -1, 4.0, User::ReleasesAll, false},
    };
    for (const auto& test : cases) {
        CWriteLedger ledger;
        ledger.Confirm("apply", kTarget, 1, PointOn(0), 0.5);
        if (test.user == User::AppliesAgain) ledger.Confirm("apply again", kTarget, 1, PointOn(0), 3.0);
        if (test.user == User::ReleasesAll) ledger.NoteDisturbed(3.0);
        if (test.delayMs >= 0)
            for (double at = 0.5; at <= 8; at += 0.1) ledger.NoteReplyFault(at, test.delayMs);
        const std::vector<Applied> record = {At(1.0, "2A"), At(test.again, "2A")};
        const std::vector<std::string> failures = ledger.Judge(record, 10, kBound, true);
        EXPECT_EQ(failures.size(), test.fails ? 1u : 0u) << test.name << (failures.empty() ? "" : ": " + failures[0]);
    }
}

// Two releases of all forcing asked while a write waited behind held replies leave back to back once
// the replies come: the same release bytes twice are the user's two releases. One release applied
// twice is a resend.
TEST(CWriteLedgerTest, ReleasesQueuedBehindAHeldWriteAndAppliedBackToBackAreTheUsers) {
    for (const int releases : {2, 1}) {
        CWriteLedger ledger;
        ledger.Confirm("apply", kTarget, 1, PointOn(0), 1.0);
        for (int release = 0; release < releases; ++release) ledger.NoteDisturbed(3.0 + release);
        const std::vector<Applied> record = {At(6.0, "0000"), At(6.1, "0000", "0000;0000"),
                                             At(6.2, "0000", "0000;0000")};
        const std::vector<std::string> failures = ledger.Judge(record, 30, kBound, true);
        EXPECT_EQ(failures.size(), releases == 2 ? 0u : 1u)
            << releases << (failures.empty() ? "" : ": " + failures[0]);
    }
}

// A write the station never applied before its link ended must be told; one it applied need not.
TEST(CWriteLedgerTest, AWriteNotAppliedBeforeItsLinkEndedMustBeTold) {
    CWriteLedger untold;
    untold.Confirm("apply", kTarget, 1, PointOn(0), 1.0);
    untold.NoteLinkEnded(3.0);
    // Applied only when the station woke, after the link had ended.
    const std::vector<Applied> late = {At(45.0, "10")};
    EXPECT_TRUE(untold.Judge(late, 20, kBound, false).empty());
    // Judged once the box that tells it has had time to open, not only at the end.
    ASSERT_EQ(untold.Judge(late, 50, kBound, false).size(), 1u);

    CWriteLedger told;
    told.Confirm("apply", kTarget, 1, PointOn(0), 1.0);
    told.NoteLinkEnded(3.0);
    EXPECT_TRUE(told.NoteBox(QStringLiteral("The change to the forced I/O of unit NO.01 may not have been made"), 3.1, late)
                    .empty());
    EXPECT_TRUE(told.Judge(late, 50, kBound, true).empty());
    EXPECT_EQ(told.Told(), 1);
}

// The link ends while the user holds the connection dialog, trying to connect: the box that tells
// the write waits behind the dialog, and has its time to open once the dialog closes.
TEST(CWriteLedgerTest, AWriteIsToBeToldOnceTheConnectionDialogItsBoxWaitsBehindHasClosed) {
    CWriteLedger ledger;
    ledger.Confirm("apply", kTarget, 1, PointOn(0), 1.0);
    ledger.NoteConnectionDialog(true, 2.0);
    ledger.NoteLinkEnded(3.0);
    EXPECT_TRUE(ledger.Judge({}, 50, kBound, false).empty()) << "judged while the dialog held its box";
    ledger.NoteConnectionDialog(false, 60.0);
    EXPECT_TRUE(ledger.Judge({}, 80, kBound, false).empty()) << "judged before its box had time to open";
    ASSERT_EQ(ledger.Judge({}, 95, kBound, false).size(), 1u);
}

// "May not have been made" for a unit whose every write was applied and answered in the clear
// long before is false; after a reply fault right behind the write it cannot be judged.
TEST(CWriteLedgerTest, AWarningForAWriteAnsweredLongBeforeIsFalse) {
    const QString warning = QStringLiteral("The change to the forced I/O of unit NO.01 may not have been made: ...");
    const std::vector<Applied> record = {At(2.0, "10")};
    CWriteLedger answered;
    answered.NoteLinkStarted(0);
    answered.Confirm("apply", kTarget, 1, PointOn(0), 1.0);
    EXPECT_FALSE(answered.NoteBox(warning, 40, record).empty());

    CWriteLedger silenced;
    silenced.NoteLinkStarted(0);
    silenced.Confirm("apply", kTarget, 1, PointOn(0), 1.0);
    silenced.NoteReplyFault(2.5, 0);
    EXPECT_TRUE(silenced.NoteBox(warning, 40, record).empty());

    CWriteLedger otherUnit;
    otherUnit.NoteLinkStarted(0);
    otherUnit.Confirm("apply", kTarget, 2, PointOn(0), 1.0);
    EXPECT_TRUE(otherUnit.NoteBox(warning, 40, record).empty());
}

// "All unit cancel" asked before a write, the station slow: the release reaches it after the write
// was confirmed, the station falls silent, and the write is told as not sent. The release's bytes
// are not the write's: the write was never applied, and the station rightly ends with the release.
TEST(CWriteLedgerTest, AReleaseAppliedAfterAWriteWasConfirmedIsNotThatWrite) {
    CWriteLedger ledger;
    ledger.NoteLinkStarted(0);
    ledger.NoteDisturbed(5.0);
    ledger.Confirm("apply", kTarget, 1, PointOn(0), 6.0);
    const std::vector<Applied> releaseOnly = {At(7.0, "0000", "0000;0000")};
    EXPECT_TRUE(ledger.Judge(releaseOnly, 8.0, kBound, false).empty());
    ledger.NoteLinkEnded(12.0);
    const QString box = QStringLiteral(
        "No response from KS and timed out.\nThe change to the forced I/O of unit NO.01 may not have been made: ...\n"
        "The change to the forced I/O of unit NO.01 was not sent: the link ended.");
    EXPECT_TRUE(ledger.NoteBox(box, 12.5, releaseOnly).empty());
    EXPECT_TRUE(ledger.Judge(releaseOnly, 50, kBound, true).empty());
    EXPECT_TRUE(ledger.JudgeLastValues(releaseOnly).empty());
    EXPECT_EQ(ledger.Told(), 1);
}

}  // namespace

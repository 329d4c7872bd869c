/*
 * Exercises the judge that holds what the message boxes said about a write against what the
 * station's record shows it received. One table checks how a box's text is turned into kind, unit
 * and what happened; the tables after it build small histories and ask only whether the judge
 * finds a failure. Each history is told to the judge through its Note calls with times in seconds,
 * and the station's record is handed over last, in the call to Judge. The closing tests call Judge
 * more than once or read its counters, since it keeps pairings and verdicts from one look to the
 * next.
 */
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "CStationWriteJudge.h"

namespace {

using Kind = CStationWriteJudge::Kind;
using Telling = CStationWriteJudge::Telling;
using Received = CStationWriteJudge::Received;
using Told = CStationWriteJudge::Told;

const QString kClockRefused = QStringLiteral("The KS refused the change to its clock.");
// The table of box texts and the histories share these constants, so a wording changed here
// changes both what must be parsed and what must be judged.
const QString kClockNotSent =
    QStringLiteral("The change to the KS clock was not sent: the link ended before it could go out.");
// Its second sentence, the advice to check, must not hinder the reading or count as a telling of
// its own: the table below expects exactly one telling from this text.
const QString kClockMayNot = QStringLiteral(
    "The change to the KS clock may not have been made: the KS did not confirm it before the link ended. "
    "Check it once "
    "connected.");
const QString kSettings1Refused = QStringLiteral("The KS refused the settings of unit NO.\u206001.");
const QString kSettings1NotSent = QStringLiteral(
    "The change to the settings of unit NO.\u206001 was not sent: the link ended before it could go out.");
// The reason after the colon differs from the clock's text above, yet both must read as
// MayNotHaveBeenMade: the outcome does not hang on which reason is given.
const QString kSettings1MayNot = QStringLiteral(
    "The change to the settings of unit NO.\u206001 may not have been made: the KS's reply could not be "
    "read.");

// Tellings are compared as whole vectors, so their number and order count. A box naming units 1
// and 3 gives two tellings, one per unit. In the box of several lines the clock's line stands
// before the settings' line, yet the settings are expected first: the order is not that of the
// text. An error of the station reads as Refused even where the text adds that the change may not
// have been made.
TEST(CStationWriteJudgeTest, TellingsReadTheKindTheUnitsAndWhatHappened) {
    const struct {
        QString text;
        // The unit is 0 for kinds whose text names none. An empty list means the box tells nothing
        // the judge should weigh, as with the plain timeout.
        std::vector<Told> told;
    } cases[] = {
        {kSettings1Refused, {{Kind::Settings, 1, Telling::Refused}}},
        {QStringLiteral("The KS had an error writing the settings of units NO.\u206001, NO.\u206003."),
         {{Kind::Settings, 1, Telling::Refused}, {Kind::Settings, 3, Telling::Refused}}},
        {kSettings1NotSent, {{Kind::Settings, 1, Telling::NotSent}}},
        {QStringLiteral("The changes to the settings of units NO.\u206001, NO.\u206002 were not sent: there "
                        "is no link to "
                        "the KS."),
         {{Kind::Settings, 1, Telling::NotSent}, {Kind::Settings, 2, Telling::NotSent}}},
        {kSettings1MayNot, {{Kind::Settings, 1, Telling::MayNotHaveBeenMade}}},
        {kClockRefused, {{Kind::Clock, 0, Telling::Refused}}},
        {QStringLiteral("The KS had an error setting its clock: the change may not have been made."),
         {{Kind::Clock, 0, Telling::Refused}}},
        {kClockNotSent, {{Kind::Clock, 0, Telling::NotSent}}},
        {kClockMayNot, {{Kind::Clock, 0, Telling::MayNotHaveBeenMade}}},
        {QStringLiteral(
             "The change to the KS clock may not have been made: the KS's reply could not be read."),
         {{Kind::Clock, 0, Telling::MayNotHaveBeenMade}}},
        {QStringLiteral("The KS refused to clear its error log."), {{Kind::LogClear, 0, Telling::Refused}}},
        {QStringLiteral("The KS had an error clearing its error log: it may not have been cleared."),
         {{Kind::LogClear, 0, Telling::Refused}}},
        {QStringLiteral("The clearing of the KS error log was not sent: there is no link to the KS."),
         {{Kind::LogClear, 0, Telling::NotSent}}},
        {QStringLiteral("The KS error log may not have been cleared: the KS's reply could not be read."),
         {{Kind::LogClear, 0, Telling::MayNotHaveBeenMade}}},
        {QStringLiteral("The KS refused the latch reset."), {{Kind::LatchReset, 0, Telling::Refused}}},
        {QStringLiteral("The KS had an error with the latch reset: it may not have been made."),
         {{Kind::LatchReset, 0, Telling::Refused}}},
        {QStringLiteral("The latch reset was not sent: the link ended before it could go out."),
         {{Kind::LatchReset, 0, Telling::NotSent}}},
        {QStringLiteral(
             "The latch reset may not have been made: the KS did not confirm it before the link ended. Check "
             "it once connected."),
         {{Kind::LatchReset, 0, Telling::MayNotHaveBeenMade}}},
        // A box of several lines tells each.
        {QStringLiteral("No response from KS and timed out.\n") + kClockMayNot + QStringLiteral("\n") +
             kSettings1MayNot,
         {{Kind::Settings, 1, Telling::MayNotHaveBeenMade}, {Kind::Clock, 0, Telling::MayNotHaveBeenMade}}},
        {QStringLiteral(
             "The Off_On cycle reset of unit NO.\u206001 was not sent: there is no link to the KS."),
         {{Kind::OnCountsClear, 1, Telling::NotSent}}},
        {QStringLiteral("The Off_On cycle resets of units NO.\u206001, NO.\u206004 may not have been made: "
                        "the KS did not "
                        "confirm them before the link ended. Check them once connected."),
         {{Kind::OnCountsClear, 1, Telling::MayNotHaveBeenMade},
          {Kind::OnCountsClear, 4, Telling::MayNotHaveBeenMade}}},
        {QStringLiteral("The clearing of the data storage of unit NO.\u206002 was not sent: the link ended "
                        "before it could "
                        "go out."),
         {{Kind::DataStorageClear, 2, Telling::NotSent}}},
        {QStringLiteral("The data storage of unit NO.\u206002 may not have been cleared: the KS did not "
                        "confirm it before "
                        "the link ended. Check it once connected."),
         {{Kind::DataStorageClear, 2, Telling::MayNotHaveBeenMade}}},
        {QStringLiteral("The change to the IO-Link parameters of unit NO.\u206002 was not sent: there is no "
                        "link to the KS."),
         {{Kind::IolinkWrite, 2, Telling::NotSent}}},
        {QStringLiteral("The changes to the IO-Link parameters of units NO.\u206002, NO.\u206003 may not "
                        "have been made: the "
                        "KS did not confirm them before the link ended. Check them once connected."),
         {{Kind::IolinkWrite, 2, Telling::MayNotHaveBeenMade},
          {Kind::IolinkWrite, 3, Telling::MayNotHaveBeenMade}}},
        {QStringLiteral("The KS refused the device scan."), {{Kind::DeviceScan, 0, Telling::Refused}}},
        // A 5xx is the station's error, told as the refusal's box (seed 9102 over the web).
        {QStringLiteral("The KS had an error with the device scan: it may not have been made."),
         {{Kind::DeviceScan, 0, Telling::Refused}}},
        {QStringLiteral("The device scan was not sent: there is no link to the KS."),
         {{Kind::DeviceScan, 0, Telling::NotSent}}},
        {QStringLiteral(
             "The device scan may not have been made: the link to the KS ended before the KS answered it."),
         {{Kind::DeviceScan, 0, Telling::MayNotHaveBeenMade}}},
        {QStringLiteral("The device scan may not have been made: the KS's reply could not be read."),
         {{Kind::DeviceScan, 0, Telling::MayNotHaveBeenMade}}},
        // A clear's refusal names its unit apart, on the box's first line.
        {QStringLiteral("NO.\u206001 Output 16 points\nThe KS refused the Off_On cycle reset."), {}},
        {QStringLiteral("The KS refused the forced I/O of unit NO.\u206001."), {}},
        {QStringLiteral("No response from KS and timed out."), {}},
    };
    // The text itself is printed on a mismatch, since these cases carry no name.
    for (const auto& test : cases)
        EXPECT_EQ(CStationWriteJudge::TellingsOf(test.text), test.told) << test.text.toStdString();
}

// The user writes (the clock, unless a case says otherwise) at 10 s on a link that began at 0 s; the
// station's record and the boxes as each case has them, judged at the end, at 100 s.
struct Case {
    const char* name;
    // Times are on the same scale as the write at 10 s, so an entry at 4 s is the receipt of
    // something earlier.
    std::vector<Received> record;
    // Each box is its text and the second it was shown.
    std::vector<std::pair<QString, double>> boxes;
    // Notes whatever else happened, such as a fault or the link's end; left empty where nothing
    // did.
    std::function<void(CStationWriteJudge&)> faults;
    // Tells only whether there is any failure, not which or how many, so a case should have a
    // single cause to fail.
    bool fails;
    // What the user wrote.
    Kind kind = Kind::Clock;
    // The defaults let the clock's cases stop after the fails field. Fields are filled by
    // position, so a new one belongs at the end, or each table has to be changed.
    int unit = 0;
};

// Plays one case through a fresh judge, so that no pairing or excuse carries over from the case
// before.
void Judge(const Case& test) {
    CStationWriteJudge judge;
    // The link has to begin before the write at 10 s: boxes about a write made before the link
    // began are not judged, and the failing cases could then pass unnoticed.
    judge.NoteLinkStarted(0);
    judge.NoteWrite("7: the user's write", test.kind, test.unit, 10);
    // Calling an empty std::function throws, hence the check. Faults are noted after the write
    // whatever their time: one at 5 s comes in after the write at 10 s, so the judge has to go by
    // the times given and not by the order of the calls.
    if (test.faults) test.faults(judge);
    for (const auto& [text, at] : test.boxes) judge.NoteBox(text, at);
    // The true marks the end of the run, when nothing may be left waiting for a later look.
    const std::vector<std::string> failures = judge.Judge(test.record, 100, true);
    // The message is built when the two sides differ, which includes a failure expected and none
    // found; front() on the empty list would then be undefined, so the list is checked first.
    EXPECT_EQ(!failures.empty(), test.fails)
        << test.name << (failures.empty() ? std::string() : ": " + failures.front());
}

// Makes a clock entry of the record. Two entries with the same cnt are copies of one write; left
// out, it is empty.
Received Clock(double at, bool refused, std::string cnt = {}) {
    return {Kind::Clock, 0, at, refused, std::move(cnt)};
}

// A refusal uses up one box of its own kind, so a second box at 12 s has no refusal left and
// fails. The time allowed runs from the refusal or from a later end of the link: a box at 45 s is
// 34.9 s after the refusal at 10.1 s and too late, while one at 60 s is only 25 s after the link
// ended at 35 s and passes. With the cnt 0042 on both copies, the one taken at 13.2 s cancels the
// refusal before it, and no box is owed.
TEST(CStationWriteJudgeTest, EachRefusalIsToldOnceInTime) {
    const Case cases[] = {
        {"told at once", {Clock(10.1, true)}, {{kClockRefused, 11}}, {}, false},
        {"told as the station's error",
         {Clock(10.1, true)},
         {{QStringLiteral("The KS had an error setting its clock: the change may not have been made."), 11}},
         {},
         false},
        {"never told", {Clock(10.1, true)}, {}, {}, true},
        {"told late", {Clock(10.1, true)}, {{kClockRefused, 45}}, {}, true},
        {"told within the bound after the link's end",
         {Clock(10.1, true)},
         {{kClockRefused, 60}},
         [](CStationWriteJudge& judge) { judge.NoteLinkEnded(35); },
         false},
        {"its reply spoiled by a fault",
         {Clock(10.1, true)},
         {},
         [](CStationWriteJudge& judge) { judge.NoteReplyFault(10.1); },
         false},
        {"the station killed meanwhile",
         {Clock(10.1, true)},
         {},
         [](CStationWriteJudge& judge) { judge.NoteDisturbed(20); },
         false},
        {"a resend taken", {Clock(10.1, true, "0042"), Clock(13.2, false, "0042")}, {}, {}, false},
        {"told twice", {Clock(10.1, true)}, {{kClockRefused, 11}, {kClockRefused, 12}}, {}, true},
        {"told though never refused", {Clock(10.1, false)}, {{kClockRefused, 11}}, {}, true},
        {"told after a login was asked",
         {Clock(10.1, false)},
         {{kClockRefused, 11}},
         [](CStationWriteJudge& judge) { judge.NoteLoginAsked(10.5); },
         false},
        {"another kind's refusal is no telling of it",
         {Clock(10.1, true)},
         {{QStringLiteral("The KS refused the latch reset."), 11}},
         {},
         true},
    };
    for (const Case& test : cases) Judge(test);
}

// Entries are joined into one refusal by unit and cnt, so the two lines need one box and a second
// box is one too many.
TEST(CStationWriteJudgeTest, ARefusedSettingsWriteOfSeveralLinesIsOneRefusalOfItsUnit) {
    const Received line1{Kind::Settings, 1, 10.1, true, "0007"};
    // Same unit and cnt as line1, only 0.1 s later: another line of the same write.
    const Received line2{Kind::Settings, 1, 10.2, true, "0007"};
    // Differs in both unit and cnt, so it is a refusal of its own, and the box naming unit 1 does
    // not answer for it.
    const Received otherUnit{Kind::Settings, 3, 10.3, true, "0008"};
    const Case cases[] = {
        {"told once", {line1, line2}, {{kSettings1Refused, 11}}, {}, false, Kind::Settings, 1},
        {"told for each line",
         {line1, line2},
         {{kSettings1Refused, 11}, {kSettings1Refused, 12}},
         {},
         true,
         Kind::Settings,
         1},
        {"another unit's refusal untold",
         {line1, otherUnit},
         {{kSettings1Refused, 11}},
         {},
         true,
         Kind::Settings,
         1},
    };
    for (const Case& test : cases) Judge(test);
}

// A box telling "not sent" fails if the record has an entry of the same kind and unit since the
// write. With the write at 10 s, a receipt at 10.2 s contradicts the box and one at 4 s does not.
// A refused copy contradicts it too, even when the refusal was rightly told at 10.5 s, for a
// refused write did go out. A station killed in between excuses the box.
TEST(CStationWriteJudgeTest, NotSentNamesOnlyAWriteTheStationNeverReceived) {
    const Case cases[] = {
        {"never received", {}, {{kClockNotSent, 11}}, {}, false},
        {"received", {Clock(10.2, false)}, {{kClockNotSent, 11}}, {}, true},
        {"received and refused, then told as not sent too",
         {Clock(10.2, true)},
         {{kClockRefused, 10.5}, {kClockNotSent, 11}},
         {},
         true},
        {"an earlier write's receipt", {Clock(4, false)}, {{kClockNotSent, 11}}, {}, false},
        {"the station killed since the write",
         {Clock(10.2, false)},
         {{kClockNotSent, 11}},
         [](CStationWriteJudge& judge) { judge.NoteDisturbed(10.5); },
         false},
        {"its unit's settings received",
         {{Kind::Settings, 1, 10.2, false, {}}},
         {{kSettings1NotSent, 11}},
         {},
         true,
         Kind::Settings,
         1},
        {"another unit's settings received",
         {{Kind::Settings, 3, 10.2, false, {}}},
         {{kSettings1NotSent, 11}},
         {},
         false,
         Kind::Settings,
         1},
    };
    for (const Case& test : cases) Judge(test);
}

// Here the box needs a cause: a copy in the record, or something that could have swallowed the
// write on its way. A swallowing fault at 12 s lies between the write at 10 s and the box at 15 s
// and serves; one at 5 s was before the write and does not. Unlike a refusal, one write may be
// told twice. Changed units before the write excuse the settings, which belong to a unit, but not
// the clock.
TEST(CStationWriteJudgeTest, MayNotHaveBeenMadeNamesOnlyAWriteThatCouldHaveReachedTheStation) {
    const Case cases[] = {
        {"received and left unanswered", {Clock(10.2, false)}, {{kClockMayNot, 15}}, {}, false},
        {"never received with nothing to swallow it", {}, {{kClockMayNot, 15}}, {}, true},
        {"never received, the station deaf",
         {},
         {{kClockMayNot, 15}},
         [](CStationWriteJudge& judge) { judge.NoteSwallowing(12); },
         false},
        {"a swallowing fault before the write",
         {},
         {{kClockMayNot, 15}},
         [](CStationWriteJudge& judge) { judge.NoteSwallowing(5); },
         true},
        {"a second box of the same write",
         {Clock(10.2, false)},
         {{kClockMayNot, 15}, {kClockMayNot, 16}},
         {},
         false},
        {"settings never received", {}, {{kSettings1MayNot, 15}}, {}, true, Kind::Settings, 1},
        // The program wrote to the place it bound before the units changed (seed 9103 over USB).
        {"settings never received, the units changed on the link before the write",
         {},
         {{kSettings1MayNot, 15}},
         [](CStationWriteJudge& judge) { judge.NoteDisturbed(5); },
         false,
         Kind::Settings,
         1},
        {"the clock never received, the units changed on the link before it",
         {},
         {{kClockMayNot, 15}},
         [](CStationWriteJudge& judge) { judge.NoteDisturbed(5); },
         true},
        {"settings received",
         {{Kind::Settings, 1, 10.2, false, "0009"}},
         {{kSettings1MayNot, 15}},
         {},
         false,
         Kind::Settings,
         1},
    };
    for (const Case& test : cases) Judge(test);
}

// A clear and an ISDU write are told as not sent or maybe not made in boxes, as the other kinds are;
// their refusals are told apart (a clear's box names its unit on its own line, a device's refusal is
// told in its window), so no box here is owed for them.
TEST(CStationWriteJudgeTest, ClearsAndIsduWritesAreJudgedForNotSentAndMayNotOnly) {
    const QString clearNotSent = QStringLiteral(
        "The Off_On cycle reset of unit NO.\u206001 was not sent: the link ended before it could go out.");
    const QString isduMayNot = QStringLiteral(
        "The change to the IO-Link parameters of unit NO.\u206002 may not have been made: the KS did not "
        "confirm it before "
        "the link ended. Check it once connected.");
    // Differs from the text above only in what happened, so the two cases of a received ISDU write
    // test the telling and nothing else.
    const QString isduNotSent = QStringLiteral(
        "The change to the IO-Link parameters of unit NO.\u206002 was not sent: the link ended before it "
        "could go out.");
    // The same history gives opposite verdicts by kind: a write received at 10.1 s and told as not
    // sent at 12 s fails for a clear but passes for an ISDU write. A box telling "may not have
    // been made" is still held to the record for ISDU writes, and fails when nothing was received.
    const Case cases[] = {
        // The record shows one mail of it: another may not have gone.
        {"an ISDU write received told as not sent",
         {{Kind::IolinkWrite, 2, 10.1, false, {}}},
         {{isduNotSent, 12}},
         {},
         false,
         Kind::IolinkWrite,
         2},
        {"a clear's refusal untold here",
         {{Kind::OnCountsClear, 1, 10.1, true, "0003"}},
         {},
         {},
         false,
         Kind::OnCountsClear,
         1},
        {"a clear received told as not sent",
         {{Kind::OnCountsClear, 1, 10.1, false, "0003"}},
         {{clearNotSent, 12}},
         {},
         true,
         Kind::OnCountsClear,
         1},
        {"a clear never received told as not sent",
         {},
         {{clearNotSent, 12}},
         {},
         false,
         Kind::OnCountsClear,
         1},
        {"an ISDU write received told as maybe not made",
         {{Kind::IolinkWrite, 2, 10.1, false, {}}},
         {{isduMayNot, 12}},
         {},
         false,
         Kind::IolinkWrite,
         2},
        {"an ISDU write never received told as maybe not made",
         {},
         {{isduMayNot, 12}},
         {},
         true,
         Kind::IolinkWrite,
         2},
    };
    for (const Case& test : cases) Judge(test);
}

// The same box about a clock write never received fails in the table above; here it passes only
// because the write at 5 s came before the link's start at 8 s.
TEST(CStationWriteJudgeTest, ABoxOfAWriteMadeBeforeTheLinkBeganIsNotJudged) {
    CStationWriteJudge judge;
    judge.NoteWrite("3: set the clock", Kind::Clock, 0, 5);
    judge.NoteLinkStarted(8);
    judge.NoteBox(kClockMayNot, 9);
    EXPECT_TRUE(judge.Judge({}, 100, true).empty());
    // The box still counts as judged though it was let through, so the counter does not tell how
    // many boxes were held against the record.
    EXPECT_EQ(judge.BoxesJudged(Kind::Clock), 1);
    EXPECT_EQ(judge.WritesMade(Kind::Clock), 1);
}

// The record is merged from the station's lists at each look: a line read late from one list may
// come before a refusal already paired with its box, which stays paired with it.
TEST(CStationWriteJudgeTest, ABoxStaysPairedWithItsRefusalWhenAnEarlierLineComesIntoTheRecord) {
    // The judge is kept over two looks here, so the pairing made in the first has to survive into
    // the second.
    CStationWriteJudge judge;
    judge.NoteWrite("4: set the clock", Kind::Clock, 0, 10);
    judge.NoteBox(kClockRefused, 11);
    const Received refusal = Clock(10.1, true);
    // This look pairs the refusal at 10.1 s with the box at 11 s, although the run is not at its
    // end.
    EXPECT_TRUE(judge.Judge({refusal}, 12, false).empty());
    // At 10.05 s it sorts before the clock's refusal and pushes that from the first place in the
    // record to the second. A pairing remembered by place would now point at this entry instead.
    const Received settings{Kind::Settings, 1, 10.05, true, "0011"};
    const QString settingsRefused = QStringLiteral("The KS refused the settings of unit NO.\u206001.");
    // No settings write was noted to this judge: the refusal in the record and its box are enough
    // to be paired.
    judge.NoteBox(settingsRefused, 13);
    const std::vector<std::string> failures = judge.Judge({settings, refusal}, 100, true);
    // The message is evaluated only if the expectation fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
    // Still 1 after two looks at the same refusal: it is counted when it is settled, not each time
    // it is seen.
    EXPECT_EQ(judge.RefusalsJudged(Kind::Clock), 1);
    EXPECT_EQ(judge.RefusalsJudged(Kind::Settings), 1);
}

// No box ever comes, so what is tested is when the missing box becomes a failure and that it is
// reported once.
TEST(CStationWriteJudgeTest, ARefusalIsJudgedOnlyOnceItsTimeToBeToldHasPassed) {
    CStationWriteJudge judge;
    judge.NoteWrite("5: clear the error log", Kind::LogClear, 0, 10);
    const std::vector<Received> record = {{Kind::LogClear, 0, 10.1, true, {}}};
    // Only 19.9 s have passed since the refusal at 10.1 s, so a box may still come and the refusal
    // stays uncounted.
    EXPECT_TRUE(judge.Judge(record, 30, false).empty());
    EXPECT_EQ(judge.RefusalsJudged(Kind::LogClear), 0);
    // After 30.9 s the wait is over, without the run having to be at its end.
    EXPECT_EQ(judge.Judge(record, 41, false).size(), 1u);
    EXPECT_EQ(judge.RefusalsJudged(Kind::LogClear), 1);
    // The refusal is still in the record, but its failure was already given and must not be
    // repeated, not even by the last look.
    EXPECT_TRUE(judge.Judge(record, 50, true).empty());
}

}  // namespace

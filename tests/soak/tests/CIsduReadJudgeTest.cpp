#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CIsduReadJudge.h"

namespace {

using Received = CIsduReadJudge::Received;
using Shown = CIsduReadJudge::Shown;

constexpr uint32_t kMaster = 0xD3000D05;
// Port 0, index 64, subindex 0 of the master, as the page reads it.
const IsduTarget kIndex64{kMaster, 0, 64, 0};
constexpr double kStartedAt = 10;
constexpr double kReachBound = 30;

// A read of index 64 by default, or of the target the arguments change.
Received Read(double at, int index = 64, uint32_t unitWord = kMaster, int port = 0, int subindex = 0) {
    return {{unitWord, port, index, subindex}, at, "00", false};
}

// A read of index 64 the station answered with these bytes, or refused.
Received Answered(double at, const std::string& bytes) { return {kIndex64, at, bytes, false}; }
Received Refused(double at) { return {kIndex64, at, "00", true}; }

const Shown kSucceeded00{"Succeeded", "", "00"};
const Shown kRefusedShown{"Failed", "The KS refused the request.", ""};

// The page's read of port 0, index 64 started at 10 s: it must reach the station after its Start
// (itself or a copy that served for it), or the page must tell it as not done with a reason other
// than its own give-up, unless the station was disturbed or the link ended meanwhile.
TEST(CIsduReadJudgeTest, EveryReadThePageStartedReachesTheStationOrIsToldAsNotDone) {
    const Shown noAnswer{"Failed", CIsduReadJudge::kNoAnswerReason, ""};
    const struct {
        const char* name;
        std::vector<Received> record;
        Shown shown;
        bool disturbed;  // at 12 s
        bool fails;
    } cases[] = {
        {"the read reached the station", {Read(11)}, {"Succeeded", "", "00"}, false, false},
        {"it reached the station after the page gave up on it", {Read(25)}, noAnswer, false, false},
        {"dropped: nothing reached the station, the page gave up on it", {}, noAnswer, false, true},
        {"dropped: the page shows no result", {}, {}, false, true},
        {"only a read before the Start reached the station", {Read(9)}, noAnswer, false, true},
        {"another index reached the station", {Read(11, 65)}, noAnswer, false, true},
        {"another port reached the station", {Read(11, 64, kMaster, 1)}, noAnswer, false, true},
        {"another subindex reached the station", {Read(11, 64, kMaster, 0, 1)}, noAnswer, false, true},
        {"another unit's port reached the station", {Read(11, 64, 0xD3030000)}, noAnswer, false, true},
        {"the page told it as not done", {}, {"Failed", "The link ended before the answer came.", ""}, false, false},
        {"\"Failed\" with no reason tells nothing", {}, {"Failed", "", ""}, false, true},
        {"the station was disturbed or the link ended", {}, noAnswer, true, false},
    };
    for (const auto& test : cases) {
        CIsduReadJudge judge;
        judge.NoteRead("read", kIndex64, kStartedAt);
        judge.NoteShown(test.shown);
        if (test.disturbed) judge.NoteDisturbed(12);
        const std::vector<std::string> failures = judge.Judge(test.record, kStartedAt + kReachBound + 1, false);
        if (!test.fails) {
            EXPECT_TRUE(failures.empty()) << test.name << ": " << failures.front();
            continue;
        }
        ASSERT_EQ(failures.size(), 1u) << test.name;
        EXPECT_NE(failures[0].find("never reached the station"), std::string::npos) << test.name << ": " << failures[0];
        EXPECT_NE(failures[0].find("index 64"), std::string::npos) << test.name << ": " << failures[0];
    }
}

// A read on its way stays open until it reaches the station, is excused, or waits past the bound;
// at the end every read is judged. A disturbance before the Start excuses nothing, and what the
// page shows belongs to the read started last.
TEST(CIsduReadJudgeTest, AReadOnItsWayStaysOpenUntilItSettles) {
    CIsduReadJudge waiting;
    waiting.NoteRead("read", kIndex64, kStartedAt);
    EXPECT_TRUE(waiting.Judge({}, kStartedAt + 5, false).empty());
    EXPECT_TRUE(waiting.HasOpen());
    EXPECT_EQ(waiting.Judge({}, kStartedAt + 5, true).size(), 1u);
    EXPECT_FALSE(waiting.HasOpen());

    CIsduReadJudge reached;
    reached.NoteRead("read", kIndex64, kStartedAt);
    EXPECT_TRUE(reached.Judge({Read(11)}, 11, false).empty());
    EXPECT_FALSE(reached.HasOpen());
    EXPECT_EQ(reached.Reached(), 1);

    CIsduReadJudge disturbedBefore;
    disturbedBefore.NoteDisturbed(kStartedAt - 1);
    disturbedBefore.NoteRead("read", kIndex64, kStartedAt);
    EXPECT_EQ(disturbedBefore.Judge({}, kStartedAt + 5, true).size(), 1u);

    CIsduReadJudge two;
    two.NoteRead("first", kIndex64, kStartedAt);
    two.NoteRead("second", {kMaster, 0, 65, 0}, kStartedAt + 1);
    two.NoteShown({"Failed", "The link ended before the answer came.", ""});
    const std::vector<std::string> failures = two.Judge({}, kStartedAt + 2, true);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("\"first\""), std::string::npos) << failures[0];
    EXPECT_EQ(two.Excused(), 1);
}

// The page started its read of index 64 at 10 s; what it shows must be that read's outcome by
// the station's record: "Succeeded" with bytes the station answered to a read of index 64 since
// the Start, a refusal only when the first such read was refused, whatever came after.
TEST(CIsduReadJudgeTest, ThePageShowsItsOwnReadsOutcome) {
    const struct {
        const char* name;
        std::vector<Received> record;
        Shown shown;
        bool fails;
    } cases[] = {
        {"answered, shown with its bytes", {Answered(11, "00")}, kSucceeded00, false},
        {"answered at the resend after a spoiled first answer", {Answered(11, "00"), Answered(14, "00")}, kSucceeded00, false},
        {"shown with another index's bytes", {Answered(11, "00")}, {"Succeeded", "", "01"}, true},
        {"shown as succeeded, but the station refused it", {Refused(11)}, kSucceeded00, true},
        {"shown as succeeded, only a read before the Start answered", {Answered(9, "00")}, kSucceeded00, true},
        {"its own read refused, shown so", {Refused(11)}, kRefusedShown, false},
        {"its own read answered, another window's read refused after", {Answered(11, "00"), Refused(13)}, kRefusedShown, true},
        {"shown as refused, nothing reached the station", {}, kRefusedShown, true},
        {"shown as refused, another index refused", {Answered(11, "00"), {{kMaster, 0, 65, 0}, 11.5, "01", true}}, kRefusedShown, true},
        {"its own give-up judges no outcome", {Refused(11)}, {"Failed", CIsduReadJudge::kNoAnswerReason, ""}, false},
    };
    for (const auto& test : cases) {
        CIsduReadJudge judge;
        judge.NoteRead("read", kIndex64, kStartedAt);
        judge.NoteShown(test.shown);
        const std::vector<std::string> failures = judge.Judge(test.record, kStartedAt + 5, false);
        if (!test.fails) {
            EXPECT_TRUE(failures.empty()) << test.name << ": " << failures.front();
            continue;
        }
        ASSERT_EQ(failures.size(), 1u) << test.name;
        EXPECT_NE(failures[0].find("did not end with its own outcome"), std::string::npos) << test.name << ": " << failures[0];
        // Told once, though the page goes on showing it.
        EXPECT_TRUE(judge.Judge(test.record, kStartedAt + 6, false).empty()) << test.name;
    }
}

// The station's units changed before the Start: until a new link reads them the program still
// addresses the master by its former place, where the station may hold another unit, so the
// read may be refused without a record of it. Reads after the next link's start are judged again.
TEST(CIsduReadJudgeTest, AResultIsNotJudgedWhileTheProgramAddressesUnitsThatMoved) {
    CIsduReadJudge judge;
    judge.NoteUnitsMoved(kStartedAt - 2);
    judge.NoteRead("read while moved", kIndex64, kStartedAt);
    judge.NoteShown(kRefusedShown);
    EXPECT_TRUE(judge.Judge({}, kStartedAt + 5, true).empty());

    judge.NoteLinkStarted();
    judge.NoteRead("read on the new link", kIndex64, kStartedAt + 10);
    judge.NoteShown(kRefusedShown);
    const std::vector<std::string> failures = judge.Judge({}, kStartedAt + 15, false);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("did not end with its own outcome"), std::string::npos) << failures[0];
}

}  // namespace

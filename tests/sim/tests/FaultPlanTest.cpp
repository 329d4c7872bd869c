/*
 * Checks how fault rules are read, from short texts and from the JSON of a station description,
 * and how a plan hands them out. Take returns the rules that fit a command's code and uses up one
 * count of each. Wrong input is refused with a reason and leaves the plan as it was.
 */
#include <gtest/gtest.h>

#include "sim/FaultPlan.h"

namespace ksvsim {
namespace {

TEST(FaultPlanTest, ParsesKindCodeAndCount) {
    std::string error;
    const auto late = FaultRule::Parse("late:2000:3", error);
    ASSERT_TRUE(late) << error;
    EXPECT_EQ(late->kind, FaultKind::Late);
    EXPECT_EQ(late->code, 0x2000);
    EXPECT_EQ(late->count, 3);
    // With the code left out the rule fits any command, and with the count left out it applies
    // once. To give a count without a code, both colons are needed; -1 never runs out.
    const auto torn = FaultRule::Parse("torn", error);
    ASSERT_TRUE(torn) << error;
    EXPECT_FALSE(torn->code);
    EXPECT_EQ(torn->count, 1);
    const auto every = FaultRule::Parse("close::-1", error);
    ASSERT_TRUE(every) << error;
    EXPECT_FALSE(every->code);
    EXPECT_EQ(every->count, -1);
}

TEST(FaultPlanTest, RefusesWrongTextsWithTheirReason) {
    for (const auto& [text, reason] : std::vector<std::pair<std::string, std::string>>{
             {"noise", "unknown fault"}, {"late:200", "four hexadecimal"}, {"late:20G0", "four hexadecimal"},
             {"late:2000:x", "whole number"}, {"late:2000:0", "whole number other than 0"}}) {
        // Fresh for each text, so a reason left from the case before can't pass for this one's.
        std::string error;
        EXPECT_FALSE(FaultRule::Parse(text, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
    }
}

TEST(FaultPlanTest, RulesApplyToTheirCodeForTheirCount) {
    FaultPlan plan;
    plan.Add(FaultRule::Make(FaultKind::Silence, 0x2000, 2));
    plan.Add(FaultRule::Make(FaultKind::Torn, std::nullopt, -1));
    // 0x0004 fits only the rule without a code, so both counts of Silence are left for the next
    // two takes of 0x2000.
    EXPECT_EQ(plan.Take(0x0004).size(), 1u);
    EXPECT_EQ(plan.Take(0x2000).size(), 2u);
    EXPECT_EQ(plan.Take(0x2000).size(), 2u);
    const auto left = plan.Take(0x2000);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].kind, FaultKind::Torn);
    plan.Clear();
    EXPECT_TRUE(plan.IsEmpty());
}

TEST(FaultPlanTest, ReadsTheDescriptionsFaultList) {
    FaultPlan plan;
    std::string error;
    ASSERT_TRUE(plan.AddFromDescription(
        R"({"units": [], "faults": [{"kind": "late", "code": "2000", "delayMs": 250},
                                    {"kind": "garbage", "garbage": "##", "count": -1}]})",
        error))
        << error;
    // The first rule names no count and applies once, so the second take finds only the endless
    // one.
    const auto taken = plan.Take(0x2000);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].delayMs, 250);
    EXPECT_EQ(taken[1].garbage, "##");
    EXPECT_EQ(plan.Take(0x2000).size(), 1u);
}

TEST(FaultPlanTest, AWrongFaultListAddsNothing) {
    FaultPlan plan;
    std::string error;
    // The first entry is valid but isn't kept: the list is taken whole or not at all. The error
    // counts entries from 0.
    EXPECT_FALSE(plan.AddFromDescription(R"({"faults": [{"kind": "torn"}, {"kind": "nope"}]})", error));
    EXPECT_NE(error.find("faults[1]"), std::string::npos) << error;
    EXPECT_TRUE(plan.IsEmpty());
    EXPECT_FALSE(plan.AddFromDescription(R"({"faults": [{"kind": "late", "delayMs": -5}]})", error));
    EXPECT_NE(error.find("faults[0].delayMs"), std::string::npos) << error;
    EXPECT_TRUE(plan.IsEmpty());
}

}  // namespace
}  // namespace ksvsim

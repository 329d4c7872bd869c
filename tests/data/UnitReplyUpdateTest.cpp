/*
 * Delivers a unit order to build the units, then unit and station replies, and checks through the
 * error list and the input bytes which units each reply changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HubFixtures.h"
#include "data/CDataMgr.h"

namespace {

constexpr uint32_t kAnalog = 0x52080800;  // four channels, 8 input bytes

// A unit's reply updates only that unit, in its place of the error list; the other units'
// entries stay where they were, and a station-wide reply still reaches every unit.
TEST(UnitReplyUpdateTest, AUnitReplyReplacesOnlyItsOwnEntriesInUnitOrder) {
    CDataMgr hub;
    ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000, kAnalog, kAnalog, kAnalog}));
    // Unit 3 is delivered before units 1 and 2, so the expected list shows that entries follow
    // unit order, not arrival.
    ASSERT_TRUE(Deliver(hub, {{"CMD", "1010"}, {"UNIT", "03"}, {"DATA", "0008"}}));
    ASSERT_TRUE(Deliver(hub, {{"CMD", "1010"}, {"UNIT", "01"}, {"DATA", "0001"}}));
    ASSERT_TRUE(Deliver(hub, {{"CMD", "1020"}, {"UNIT", "02"}, {"DATA", "0000;0004;0000;0002"}}));
    // The second number is the channel, counted from 0, with 255 for an error of the whole unit:
    // 0000;0004;0000;0002 gives entries for channels 1 and 3 only.
    EXPECT_EQ(hub.GetErrorList(), (std::vector<UnitErrorEntry>{{0x0001, 255, kAnalog, 1},
                                                               {0x0004, 1, kAnalog, 2},
                                                               {0x0002, 3, kAnalog, 2},
                                                               {0x0008, 255, kAnalog, 3}}));
    ASSERT_TRUE(Deliver(hub, {{"CMD", "1020"}, {"UNIT", "02"}, {"DATA", "0000;0000;0000;0010"}}));
    ASSERT_TRUE(Deliver(hub, {{"CMD", "1010"}, {"UNIT", "01"}, {"DATA", "0000"}}));
    EXPECT_EQ(hub.GetErrorList(), (std::vector<UnitErrorEntry>{{0x0010, 3, kAnalog, 2},
                                                               {0x0008, 255, kAnalog, 3}}));
}

TEST(UnitReplyUpdateTest, AStationReplyGivesEveryUnitItsSlices) {
    CDataMgr hub;
    ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000, kAnalog, kAnalog}));
    ASSERT_TRUE(Deliver(hub, {{"CMD", "1010"}, {"UNIT", "02"}, {"DATA", "0000"}}));
    // The 16 bytes are cut by the units' input sizes: the first 8 go to unit 1, the next 8 to unit
    // 2, and the terminal at place 0 takes none.
    ASSERT_TRUE(Deliver(hub, {{"CMD", "6000"}, {"DATA2", "0001020304050607" "08090A0B0C0D0E0F"}}));
    EXPECT_EQ(HexOf(UnitBytes(hub, 1, kUnitInputData)), "0001020304050607");
    EXPECT_EQ(HexOf(UnitBytes(hub, 2, kUnitInputData)), "08090A0B0C0D0E0F");
}

}  // namespace

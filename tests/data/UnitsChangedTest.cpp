#include <gtest/gtest.h>

#include <string>

#include "HubFixtures.h"

namespace {

// Builds a terminal, an 8-byte digital input and a 4-byte analog input unit in the hub.
void BuildThreeUnits(CDataMgr& hub) { ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000, 0x2B080800, 0x51080400})); }

Members Inputs(size_t bytes) { return {{"CMD", "6000"}, {"DATA", ""}, {"DATA2", std::string(2 * bytes, '1')}}; }

Members CheckValues(int units) {
    std::string list;
    for (int unit = 0; unit < units; ++unit) list += std::string(unit > 0 ? ";" : "") + "00010002";
    return {{"CMD", "3000"}, {"DATA", list}};
}

TEST(UnitsChanged, RepliesThatFitTheUnitsTellNoChange) {
    CDataMgr hub;
    BuildThreeUnits(hub);
    EXPECT_TRUE(Deliver(hub, Inputs(12)));
    EXPECT_TRUE(Deliver(hub, CheckValues(3)));
    EXPECT_FALSE(hub.TakeUnitsChanged());
}

// Process images of another size or check values of another number of units: the station's
// units are no longer those built at the connect. The change is told once per connection.
TEST(UnitsChanged, RepliesForOtherUnitsTellTheChangeOnce) {
    const struct {
        const char* name;
        Members reply;
    } cases[] = {
        {"a unit taken out of the images", Inputs(4)},
        {"a unit added to the images", Inputs(13)},
        {"a unit taken out of the check values", CheckValues(2)},
        {"a unit added to the check values", CheckValues(4)},
    };
    for (const auto& c : cases) {
        CDataMgr hub;
        BuildThreeUnits(hub);
        EXPECT_FALSE(Deliver(hub, c.reply)) << c.name << ": nothing stored";
        EXPECT_TRUE(hub.TakeUnitsChanged()) << c.name;
        EXPECT_FALSE(Deliver(hub, c.reply)) << c.name;
        EXPECT_FALSE(hub.TakeUnitsChanged()) << c.name << ": told once";
    }
}

TEST(UnitsChanged, NothingIsToldBeforeTheUnitsAreBuilt) {
    CDataMgr hub;
    EXPECT_FALSE(Deliver(hub, Inputs(4)));
    EXPECT_FALSE(Deliver(hub, CheckValues(2)));
    EXPECT_FALSE(hub.TakeUnitsChanged());
}

TEST(UnitsChanged, AReconnectForgetsTheChangeTold) {
    HubWithQueue link;
    EXPECT_CALL(link.Switch(), Connect(testing::_, testing::_)).WillRepeatedly(testing::Return(true));
    ASSERT_TRUE(link.hub.Connect("/dev/ttyACM0", ComMode::Usb));
    BuildThreeUnits(link.hub);
    EXPECT_FALSE(Deliver(link.hub, Inputs(4)));
    ASSERT_TRUE(link.hub.TakeUnitsChanged());

    ASSERT_TRUE(link.hub.Connect("/dev/ttyACM0", ComMode::Usb));
    BuildThreeUnits(link.hub);
    EXPECT_FALSE(link.hub.TakeUnitsChanged()) << "the units read again";
    EXPECT_FALSE(Deliver(link.hub, Inputs(13)));
    EXPECT_TRUE(link.hub.TakeUnitsChanged()) << "a change on the new connection";
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "HubFixtures.h"

namespace {

constexpr uint16_t kUnitOrderCode = 0x2000;

std::vector<uint32_t> Units(size_t count) {
    std::vector<uint32_t> words(count, 0x2B080800);
    words.front() = 0x07000000;
    return words;
}

// The unit order read at the connect comes and cannot be taken: the hub says so until the next
// connect, since no unit will be known on this one.
TEST(UnitOrderRefused, AnOrderThatCannotBeTakenIsToldUntilTheNextConnect) {
    const struct {
        const char* name;
        std::function<void(CDataMgr&)> reply;
    } cases[] = {
        {"nineteen units", [](CDataMgr& hub) { EXPECT_FALSE(DeliverUnitOrder(hub, Units(19))); }},
        {"a unit at a place past the last",
         [](CDataMgr& hub) { EXPECT_FALSE(Deliver(hub, {{"CMD", "2000"}, {"DATA", OrderRecord(18, 0x07000000)}})); }},
        {"an error status", [](CDataMgr& hub) { hub.ReceiveFailedRead(kUnitOrderCode, ReadFailure::ErrorStatus); }},
    };
    for (const auto& c : cases) {
        HubWithQueue link;
        EXPECT_CALL(link.Switch(), Connect(testing::_, testing::_)).WillRepeatedly(testing::Return(true));
        ASSERT_TRUE(link.hub.Connect("/dev/ttyACM0", ComMode::Usb));
        EXPECT_FALSE(link.hub.IsUnitOrderRefused()) << c.name;
        c.reply(link.hub);
        EXPECT_TRUE(link.hub.IsUnitOrderRefused()) << c.name;
        EXPECT_EQ(link.hub.GetUnitCount(), -1) << c.name;

        ASSERT_TRUE(link.hub.Connect("/dev/ttyACM0", ComMode::Usb));
        EXPECT_FALSE(link.hub.IsUnitOrderRefused()) << c.name << ": forgotten at the next connect";
        EXPECT_TRUE(DeliverUnitOrder(link.hub, Units(18))) << c.name;
        EXPECT_FALSE(link.hub.IsUnitOrderRefused()) << c.name;
    }
}

// Once the units are built, an order read again that cannot be taken says nothing of the connect;
// nor does another read failing, nor an unreadable reply, which ends the link as silence does.
TEST(UnitOrderRefused, OnlyTheOrderReadBeforeTheUnitsAreBuiltCounts) {
    CDataMgr hub;
    ASSERT_TRUE(DeliverUnitOrder(hub, Units(3)));
    hub.ReceiveFailedRead(kUnitOrderCode, ReadFailure::ErrorStatus);
    EXPECT_FALSE(hub.IsUnitOrderRefused());

    CDataMgr fresh;
    fresh.ReceiveFailedRead(0x6000, ReadFailure::ErrorStatus);
    fresh.ReceiveFailedRead(kUnitOrderCode, ReadFailure::Unreadable);
    EXPECT_FALSE(Deliver(fresh, {{"CMD", "3000"}, {"DATA", "00010002"}}));
    EXPECT_FALSE(fresh.IsUnitOrderRefused());
}

// Nothing asks again for the unit order read at the connect: the hub waits for it until the units
// are built or the order is refused, and for no other read.
TEST(UnitOrderAwaited, OnlyTheOrderOfTheConnectIsAwaitedUntilItIsTakenOrRefused) {
    CDataMgr fresh;
    EXPECT_TRUE(fresh.IsAwaitedRead(kUnitOrderCode));
    EXPECT_FALSE(fresh.IsAwaitedRead(0x6000));
    EXPECT_FALSE(fresh.IsAwaitedRead(0x3000));

    CDataMgr built;
    ASSERT_TRUE(DeliverUnitOrder(built, Units(3)));
    EXPECT_FALSE(built.IsAwaitedRead(kUnitOrderCode)) << "read again by its period";

    CDataMgr refused;
    refused.ReceiveFailedRead(kUnitOrderCode, ReadFailure::ErrorStatus);
    EXPECT_FALSE(refused.IsAwaitedRead(kUnitOrderCode)) << "the connect ends instead";
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HubFixtures.h"
#include "comm/serial/ComErrInfo.h"
#include "comm/serial/trace/LogManager.h"

namespace {

const std::vector<uint32_t> kThreeUnits = {0x07000000, 0x2B080800, 0x51080400};

// Builds a terminal, an 8-byte digital input and a 4-byte analog input unit in the hub.
void BuildThreeUnits(CDataMgr& hub) { ASSERT_TRUE(DeliverUnitOrder(hub, kThreeUnits)); }

// The unit words the station image keeps, those the windows are built from.
std::vector<uint32_t> KeptWords(CDataMgr& hub) {
    const std::vector<uint8_t> bytes = StationBytes(hub, kStationUnitWords);
    std::vector<uint32_t> words(bytes.size() / sizeof(uint32_t));
    if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * sizeof(uint32_t));
    return words;
}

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

// The unit order read again on a running link is held against the units built, never stored: a
// change is told once and the units stay those of the connect until the user reconnects.
TEST(UnitsChanged, AUnitOrderReadAgainTellsAnyChangeOnceAndKeepsTheUnits) {
    const struct {
        const char* name;
        std::vector<uint32_t> order;
        bool changed;
    } cases[] = {
        {"the same units", kThreeUnits, false},
        {"two units of the same sizes swapped", {0x07000000, 0x51080800, 0x2B080400}, true},
        {"two units swapped", {0x07000000, 0x51080400, 0x2B080800}, true},
        {"the last unit taken out", {0x07000000, 0x2B080800}, true},
        {"a unit added", {0x07000000, 0x2B080800, 0x51080400, 0x51080400}, true},
    };
    for (const auto& c : cases) {
        HubWithQueue link;
        CDataMgr& hub = link.hub;
        BuildThreeUnits(hub);
        EXPECT_TRUE(DeliverUnitOrder(hub, c.order)) << c.name << ": the reply is taken";
        EXPECT_EQ(hub.TakeUnitsChanged(), c.changed) << c.name;
        EXPECT_TRUE(DeliverUnitOrder(hub, c.order)) << c.name;
        EXPECT_FALSE(hub.TakeUnitsChanged()) << c.name << ": told once";
        EXPECT_EQ(KeptWords(hub), kThreeUnits) << c.name;
        EXPECT_EQ(hub.GetUnitCount(), 3) << c.name;
    }
}

// A read the station refused until the link gave up: before the link ends as not answering, the
// unit order is read at the front of the queue; a changed order is told as such, the same order
// lets the give-up through.
class RefusedUntilGivenUp : public testing::Test {
protected:
    static constexpr int32_t kGivenUp = 3;

    void SetUp() override {
        BuildThreeUnits(link.hub);
        link.ClearQueue();
        ON_CALL(link.Switch(), CheckTimeout()).WillByDefault(testing::Return(kGivenUp));
    }
    void TearDown() override { LogManager::GetInstance().m_comErr.Reset(); }
    static void StationRefused() {
        LogManager::GetInstance().m_comErr.Set(0x3010, 2, ComErrInfo::kResultNg, 0);
    }

    HubWithQueue link;
};

TEST_F(RefusedUntilGivenUp, AChangedUnitOrderIsToldInsteadOfNoResponse) {
    StationRefused();
    EXPECT_EQ(link.hub.CheckTimeout(), 0) << "the give-up waits for the unit order";
    ASSERT_EQ(link.Queue().size(), 1u);
    EXPECT_EQ(link.Queue().front().code, 0x2000);
    EXPECT_EQ(link.Queue().front().position, SendQueuePosition::Front);

    EXPECT_TRUE(DeliverUnitOrder(link.hub, {0x07000000, 0x2B080800}));
    EXPECT_TRUE(link.hub.TakeUnitsChanged());
}

TEST_F(RefusedUntilGivenUp, TheSameUnitOrderLetsTheGiveUpThroughOnce) {
    StationRefused();
    ASSERT_EQ(link.hub.CheckTimeout(), 0);
    ON_CALL(link.Switch(), CheckTimeout()).WillByDefault(testing::Return(0));
    EXPECT_EQ(link.hub.CheckTimeout(), 0) << "no unit order read yet";

    EXPECT_TRUE(DeliverUnitOrder(link.hub, kThreeUnits));
    EXPECT_FALSE(link.hub.TakeUnitsChanged());
    EXPECT_EQ(link.hub.CheckTimeout(), kGivenUp);
    EXPECT_EQ(link.hub.CheckTimeout(), 0);
}

TEST_F(RefusedUntilGivenUp, AStationThatStaysSilentIsGivenUpAtOnce) {
    EXPECT_EQ(link.hub.CheckTimeout(), kGivenUp);
    EXPECT_TRUE(link.Queue().empty());
}

// The web transport answers "busy" (4) while a request is in flight; after a refused read that
// is no give-up, and a later unit order that fits must not end the link.
TEST_F(RefusedUntilGivenUp, ABusyLinkAfterARefusalIsNoGiveUp) {
    constexpr int32_t kWebBusy = 4;
    StationRefused();
    ON_CALL(link.Switch(), CheckTimeout()).WillByDefault(testing::Return(kWebBusy));
    EXPECT_EQ(link.hub.CheckTimeout(), kWebBusy);
    EXPECT_TRUE(link.Queue().empty()) << "no unit order read";

    EXPECT_TRUE(DeliverUnitOrder(link.hub, kThreeUnits));
    ON_CALL(link.Switch(), CheckTimeout()).WillByDefault(testing::Return(0));
    EXPECT_EQ(link.hub.CheckTimeout(), 0);
}

TEST_F(RefusedUntilGivenUp, TheUnitOrderIsAskedOnceAConnection) {
    StationRefused();
    ASSERT_EQ(link.hub.CheckTimeout(), 0);
    EXPECT_EQ(link.hub.CheckTimeout(), kGivenUp) << "the unit order read itself given up";
    EXPECT_EQ(link.Queue().size(), 1u);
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

#include <gtest/gtest.h>

#include <string>

#include "HubFixtures.h"
#include "platform/Clock.h"

namespace {

// A hub with a terminal, an 8-byte digital and a 4-byte analog unit, on a fake tick source.
class HubFreshness : public testing::Test {
protected:
    void SetUp() override {
        platform::Clock::SetFakeTick(kStartTick);
        platform::Clock::SetFakeLocalTime(At(9, 0, 0));
        ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000, 0x2B080800, 0x51080400}));
    }
    void TearDown() override { platform::Clock::UseSystemClock(); }

    static platform::LocalTime At(int hour, int minute, int second) {
        platform::LocalTime time;
        time.hour = hour;
        time.minute = minute;
        time.second = second;
        return time;
    }
    static void Pass(uint32_t milliseconds, const platform::LocalTime& now) {
        platform::Clock::AdvanceFakeTick(milliseconds);
        platform::Clock::SetFakeLocalTime(now);
    }
    bool DeliverProcessData(size_t inputDigits = 24) {
        return Deliver(hub, {{"CMD", "6000"}, {"DATA", ""}, {"DATA2", std::string(inputDigits, '1')}});
    }
    bool DeliverDiagnosis() { return Deliver(hub, {{"CMD", "1000"}, {"DATA", "0000"}}); }
    std::string StaleSince(FreshDataKind kind) {
        const auto since = hub.GetStaleSince(kind);
        return since ? std::to_string(since->hour) + ":" + std::to_string(since->minute) + ":" +
                           std::to_string(since->second)
                     : "fresh";
    }

    // Near the 32-bit wrap, so that the ages are counted across it.
    static constexpr uint32_t kStartTick = 0xFFFFF000u;
    CDataMgr hub;
};

TEST_F(HubFreshness, DataGoStaleAfterTheLimitWithoutAReadableReplyAndFreshWithOne) {
    ASSERT_TRUE(DeliverProcessData());
    ASSERT_TRUE(DeliverDiagnosis());
    Pass(DataFreshness::kStaleAfterMs, At(9, 0, 10));
    EXPECT_EQ(StaleSince(FreshDataKind::ProcessData), "fresh");
    EXPECT_EQ(StaleSince(FreshDataKind::Diagnosis), "fresh");

    Pass(1, At(9, 0, 10));
    EXPECT_EQ(StaleSince(FreshDataKind::ProcessData), "9:0:0");
    EXPECT_EQ(StaleSince(FreshDataKind::Diagnosis), "9:0:0");

    // Only the diagnosis is read again: the process data stay old, since the same time.
    ASSERT_TRUE(DeliverDiagnosis());
    Pass(30000, At(9, 0, 40));
    ASSERT_TRUE(DeliverDiagnosis());
    EXPECT_EQ(StaleSince(FreshDataKind::ProcessData), "9:0:0");
    EXPECT_EQ(StaleSince(FreshDataKind::Diagnosis), "fresh");

    ASSERT_TRUE(DeliverProcessData());
    EXPECT_EQ(StaleSince(FreshDataKind::ProcessData), "fresh");
}

TEST_F(HubFreshness, AProcessDataReplyThatIsRefusedRefreshesNothing) {
    ASSERT_TRUE(DeliverProcessData());
    Pass(DataFreshness::kStaleAfterMs + 1, At(9, 0, 11));
    EXPECT_FALSE(DeliverProcessData(26)) << "one byte more than the units hold";
    EXPECT_FALSE(Deliver(hub, {{"CMD", "6000"}, {"DATA", ""}, {"DATA2", "1Z"}})) << "not hexadecimal";
    EXPECT_EQ(StaleSince(FreshDataKind::ProcessData), "9:0:0");
}

// The windows tell why the values are old: the reason the last read of each kind brought no
// data stays until a readable reply refreshes that kind.
TEST_F(HubFreshness, WhyAReadBroughtNoDataIsKeptUntilItsKindIsRefreshed) {
    ASSERT_TRUE(DeliverProcessData());
    ASSERT_TRUE(DeliverDiagnosis());
    EXPECT_EQ(hub.GetReadFailure(FreshDataKind::ProcessData), ReadFailure::None);
    hub.ReceiveFailedRead(0x6000, ReadFailure::ErrorStatus);
    hub.ReceiveFailedRead(0x1000, ReadFailure::Unreadable);
    hub.ReceiveFailedRead(0x4000, ReadFailure::ErrorStatus);
    EXPECT_EQ(hub.GetReadFailure(FreshDataKind::ProcessData), ReadFailure::ErrorStatus);
    EXPECT_EQ(hub.GetReadFailure(FreshDataKind::Diagnosis), ReadFailure::Unreadable);
    hub.ReceiveFailedRead(0x6000, ReadFailure::Unreadable);
    EXPECT_EQ(hub.GetReadFailure(FreshDataKind::ProcessData), ReadFailure::Unreadable) << "the last read's";

    ASSERT_TRUE(DeliverProcessData());
    EXPECT_EQ(hub.GetReadFailure(FreshDataKind::ProcessData), ReadFailure::None);
    EXPECT_EQ(hub.GetReadFailure(FreshDataKind::Diagnosis), ReadFailure::Unreadable);
    ASSERT_TRUE(DeliverDiagnosis());
    EXPECT_EQ(hub.GetReadFailure(FreshDataKind::Diagnosis), ReadFailure::None);
}

// Units whose images hold no byte: the process data come with neither part, and are fresh.
TEST(HubFreshnessWithoutProcessBytes, AReplyWithNeitherImageRefreshesTheProcessData) {
    platform::Clock::SetFakeTick(1000);
    CDataMgr hub;
    ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000}));
    platform::Clock::AdvanceFakeTick(DataFreshness::kStaleAfterMs + 1);
    EXPECT_TRUE(Deliver(hub, {{"CMD", "6000"}, {"CNT", "01"}}));
    EXPECT_FALSE(hub.GetStaleSince(FreshDataKind::ProcessData));
    EXPECT_FALSE(hub.TakeUnitsChanged());
    platform::Clock::UseSystemClock();
}

// A unit list that stops at an unknown unit leaves the process data unpolled: they are never told
// old. The diagnosis is still read, and still told old when its replies stay away.
TEST(HubFreshnessWithAnUnknownUnit, OnlyWhatIsPolledGrowsOld) {
    platform::Clock::SetFakeTick(1000);
    CDataMgr hub;
    ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000, 0x2B080800, 0x41000000}));
    ASSERT_TRUE(hub.HasUnknownUnit());
    ASSERT_TRUE(Deliver(hub, {{"CMD", "1000"}, {"DATA", "0000"}}));
    platform::Clock::AdvanceFakeTick(DataFreshness::kStaleAfterMs + 1);
    EXPECT_FALSE(hub.GetStaleSince(FreshDataKind::ProcessData));
    EXPECT_TRUE(hub.GetStaleSince(FreshDataKind::Diagnosis));
    ASSERT_TRUE(Deliver(hub, {{"CMD", "1000"}, {"DATA", "0000"}}));
    EXPECT_FALSE(hub.GetStaleSince(FreshDataKind::Diagnosis));
    platform::Clock::UseSystemClock();
}

TEST_F(HubFreshness, AgesAreCountedFromTheConnectUntilTheFirstReply) {
    HubWithQueue link;
    EXPECT_CALL(link.Switch(), Connect(testing::_, testing::_)).WillOnce(testing::Return(true));
    Pass(60000, At(9, 1, 0));
    ASSERT_TRUE(link.hub.Connect("/dev/ttyACM0", ComMode::Usb));
    Pass(DataFreshness::kStaleAfterMs, At(9, 1, 10));
    EXPECT_FALSE(link.hub.GetStaleSince(FreshDataKind::ProcessData));
    Pass(1, At(9, 1, 10));
    const auto since = link.hub.GetStaleSince(FreshDataKind::Diagnosis);
    ASSERT_TRUE(since);
    EXPECT_EQ(since->minute, 1);
    EXPECT_EQ(since->second, 0);
}

}  // namespace

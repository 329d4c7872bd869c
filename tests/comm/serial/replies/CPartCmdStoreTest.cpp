/*
 * Feeds multi-part replies into the part store and checks how it counts, orders and hands them
 * over. Begin fixes the number of parts for a command code, CheckPart tells whether a part is the
 * one due, StorePart appends its sets, and HandOver passes all collected sets to the hub in one
 * call. Parts count down to 00, so the part due is the total minus the stored parts minus 1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/serial/ReplyHubFakes.h"
#include "ReplyLineFixtures.h"
#include "comm/serial/replies/CPartCmdStore.h"

namespace {

using testing::_;
using testing::HasSubstr;
using testing::Return;
using testing::StrictMock;

class PartStore : public testing::Test {
protected:
    void SetUp() override { store.SetOwner(&transport); }

    // Returns the number of parts now stored, -1 for a code without an entry, or 0 when the table
    // gives no usable code.
    int Store(const std::string& body) {
        const ReplyTable table(body);
        return store.StorePart(table.sets, table.count);
    }

    bool Check(uint16_t code, uint16_t part, uint16_t pall) {
        testing::internal::CaptureStderr();
        const bool expected = store.CheckPart(code, part, pall);
        trace = testing::internal::GetCapturedStderr();
        return expected;
    }

    // Being strict, the hub fails a test on any call not expected, so a refused HandOver must not
    // reach it. It is declared before transport, which is constructed with it.
    StrictMock<MockComToDataIF> hub;
    HubHandOver transport{hub};
    CPartCmdStore store;
    std::string trace;
};

TEST_F(PartStore, OnlyMultiPartCodesHaveAnEntry) {
    // A count of 0 means an entry without parts, while -1 means the code has no entry.
    for (const uint16_t code : {0x3010, 0x4000, 0x5001, 0x5002, 0x6000}) EXPECT_EQ(store.GetCount(code), 0) << code;
    for (const uint16_t code : {0x1010, 0x3110, 0x0000}) {
        EXPECT_EQ(store.GetCount(code), -1);
        EXPECT_EQ(store.Clear(code), -1);
        EXPECT_EQ(store.Begin(code, 2), -1);
        EXPECT_FALSE(store.CheckPart(code, 0, 2));
        EXPECT_FALSE(store.HandOver(code));
    }
}

TEST_F(PartStore, PartsInOrderAreHandedOverInArrivalOrder) {
    ASSERT_EQ(store.Begin(0x4000, 3), 0);
    EXPECT_EQ(Store("CMD:4000,CNT:01,PART:02,PALL:03,"), 1);
    EXPECT_TRUE(Check(0x4000, 1, 3));
    EXPECT_THAT(trace, HasSubstr("PART正しかった\r\n"));
    EXPECT_EQ(Store("CMD:4000,CNT:01,PART:01,PALL:03,"), 2);
    EXPECT_TRUE(Check(0x4000, 0, 3));
    EXPECT_EQ(Store("CMD:4000,CNT:01,PART:00,PALL:03,"), 3);

    std::vector<std::string> parts;
    EXPECT_CALL(hub, ReceiveMultiReply(_)).WillOnce([&](const std::vector<MemValSet>& sets) {
        for (const MemValSet& set : sets) {
            if (std::string(set.szMember) == "PART") parts.emplace_back(set.szValue);
        }
        // Three parts of five sets each: CMD, CNT, PART, PALL and SUM.
        EXPECT_EQ(sets.size(), 15u);
        return true;
    });
    EXPECT_TRUE(store.HandOver(0x4000));
    EXPECT_EQ(parts, (std::vector<std::string>{"02", "01", "00"}));
}

TEST_F(PartStore, PartOutOfOrderOrWithAnotherCountIsRefused) {
    store.Begin(0x4000, 3);
    Store("CMD:4000,CNT:01,PART:02,PALL:03,");
    // One of three parts is stored, so 3 - 1 - 1 = 1 is due and part 0 is refused. Part 1 below
    // fails only for its differing total.
    EXPECT_FALSE(Check(0x4000, 0, 3));
    EXPECT_THAT(trace, HasSubstr("PARTが違ったのでデータ更新しない\r\n"));
    EXPECT_FALSE(Check(0x4000, 1, 4));
    EXPECT_THAT(trace, HasSubstr("PALLの値 不一致\r\n"));
}

TEST_F(PartStore, FullEntryExpectsNoFurtherPart) {
    store.Begin(0x6000, 1);
    Store("CMD:6000,CNT:01,PART:00,PALL:01,");
    // Here 1 - 1 - 1 is -1, which no part number can match.
    EXPECT_FALSE(Check(0x6000, 0, 1));
}

TEST_F(PartStore, PartForCodeWithoutEntryIsNotStored) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Store("CMD:1010,CNT:01,UNIT:00,"), -1);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("NOT STORE DATA "));
    EXPECT_EQ(Store("CMD:XYZ,CNT:01,UNIT:00,"), 0);
    EXPECT_EQ(store.StorePart(nullptr, 3), 0);
}

TEST_F(PartStore, HandOverKeepsTheSetsUntilCleared) {
    store.Begin(0x3010, 2);
    Store("CMD:3010,CNT:01,PART:01,PALL:02,");
    EXPECT_CALL(hub, ReceiveMultiReply(testing::SizeIs(5))).Times(2).WillRepeatedly(Return(true));
    EXPECT_TRUE(store.HandOver(0x3010));
    EXPECT_TRUE(store.HandOver(0x3010));

    EXPECT_EQ(store.Clear(0x3010), 0);
    EXPECT_EQ(store.GetCount(0x3010), 0);
    // An emptied entry is still handed over, as an empty list, and the hub's false becomes the
    // result.
    EXPECT_CALL(hub, ReceiveMultiReply(testing::IsEmpty())).WillOnce(Return(false));
    EXPECT_FALSE(store.HandOver(0x3010));
}

TEST_F(PartStore, ClearKeepsThePartCountOnlyBeginReplacesIt) {
    store.Begin(0x5001, 3);
    store.Clear(0x5001);
    // After Clear the total of 3 still stands, so part 2 is due again; Begin with 4 moves that to
    // part 3.
    EXPECT_TRUE(Check(0x5001, 2, 3));
    store.Begin(0x5001, 4);
    EXPECT_FALSE(Check(0x5001, 2, 3));
    EXPECT_TRUE(Check(0x5001, 3, 4));
}

TEST(PartStoreWithoutOwner, HandOverFails) {
    CPartCmdStore store;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.HandOver(0x6000));
    testing::internal::GetCapturedStderr();
}

}  // namespace

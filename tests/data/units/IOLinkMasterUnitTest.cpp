/*
 * Covers what the IO-Link master adds to a plain unit: settings grouped in port blocks, process
 * data with leading status and control bytes, and device parameters kept per port. A parameter has
 * to be registered under a port, a name and a subindex before a reply can reach it. Replies arrive
 * as mails through StoreReply, are matched by port, index and subindex, and update the state and,
 * for a successful read, the value. Values received from the device and values edited by the user
 * are read back through different requests of GetIolinkdevice.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "UnitFixtures.h"
#include "data/units/IOLinkMasterUnit.h"

namespace {

class IOLinkMasterUnitTest : public testing::Test {
protected:
    // Googletest builds a new fixture for each test, so no parameter or mail carries over. Tests
    // that need process data create a master of their own.
    void SetUp() override { unit = MakeUnit<IOLinkMasterUnit>(0xD3000000); }

    // ASSERT_TRUE inside a helper leaves only the helper: the calling test is marked as failed but
    // continues to run.
    void Register(uint8_t port, const std::string& name, uint16_t index, uint8_t subindex, uint8_t length) {
        DatatypeSizeInfo info;
        info.wIndex = index;
        info.bySubIndex = subindex;
        info.byByteLength = length;
        ASSERT_TRUE(unit->SetIolinkdevice(port, name, &info, IOLinkMasterUnit::kRegisterParameter));
    }

    // Looks a parameter up by port, name and subindex, without its index, and returns the received
    // value with its state and codes. A failed lookup is reported, but the query is returned all
    // the same.
    IolinkDeviceQuery Query(uint8_t port, const std::string& name, uint8_t subindex, int32_t request = 0) {
        DatatypeSizeInfo info;
        info.bySubIndex = subindex;
        IolinkDeviceQuery query;
        query.nState = request;
        EXPECT_TRUE(unit->GetIolinkdevice(port, name, &info, &query, IOLinkMasterUnit::kValueAndStatus));
        return query;
    }

    // An ISDU reply mail as the converter delivers it: the mail, then index and subindex.
    bool Reply(uint8_t portByte, uint8_t status, uint8_t error, uint8_t additional,
               std::vector<uint8_t> value, uint16_t index, uint8_t subindex, const char* letters = "IS") {
        std::vector<uint8_t> mail = {static_cast<uint8_t>(letters[0]),
                                     static_cast<uint8_t>(letters[1]),
                                     portByte,
                                     status,
                                     error,
                                     additional,
                                     static_cast<uint8_t>(value.size()),
                                     0};
        mail.insert(mail.end(), value.begin(), value.end());
        // Taken before the index is appended, so that wOffset points at its high byte. With a
        // value of two bytes that is 8 + 2 = 10.
        const uint16_t offset = static_cast<uint16_t>(mail.size());
        mail.insert(mail.end(), {static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index), subindex});
        return unit->StoreReply(
            DataBlock(mail.data(), static_cast<uint16_t>(mail.size()), kStoreReplyMail, 0, offset, 0));
    }

    // Copies the bytes out of the query, so the result does not change with later replies.
    static std::vector<uint8_t> Value(const IolinkDeviceQuery& query) {
        return std::vector<uint8_t>(query.pValue, query.pValue + query.byLength);
    }

    std::unique_ptr<IOLinkMasterUnit> unit;
};

TEST_F(IOLinkMasterUnitTest, ChangedRangeCoversWholePortBlocks) {
    uint16_t length = 99;
    uint16_t start = 99;
    unit->GetChangedRange(&length, &start);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(start, 0);

    // Port blocks are 31 bytes long and start at 6, so port 5 begins at 6 + 5 * 31 = 161. Editing
    // a byte inside it reports the whole block.
    ASSERT_TRUE(WriteEditSettings(*unit, 6 + 5 * 31 + 20, {1}));
    unit->GetChangedRange(&length, &start);
    EXPECT_EQ(start, 161);
    EXPECT_EQ(length, 31);

    auto twoPorts = MakeUnit<IOLinkMasterUnit>(0xD3000000);
    ASSERT_TRUE(WriteEditSettings(*twoPorts, 37, {1}));
    // Byte 37 is the first of port 1, and 129 is the last of port 3. The range runs from 37 to
    // 130, 93 bytes or three blocks, and includes the unchanged port 2.
    ASSERT_TRUE(WriteEditSettings(*twoPorts, 6 + 3 * 31 + 30, {1}));
    twoPorts->GetChangedRange(&length, &start);
    EXPECT_EQ(start, 37);
    EXPECT_EQ(length, 93);
}

TEST_F(IOLinkMasterUnitTest, StatusAndControlBytesAreBitReversedAndPortDataCopiedAsTheyAre) {
    auto master = MakeUnit<IOLinkMasterUnit>(0xD3000703, 1, 0);
    const uint8_t input[] = {0xEE, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    const uint8_t output[] = {0x01, 0x03, 0x07};
    // The master takes 7 input bytes from offset 1 and 3 output bytes from offset 0. The first six
    // input bytes and the first two output bytes are reversed bit by bit but keep their places,
    // such as 03 to C0. The bytes after them, 0x07 in both directions, stay as they are.
    master->CopyProcessData(input, 8, output, 3);
    DataBlock read(nullptr, 0, kUnitInputData, 0, 0, 0);
    master->GetData(&read);
    EXPECT_EQ(std::vector<uint8_t>(read.pData, read.pData + read.wLength),
              (std::vector<uint8_t>{0x80, 0x40, 0xC0, 0x20, 0xA0, 0x60, 0x07}));
    read.nKind = kUnitOutputData;
    master->GetData(&read);
    EXPECT_EQ(std::vector<uint8_t>(read.pData, read.pData + read.wLength),
              (std::vector<uint8_t>{0x80, 0xC0, 0x07}));
}

TEST_F(IOLinkMasterUnitTest, ProcessDataTooShortForStatusAndControlBytesIsNotCopied) {
    auto master = MakeUnit<IOLinkMasterUnit>(0xD3000501);
    const uint8_t input[] = {1, 2, 3, 4, 5};
    const uint8_t output[] = {1};
    // Five input bytes and one output byte are fewer than the six and two that are reversed, so
    // nothing is copied and the buffer keeps its zeros.
    master->CopyProcessData(input, 5, output, 1);
    DataBlock read(nullptr, 0, kUnitInputData, 0, 0, 0);
    master->GetData(&read);
    EXPECT_EQ(std::vector<uint8_t>(read.pData, read.pData + read.wLength), std::vector<uint8_t>(5, 0));
}

TEST_F(IOLinkMasterUnitTest, SucceededReadReplyStoresTheValueAndState) {
    Register(2, "V_Param", 0x0040, 1, 2);
    EXPECT_EQ(Query(2, "V_Param", 1).nState, IsduParam::kStateNeverRead);
    // Port byte 0x02 is a read on port 2, and status 2 means success.
    ASSERT_TRUE(Reply(0x02, 2, 0, 0, {0x12, 0x34}, 0x0040, 1));
    const IolinkDeviceQuery query = Query(2, "V_Param", 1);
    EXPECT_EQ(Value(query), (std::vector<uint8_t>{0x12, 0x34}));
    EXPECT_EQ(query.nState, IsduParam::kStateSucceeded);

    DatatypeSizeInfo info;
    info.bySubIndex = 1;
    IolinkDeviceQuery edit;
    // This request reads the edit copy. It takes over a received value only because the user has
    // not edited the parameter.
    ASSERT_TRUE(unit->GetIolinkdevice(2, "V_Param", &info, &edit, IOLinkMasterUnit::kParameterInfo));
    EXPECT_EQ(Value(edit), (std::vector<uint8_t>{0x12, 0x34})) << "the unedited edit copy follows";
}

TEST_F(IOLinkMasterUnitTest, FailedReplyKeepsTheValueAndStoresTheCodes) {
    Register(2, "V_Param", 0x0040, 1, 2);
    ASSERT_TRUE(Reply(0x02, 2, 0, 0, {0x12, 0x34}, 0x0040, 1));
    // Status 3 means failure. The mail carries 56 78, but the value of the earlier read stays, and
    // only the state and the two codes change.
    ASSERT_TRUE(Reply(0x02, 3, 0x80, 0x11, {0x56, 0x78}, 0x0040, 1));
    const IolinkDeviceQuery query = Query(2, "V_Param", 1);
    EXPECT_EQ(Value(query), (std::vector<uint8_t>{0x12, 0x34}));
    EXPECT_EQ(query.nState, IsduParam::kStateFailed);
    EXPECT_EQ(query.byErrorCode, 0x80);
    EXPECT_EQ(query.byAdditionalCode, 0x11);
}

TEST_F(IOLinkMasterUnitTest, SucceededWriteReplyStoresOnlyTheState) {
    Register(4, "V_Param", 0x0041, 0, 1);
    // Port byte 0x84 is port 4 with the high bit set, which marks a write. The byte 0x99 in the
    // mail is therefore not taken as a value.
    ASSERT_TRUE(Reply(0x84, 2, 0, 0, {0x99}, 0x0041, 0));
    const IolinkDeviceQuery query = Query(4, "V_Param", 0);
    EXPECT_EQ(Value(query), std::vector<uint8_t>{0x00});
    EXPECT_EQ(query.nState, IsduParam::kStateSucceeded);
}

TEST_F(IOLinkMasterUnitTest, RepliesThatMatchNoParameterChangeNothing) {
    Register(2, "V_Param", 0x0040, 1, 2);
    // Each of the four mails misses in one respect: index, port, port byte, letters. 0x0A must not
    // count as port 2 although its lowest three bits give 2. StoreReply returns true for all of
    // them, so only the unchanged state shows the mismatch.
    ASSERT_TRUE(Reply(0x02, 2, 0, 0, {0x12, 0x34}, 0x0041, 1));
    ASSERT_TRUE(Reply(0x03, 2, 0, 0, {0x12, 0x34}, 0x0040, 1));
    ASSERT_TRUE(Reply(0x0A, 2, 0, 0, {0x12, 0x34}, 0x0040, 1));
    ASSERT_TRUE(Reply(0x02, 2, 0, 0, {0x12, 0x34}, 0x0040, 1, "ON"));
    const IolinkDeviceQuery query = Query(2, "V_Param", 1);
    EXPECT_EQ(query.nState, IsduParam::kStateNeverRead);
    EXPECT_EQ(Value(query), (std::vector<uint8_t>{0, 0}));

    DataBlock mail(nullptr, 0, kUnitMail, 0, 0, 0);
    unit->GetData(&mail);
    EXPECT_EQ(mail.pData[0], 'O') << "a mail that is no ISDU reply is still kept as the reply mail";
}

TEST_F(IOLinkMasterUnitTest, ValueThatOverrunsTheMailIsNotStored) {
    Register(1, "V_Param", 0x0040, 0, 4);
    // The length byte claims 40 value bytes, but the mail has 13 bytes in all, and two of them lie
    // between the header and the index at offset 10. The value is skipped, while the state is
    // still stored.
    std::vector<uint8_t> mail = {'I', 'S', 0x01, 2, 0, 0, 40, 0, 1, 2, 0x00, 0x40, 0};
    ASSERT_TRUE(unit->StoreReply(
        DataBlock(mail.data(), static_cast<uint16_t>(mail.size()), kStoreReplyMail, 0, 10, 0)));
    const IolinkDeviceQuery query = Query(1, "V_Param", 0);
    EXPECT_EQ(Value(query), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(query.nState, IsduParam::kStateSucceeded);

    // An index offset beyond the block ends the handling.
    std::vector<uint8_t> cut = {'I', 'S', 0x01, 3, 5, 5};
    // Status 3 would turn the state to failed. It stays succeeded because offset 6 is already the
    // end of the mail and no parameter can be matched.
    ASSERT_TRUE(unit->StoreReply(DataBlock(cut.data(), 6, kStoreReplyMail, 0, 6, 0)));
    EXPECT_EQ(Query(1, "V_Param", 0).nState, IsduParam::kStateSucceeded);
}

TEST_F(IOLinkMasterUnitTest, PortsAbove7AreRefused) {
    DatatypeSizeInfo info;
    IolinkDeviceQuery query;
    EXPECT_FALSE(unit->SetIolinkdevice(8, "V", &info, IOLinkMasterUnit::kRegisterParameter));
    EXPECT_FALSE(unit->GetIolinkdevice(8, "V", &info, &query, IOLinkMasterUnit::kValueAndStatus));
    EXPECT_FALSE(unit->SetIsduStatus(8, "V", 0, 1, 0, 0));
    // An unknown request number such as 9 returns true but does nothing. The parameter is not
    // registered by it, which is why the last lookup fails.
    EXPECT_TRUE(unit->SetIolinkdevice(7, "V", &info, 9));
    EXPECT_TRUE(unit->GetIolinkdevice(7, "V", &info, &query, 9));
    EXPECT_FALSE(unit->GetIolinkdevice(7, "V", &info, &query, IOLinkMasterUnit::kValueAndStatus));
}

TEST_F(IOLinkMasterUnitTest, StatusSetByTheWindowsAndEditedValues) {
    Register(0, "V_Param", 0x0050, 0, 2);
    ASSERT_TRUE(unit->SetIsduStatus(0, "V_Param", 0, IsduParam::kStateFailed, 0x80, 0x23));
    IolinkDeviceQuery query = Query(0, "V_Param", 0);
    EXPECT_EQ(query.nState, IsduParam::kStateFailed);
    EXPECT_EQ(query.byAdditionalCode, 0x23);

    uint8_t value[] = {0xAB, 0xCD};
    DatatypeSizeInfo info;
    info.pValue = value;
    info.byByteLength = 2;
    // Editing changes the edit copy alone. The parameter keeps the index and length from its
    // registration, and the received value is still 00 00 at the end.
    ASSERT_TRUE(unit->SetIolinkdevice(0, "V_Param", &info, IOLinkMasterUnit::kEditValue));
    DatatypeSizeInfo look;
    IolinkDeviceQuery edit;
    ASSERT_TRUE(unit->GetIolinkdevice(0, "V_Param", &look, &edit, IOLinkMasterUnit::kParameterInfo));
    EXPECT_EQ(look.wIndex, 0x0050);
    EXPECT_EQ(look.byByteLength, 2);
    EXPECT_EQ(Value(edit), (std::vector<uint8_t>{0xAB, 0xCD}));
    EXPECT_EQ(Value(Query(0, "V_Param", 0)), (std::vector<uint8_t>{0, 0}));
}

}  // namespace

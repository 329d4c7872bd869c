/*
 * Exercises the data hub from outside: replies are delivered to it as name and value sets, and the
 * tests read back unit offsets, images, error entries and queued requests. A unit order, command
 * 2000, normally comes first, because it builds the units that later replies and calls address by
 * index. Tests that need a link use HubWithQueue, whose mocked switch answers the calls and whose
 * queue records the requests. The window tests at the end share a fixture with three units.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "HubFixtures.h"
#include "comm/serial/trace/LogManager.h"

namespace {

using testing::_;
using testing::Return;

// Copies the four bytes of an offset block into a number in the byte order of the host. A block of
// another size gives 0 as well, so only a non-zero result proves that an offset was read.
uint32_t UnitOffset(CDataMgr& hub, int32_t index, int32_t kind) {
    const std::vector<uint8_t> bytes = UnitBytes(hub, index, kind);
    uint32_t offset = 0;
    if (bytes.size() == sizeof(offset)) std::memcpy(&offset, bytes.data(), sizeof(offset));
    return offset;
}

TEST(DataHub, ConnectClearsTheUnitsAndAFailedConnectKeepsThem) {
    HubWithQueue link;
    ASSERT_TRUE(DeliverUnitOrder(link.hub, {0x07000000, 0x2B080100}));
    // The first connect fails and the second succeeds, which lets one test compare both outcomes
    // on the same units.
    EXPECT_CALL(link.Switch(), Connect("/dev/ttyACM0", ComMode::Usb)).WillOnce(Return(false)).WillOnce(Return(true));
    EXPECT_FALSE(link.hub.Connect("/dev/ttyACM0", ComMode::Usb));
    EXPECT_EQ(link.hub.GetUnitCount(), 2);
    EXPECT_TRUE(link.hub.Connect("/dev/ttyACM0", ComMode::Usb));
    // -1 means that no unit list is known, unlike a list of length zero.
    EXPECT_EQ(link.hub.GetUnitCount(), -1);
}

TEST(DataHub, ConnectOnlyKeepsTheUnitsAndALaterUnitOrderDoesNotRebuildThem) {
    HubWithQueue link;
    ASSERT_TRUE(DeliverUnitOrder(link.hub, {0x07000000, 0x2B080100, 0x51080400}));
    EXPECT_CALL(link.Switch(), Connect(_, _)).WillOnce(Return(true));
    EXPECT_TRUE(link.hub.ConnectOnly("192.168.1.10:80", ComMode::Http));
    ASSERT_TRUE(DeliverUnitOrder(link.hub, {0x07000000, 0x2B080100, 0x51080400}));
    ASSERT_TRUE(DeliverUnitOrder(link.hub, {0x07000000, 0x2B080100, 0x51080400}));
    // Unit 1 is an 8-point input of one byte, so the inputs of unit 2 begin at byte 1. They must
    // still do so after the repeated unit orders.
    EXPECT_EQ(UnitOffset(link.hub, 2, kUnitInputOffset), 1u);
}

// The hub is expected to pass each call on once and to return the switch's answer unchanged, such
// as the 3 of CheckTimeout.
TEST(DataHub, LinkOperationsGoToTheSwitch) {
    HubWithQueue link;
    EXPECT_CALL(link.Switch(), Receive()).WillOnce(Return(true));
    EXPECT_CALL(link.Switch(), SendNext()).WillOnce(Return(true));
    EXPECT_CALL(link.Switch(), AnalyzeReceived()).WillOnce(Return(true));
    EXPECT_CALL(link.Switch(), CheckTimeout()).WillOnce(Return(3));
    EXPECT_CALL(link.Switch(), SetUserAndPassword("admin", "secret"));
    EXPECT_CALL(link.Switch(), Disconnect());
    EXPECT_TRUE(link.hub.Receive());
    EXPECT_TRUE(link.hub.SendNext());
    EXPECT_TRUE(link.hub.AnalyzeReceived());
    EXPECT_EQ(link.hub.CheckTimeout(), 3);
    link.hub.SetUserAndPassword("admin", "secret");
    link.hub.Disconnect();
}

// A hub built without a switch has to answer these calls with false and a closed mode.
TEST(DataHub, HubWithoutSwitchQueuesNothing) {
    CDataMgr hub;
    EXPECT_FALSE(hub.ComSendData({0, 0, 0, 0}, {}, SendQueuePosition::Back));
    EXPECT_FALSE(hub.Receive());
    EXPECT_EQ(hub.GetComMode(), ComMode::Closed);
}

TEST(DataHub, UnitsGetTheirClassOffsetsAndTotals) {
    CDataMgr hub;
    ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000, 0x2B080800, 0x51080400}));
    EXPECT_EQ(UnitOffset(hub, 0, kUnitInputOffset), 0u);
    EXPECT_EQ(UnitOffset(hub, 1, kUnitInputOffset), 0u);
    // The terminal takes no input bytes and unit 1 takes eight, so unit 2 begins at 8 and its four
    // bytes bring the total to 12.
    EXPECT_EQ(UnitOffset(hub, 2, kUnitInputOffset), 8u);
    // The totals let a 6000 reply of 12 input bytes and no output bytes in.
    EXPECT_TRUE(Deliver(hub, {{"CMD", "6000"}, {"DATA", ""}, {"DATA2", std::string(24, '1')}}));
    // 26 digits are 13 bytes, one more than the 8 + 4 the units hold, so the reply is refused.
    EXPECT_FALSE(Deliver(hub, {{"CMD", "6000"}, {"DATA", ""}, {"DATA2", std::string(26, '1')}}));
}

// The station reports positions 2 to 4, but the hub indexes its units from 0. Offsets are asked
// for by index, and GetUnitPosition leads back from the index to the reported position.
TEST(DataHub, UnitOrderWhosePositionsStartAboveZeroBuildsTheReportedUnits) {
    CDataMgr hub;
    ASSERT_TRUE(Deliver(hub, {{"CMD", "2000"},
                              {"DATA", OrderRecord(2, 0x07000000) + ";" + OrderRecord(3, 0x2B080800) + ";" +
                                           OrderRecord(4, 0x51080400)}}));
    ASSERT_EQ(hub.GetUnitCount(), 3);
    EXPECT_FALSE(hub.HasUnknownUnit());
    EXPECT_EQ(UnitOffset(hub, 2, kUnitInputOffset), 8u);
    EXPECT_EQ(hub.GetUnitPosition(0), 2);
    EXPECT_EQ(hub.GetUnitPosition(2), 4);
    // 8 digital and 4 analog input bytes: the totals come from the reported words.
    EXPECT_TRUE(Deliver(hub, {{"CMD", "6000"}, {"DATA", ""}, {"DATA2", std::string(24, '1')}}));
}

struct KindCase {
    uint32_t word;
    bool hasPdoMappingItem;  // setting 70: the EtherCAT terminal's map, not the generic one
};

TEST(DataHub, EveryKnownWordGetsAUnitAndTerminalsTheirPrototypesMap) {
    const KindCase cases[] = {
        {0x07000000, true},  {0x07020000, true},  {0xE0000000, false}, {0xE7010000, false},
        {0x2B080800, false}, {0x51080400, false}, {0x2B180101, false}, {0xD3001004, false},
    };
    for (const KindCase& c : cases) {
        // A new hub for each word keeps the unit list of one case out of the next.
        CDataMgr hub;
        ASSERT_TRUE(DeliverUnitOrder(hub, {c.word})) << std::hex << c.word;
        EXPECT_EQ(hub.GetUnitCount(), 1);
        EXPECT_FALSE(hub.HasUnknownUnit()) << std::hex << c.word;
        // The first number is the id to look for; the return value tells whether the map of unit 0
        // has it.
        MemMapItem item(70, 0, 0, 0);
        EXPECT_EQ(hub.RetrieveMemMap(0, &item), c.hasPdoMappingItem) << std::hex << c.word;
    }
}

TEST(DataHub, UnknownWordStopsTheUnitListBeforeIt) {
    CDataMgr hub;
    ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000, 0x41000000}));
    // The terminal before the unknown word stays usable. The unknown word itself is not counted,
    // only flagged.
    EXPECT_EQ(hub.GetUnitCount(), 1);
    EXPECT_TRUE(hub.HasUnknownUnit());
    // The totals were never set: process data are refused until the next connect.
    EXPECT_FALSE(Deliver(hub, {{"CMD", "6000"}, {"DATA", ""}, {"DATA2", ""}}) &&
                 !StationBytes(hub, kStationInputImage).empty());
}

TEST(DataHub, SuccessfulBuildClearsTheSendFailedFlag) {
    CDataMgr hub;
    // The log manager is one object for the whole process, so the flag is set here by hand rather
    // than relied on from another test.
    LogManager::GetInstance().m_sendFailed = 1;
    ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000}));
    EXPECT_EQ(LogManager::GetInstance().m_sendFailed, 0);
}

// An entry holds the error bits, the channel, the word of the unit and its index. Channel 255
// stands for the unit itself.
TEST(DataHub, ErrorListHasOneEntryPerChannelThenTheUnitsOwnBits) {
    CDataMgr hub;
    // A 4-channel analog input unit.
    ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000, 0x52080800}));
    // Channels 0 and 2 report bits and get an entry each; the zeros of channels 1 and 3 give none.
    ASSERT_TRUE(Deliver(hub, {{"CMD", "1020"}, {"UNIT", "01"}, {"DATA", "0001;0000;0002;0000"}}));
    // Of 0007 only 0004 reaches the list: the two lowest bits make no entry of their own. That is
    // why 0003 below removes the unit's entry and leaves the two of the channels.
    ASSERT_TRUE(Deliver(hub, {{"CMD", "1010"}, {"UNIT", "01"}, {"DATA", "0007"}}));
    EXPECT_EQ(hub.GetErrorList(), (std::vector<UnitErrorEntry>{{0x0001, 0, 0x52080800, 1},
                                                               {0x0002, 2, 0x52080800, 1},
                                                               {0x0004, 255, 0x52080800, 1}}));
    ASSERT_TRUE(Deliver(hub, {{"CMD", "1010"}, {"UNIT", "01"}, {"DATA", "0003"}}));
    EXPECT_EQ(hub.GetErrorList().size(), 2u);
}

// The reply counts as accepted although there is no unit to store it in, and it must not create
// one.
TEST(DataHub, ReplyBeforeTheUnitOrderBuildsNothing) {
    CDataMgr hub;
    EXPECT_TRUE(Deliver(hub, {{"CMD", "1000"}, {"DATA", "0100"}}));
    EXPECT_EQ(hub.GetUnitCount(), -1);
    EXPECT_TRUE(hub.GetErrorList().empty());
}

// Unit 0 is the terminal, 1 the output and 2 the input, so 3 is the first index behind the list.
class HubWindowOperations : public testing::Test {
protected:
    void SetUp() override {
        // EtherCAT terminal, 16-point output (2 bytes), 8-point input (1 byte).
        ASSERT_TRUE(DeliverUnitOrder(link.hub, {0x07000000, 0x2C100002, 0x2B080100}));
    }
    HubWithQueue link;
};

// A read behind the list is answered with the number of units, here 3, and leaves the block
// without data. The writing calls answer false for an index behind the list or below zero.
TEST_F(HubWindowOperations, UnitReadBeyondTheListAnswersTheUnitCount) {
    DataBlock block(nullptr, 0, kUnitInputData, 0, 0, 0);
    EXPECT_EQ(link.hub.GetUnitData(5, &block), 3);
    EXPECT_EQ(block.pData, nullptr);
    EXPECT_FALSE(link.hub.SetUnitData(3, block));
    EXPECT_FALSE(link.hub.ResetUnitSettings(-1, 0xFF));
}

TEST_F(HubWindowOperations, MemoryMapLookUps) {
    MemMapItem item(40, 0, 0, 0);
    EXPECT_FALSE(link.hub.RetrieveMemMap(1, &item));
    // An id that the unit's map lacks leaves the item as it was passed in, so the return value has
    // to be checked before the item is used.
    EXPECT_EQ(item, MemMapItem(40, 0, 0, 0));
    testing::internal::CaptureStderr();
    // A missing unit also answers false, but unlike a missing id it is expected to leave a line in
    // the log.
    EXPECT_FALSE(link.hub.RetrieveMemMap(3, &item));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("ユニットがない  CDataMgr::RetrieveMemMap"), std::string::npos) << log;
    MemMapItem terminalItem(31, 0, 0, 0);
    EXPECT_TRUE(link.hub.RetrieveMemMap(0, &terminalItem));
    EXPECT_EQ(terminalItem, MemMapItem(31, 1, 8, 12));
}

TEST_F(HubWindowOperations, TerminalItemOfTheStation) {
    MemMapItem item(50, 0, 0, 0);
    link.hub.GetTerminalItem(&item);
    EXPECT_EQ(item, MemMapItem(50, 4, 32, 2));
    MemMapItem mac(51, 0, 0, 0);
    link.hub.GetTerminalItem(&mac);
    // GetTerminalItem has no return value in use here, so a miss shows in the item itself, whose
    // id is overwritten. RetrieveMemMap leaves the id alone in that case.
    EXPECT_EQ(mac.nId, MemMapItem::kNotFoundId);
}

TEST_F(HubWindowOperations, PortErrorLogMailIsStoredAndTheReplyMailEmptied) {
    UnitMailParams params;
    params.dwValue = 2;
    // The result 8 equals the length of the stored mail, and the value 2 appears in its third
    // byte. The reply mail is emptied at the same time, so an old answer cannot be taken for the
    // answer to this request.
    EXPECT_EQ(link.hub.SetUnitMail(2, kMailPortErrorLog, params), 8);
    EXPECT_TRUE(UnitBytes(link.hub, 2, kUnitMail).empty());
    EXPECT_EQ(HexOf(UnitBytes(link.hub, 2, kUnitMail, DataBlock::kSelectorDevice)), "5045020000000000");
    ASSERT_TRUE(Deliver(link.hub, {{"CMD", "E210"}, {"UNIT", "02"}, {"LEN", "02"}, {"DATA", "5045"}}));
    EXPECT_EQ(HexOf(UnitBytes(link.hub, 2, kUnitMail)), "5045");
    // 0 reports that nothing was stored, for an unknown kind of mail as well as for a unit behind
    // the list.
    EXPECT_EQ(link.hub.SetUnitMail(2, static_cast<UnitMailKind>(11), params), 0);
    EXPECT_EQ(link.hub.SetUnitMail(3, kMailPortErrorLog, params), 0);
}

// The block holds two value bytes followed by two mask bytes. Writing FF at place 1 of both must
// leave place 0 at zero, and the normal read shows this in the order of the places: 00FF for the
// values, 00FF for the mask.
TEST_F(HubWindowOperations, ForceDataChangeOnlyTheirPlaceOfTheEditCopy) {
    uint8_t value = 0xFF;
    uint8_t mask = 0xFF;
    ASSERT_TRUE(link.hub.SetUnitForceData(1, DataBlock(&value, 1, kUnitOutputForce, 0, 1, 3),
                                          DataBlock(&mask, 1, kUnitOutputForce, 0, 1, 3)));
    DataBlock raw(nullptr, 0, kUnitOutputForce, 0, 0, DataBlock::kSelectorEdit);
    link.hub.GetUnitForceBlockRaw(1, &raw);
    // The edit copy keeps the bytes of a byte-swapped unit reversed: place 1 is stored byte 0.
    EXPECT_EQ(HexOf(BlockBytes(raw)), "FF00FF00");
    EXPECT_EQ(HexOf(UnitBytes(link.hub, 1, kUnitOutputForce, DataBlock::kSelectorEdit)), "00FF00FF");
    // The unit has two output bytes, places 0 and 1, so place 2 is refused.
    EXPECT_FALSE(link.hub.SetUnitForceData(1, DataBlock(&value, 1, kUnitOutputForce, 0, 2, 3),
                                           DataBlock(&mask, 1, kUnitOutputForce, 0, 2, 3)));
}

// A write the hub cannot send with the link ended takes its edit along: the unit shows the
// station's values again, and the write is kept to be told.
TEST_F(HubWindowOperations, AWriteWithNoLinkDropsItsEdit) {
    struct Case {
        const char* name;
        int32_t kind;
        SendCmdCode write;
        SendCmdParams params;
        RefusedWrite::What what;
    };
    const Case cases[] = {
        {"forced outputs", kUnitOutputForce, {5, 1, 2, 2}, {4, 1, 2, 3}, RefusedWrite::What::ForcedIo},
        {"settings", kUnitSettings, {3, 1, 1, 0}, {2, 1, 0, 0}, RefusedWrite::What::Settings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ended with the link closed, so it has to be opened again before the
        // next edit.
        link.SetMode(ComMode::Usb);
        // The device selector reads the station's values, which the edit copy must equal again
        // once the write has failed.
        const std::vector<uint8_t> station = UnitBytes(link.hub, 1, c.kind, DataBlock::kSelectorDevice);
        ASSERT_FALSE(station.empty());
        uint8_t edit[] = {0xA5, 0x5A};
        ASSERT_TRUE(link.hub.SetUnitData(1, DataBlock(edit, sizeof edit, c.kind, DataBlock::kModeOffset,
                                                      c.kind == kUnitSettings ? 0 : 1, DataBlock::kSelectorEdit)));
        // Without a real difference here, the comparison after the failed write would hold even if
        // the edit were never dropped.
        ASSERT_NE(UnitBytes(link.hub, 1, c.kind, DataBlock::kSelectorEdit), station);
        link.SetMode(ComMode::Closed);
        EXPECT_FALSE(link.hub.ComSendData(c.write, c.params, SendQueuePosition::Front));
        EXPECT_EQ(UnitBytes(link.hub, 1, c.kind, DataBlock::kSelectorEdit), station);
        // Taking the list also empties it: the second case expects its own write alone, not the
        // one of the first case.
        EXPECT_EQ(link.hub.TakeUnsentWrites(),
                  (std::vector<RefusedWrite>{{c.what, 1, RefusedWrite::Why::NoLink}}));
    }
}

TEST_F(HubWindowOperations, SettingsWriteWithoutChangesQueuesNothing) {
    // No setting of unit 1 was edited, so there is nothing to write; the call answers false and
    // leaves the queue empty.
    EXPECT_FALSE(link.hub.ComSendData({3, 1, 1, 0}, SendCmdParams{0, 1, 0, 3}, SendQueuePosition::Back));
    EXPECT_TRUE(link.Queue().empty());
    // The four digits of the command form its code, so {3, 0, 1, 0} is queued as 0x3010. Unit
    // index 1 is sent as the text 01, and the queue position is handed on unchanged.
    EXPECT_TRUE(link.hub.ComSendData({3, 0, 1, 0}, SendCmdParams{0, 1, 0, 0}, SendQueuePosition::BehindFront));
    EXPECT_EQ(link.Queue(), (std::vector<QueuedRequest>{{0x3010, {{"Unit", "01"}}, SendQueuePosition::BehindFront}}));
}

TEST_F(HubWindowOperations, FilePathIsKept) {
    EXPECT_EQ(link.hub.GetFilePath(), "");
    link.hub.SetFilePath("/tmp/firmware.bin");
    EXPECT_EQ(link.hub.GetFilePath(), "/tmp/firmware.bin");
}

}  // namespace

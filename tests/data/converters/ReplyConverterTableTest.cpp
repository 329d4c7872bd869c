/*
 * Delivers replies as key and value members to a hub and checks the bytes that end up in the
 * station image and in the units. The fixture builds a four-unit station first, since a reply for
 * a unit is refused without it and process data are cut by the units' sizes. A table pairs single
 * replies with their stored bytes; the tests after it cover offsets, replies in parts, refusals
 * and force flags. Tests that need a hub without units make their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/HubFixtures.h"
#include "comm/serial/trace/LogManager.h"

namespace {

// EtherCAT terminal, 8-point digital input (1 byte), 16-point digital output (2 bytes),
// 2-channel analog input (4 bytes).
const std::vector<uint32_t> kStation = {0x07000000, 0x2B080100, 0x2C100002, 0x51080400};

class ReplyConverterTable : public testing::Test {
protected:
    // The place of a word in kStation is the unit number used in the replies: 1 is the digital
    // input, 2 the digital output and 3 the analog input.
    void SetUp() override { ASSERT_TRUE(DeliverUnitOrder(hub, kStation)); }

    CDataMgr hub;
};

// Where a converted reply is read back: a station kind (unit -1) or a unit's kind.
struct ConverterCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    Members reply;
    // A negative number reads the station by kind alone; selector and mode are then ignored.
    int32_t unit;
    int32_t kind;
    int32_t selector;
    int32_t mode;
    std::string expected;
};

class ConverterTableCase : public ReplyConverterTable, public testing::WithParamInterface<ConverterCase> {};

TEST_P(ConverterTableCase, ReplyTableInModelBytesOut) {
    const ConverterCase& c = GetParam();
    ASSERT_TRUE(Deliver(hub, c.reply));
    const std::vector<uint8_t> bytes =
        c.unit < 0 ? StationBytes(hub, c.kind) : UnitBytes(hub, c.unit, c.kind, c.selector, c.mode);
    EXPECT_EQ(HexOf(bytes), c.expected);
}

// The bytes 00 to FF in hex, 512 digits for 256 bytes. No two bytes are equal, so a shifted or
// swapped byte shows up in the comparison.
const std::string kReadOnly = [] {
    std::string data;
    for (int i = 0; i < 256; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02X", i);
        data += pair;
    }
    return data;
}();

const std::string kRecord1 = "1A2B0C0D0E0F00212B08010003050000";
const std::string kRecord2 = "1A2C01020304003351080400030100FF";

// In the settings case LEN and POS are one less than what they mean: LEN 03 is four bytes and POS
// 0F is byte 16, so 16 zero bytes come before the data and 236 after it. In the force case the
// values from DATA are stored first and the masks from DATA2 behind them, giving FF0F.
INSTANTIATE_TEST_SUITE_P(
    EveryConverter, ConverterTableCase,
    testing::Values(
        ConverterCase{"switch_0004", {{"CMD", "0004"}, {"DATA", "80000001"}}, -1, kStationSwitchWord, 0, 0,
                      "80000001"},
        ConverterCase{"version_0010", {{"CMD", "0010"}, {"UNIT", "01"}, {"DATA", "010203040506"}}, 1, kUnitVersion,
                      0, 0, "010203040506"},
        ConverterCase{"station_diag_1000", {{"CMD", "1000"}, {"DATA", "0300"}}, -1, kStationDiagnosis, 0, 0, "03"},
        // The unit diagnosis word is kept in host order.
        ConverterCase{"unit_diag_1010", {{"CMD", "1010"}, {"UNIT", "03"}, {"DATA", "0102"}}, 3, kUnitDiagnosis, 0,
                      DataBlock::kModePlain, "0201"},
        // Output part first on the line; the digital output's two bytes are kept in reverse order.
        ConverterCase{"process_data_6000_output", {{"CMD", "6000"}, {"DATA", "A55A"}, {"DATA2", "0111223344"}}, -1,
                      kStationOutputImage, 0, 0, "5AA5"},
        ConverterCase{"process_data_6000_input", {{"CMD", "6000"}, {"DATA", "A55A"}, {"DATA2", "0111223344"}}, -1,
                      kStationInputImage, 0, 0, "0111223344"},
        ConverterCase{"read_only_7010", {{"CMD", "7010"}, {"DATA", kReadOnly}}, -1, kStationReadOnlyData, 0, 0,
                      kReadOnly},
        ConverterCase{"error_log_4000",
                      {{"CMD", "4000"}, {"NUM", "02"}, {"POS", "00"}, {"DATA", kRecord1 + ";" + kRecord2}}, -1,
                      kStationErrorLog, 0, 0, kRecord1 + kRecord2},
        ConverterCase{"unit_force_5021", {{"CMD", "5021"}, {"UNIT", "01"}, {"DATA", "FF"}, {"DATA2", "0F"}}, 1,
                      kUnitInputForce, DataBlock::kSelectorDevice, 0, "FF0F"},
        ConverterCase{"mail_E210", {{"CMD", "E210"}, {"UNIT", "02"}, {"LEN", "04"}, {"DATA", "4F4E0102"}}, 2,
                      kUnitMail, 0, 0, "4F4E0102"},
        ConverterCase{"settings_3010_line",
                      {{"CMD", "3010"}, {"UNIT", "03"}, {"LEN", "03"}, {"POS", "0F"}, {"RES", "OK"},
                       {"DATA", "01020304"}},
                      3, kUnitSettings, DataBlock::kSelectorDevice, 0,
                      std::string(32, '0') + "01020304" + std::string(2 * (256 - 20), '0')}),
    [](const testing::TestParamInfo<ConverterCase>& info) { return std::string(info.param.name); });

TEST_F(ReplyConverterTable, UnitOrderBuildsOneUnitOfTheRightClassPerWord) {
    ASSERT_EQ(hub.GetUnitCount(), 4);
    EXPECT_EQ(StationBytes(hub, kStationUnitWords).size(), 16u);
    // An offset is the sum of the sizes before the unit: the one input byte of unit 1 moves units
    // 2 and 3 to 1, and the two output bytes of unit 2 move unit 3 to 2.
    const uint32_t expectedInput[] = {0, 0, 1, 1};
    const uint32_t expectedOutput[] = {0, 0, 0, 2};
    for (int32_t i = 0; i < 4; ++i) {
        const std::vector<uint8_t> input = UnitBytes(hub, i, kUnitInputOffset);
        const std::vector<uint8_t> output = UnitBytes(hub, i, kUnitOutputOffset);
        ASSERT_EQ(input.size(), 4u);
        uint32_t inputOffset = 0;
        uint32_t outputOffset = 0;
        std::memcpy(&inputOffset, input.data(), 4);
        std::memcpy(&outputOffset, output.data(), 4);
        EXPECT_EQ(inputOffset, expectedInput[i]) << i;
        EXPECT_EQ(outputOffset, expectedOutput[i]) << i;
        EXPECT_EQ(hub.GetUnitPosition(static_cast<uint8_t>(i)), i);
    }
    EXPECT_FALSE(hub.HasUnknownUnit());
}

TEST_F(ReplyConverterTable, ChannelDiagnosisWordsAndTheirSummary) {
    ASSERT_TRUE(Deliver(hub, {{"CMD", "1020"}, {"UNIT", "03"}, {"CH", "00"}, {"DATA", "0001;0004"}}));
    DataBlock block(nullptr, 0, kUnitDiagnosis, DataBlock::kModePerChannel, 0, DataBlock::kSelectorPointer);
    hub.GetUnitData(3, &block);
    // The length counts 16-bit words in this mode, so three of them are the six bytes copied
    // below.
    ASSERT_EQ(block.wLength, 3);  // two channels and the word that sums them up
    uint16_t words[3] = {};
    std::memcpy(words, block.pData, sizeof(words));
    EXPECT_EQ(words[0], 0x0001);
    EXPECT_EQ(words[1], 0x0004);
    EXPECT_EQ(words[2], 0x0005);
}

TEST_F(ReplyConverterTable, SettingsReplyReachingBeyondTheMemoryIsAFailedStore) {
    // Kept for comparison, since a refused reply must not leave even the part that would have
    // fitted.
    const std::vector<uint8_t> before = UnitBytes(hub, 3, kUnitSettings, DataBlock::kSelectorDevice);
    // 32 bytes from byte 0xF1 end 17 bytes past the 256-byte memory.
    EXPECT_FALSE(Deliver(hub, {{"CMD", "3010"}, {"UNIT", "03"}, {"LEN", "1F"}, {"POS", "F0"}, {"RES", "OK"},
                               {"DATA", std::string(64, 'A')}}));
    EXPECT_EQ(UnitBytes(hub, 3, kUnitSettings, DataBlock::kSelectorDevice), before);
    EXPECT_FALSE(DeliverParts(hub, {{{"CMD", "3010"}, {"UNIT", "03"}, {"LEN", "1F"}, {"POS", "F1"}, {"RES", "OK"},
                                     {"PART", "01"}, {"PALL", "02"}, {"DATA", std::string(32, 'A')}},
                                    {{"CMD", "3010"}, {"UNIT", "03"}, {"LEN", "1F"}, {"POS", "F1"}, {"RES", "OK"},
                                     {"PART", "02"}, {"PALL", "02"}, {"DATA", std::string(32, 'A')}}}));
    EXPECT_EQ(UnitBytes(hub, 3, kUnitSettings, DataBlock::kSelectorDevice), before);
}

TEST_F(ReplyConverterTable, UnitOrderRecordIsPositionAndBigEndianWord) {
    CDataMgr fresh;
    // Position 01 is followed by the word 0x23456789. The unit's index comes from the order of the
    // records and its position from the record's first byte, so index 0 has position 1 here.
    ASSERT_TRUE(Deliver(fresh, {{"CMD", "2000"}, {"DATA", "0123456789"}}));
    EXPECT_EQ(fresh.GetUnitPosition(0), 1);
    CDataMgr terminal;
    ASSERT_TRUE(Deliver(terminal, {{"CMD", "2000"}, {"DATA", "0007000000"}}));
    const std::vector<uint8_t> words = StationBytes(terminal, kStationUnitWords);
    ASSERT_EQ(words.size(), 4u);
    uint32_t word = 0;
    std::memcpy(&word, words.data(), 4);
    EXPECT_EQ(word, 0x07000000u);
}

TEST_F(ReplyConverterTable, UnitOrderOfNineteenRecordsIsRefusedWithItsCommunicationError) {
    CDataMgr fresh;
    // The error record is shared by the whole process; clearing it first makes sure that the
    // values read below come from this refusal.
    LogManager::GetInstance().m_comErr.Reset();
    ASSERT_FALSE(DeliverUnitOrder(fresh, std::vector<uint32_t>(19, 0x2B080100)));
    EXPECT_EQ(fresh.GetUnitCount(), -1);
    EXPECT_EQ(LogManager::GetInstance().m_comErr.code, 0x2000);
    EXPECT_EQ(LogManager::GetInstance().m_comErr.unit, 5);
    EXPECT_EQ(LogManager::GetInstance().m_comErr.kind, 3);
    // The refusal leaves the hub usable: it still has no units (-1) and then takes an order of 18,
    // the largest number accepted.
    ASSERT_TRUE(DeliverUnitOrder(fresh, std::vector<uint32_t>(18, 0x2B080100)));
    EXPECT_EQ(fresh.GetUnitCount(), 18);
}

TEST_F(ReplyConverterTable, UnitOrderWithEmptyDataIsAStationOfNoUnits) {
    CDataMgr fresh;
    EXPECT_TRUE(Deliver(fresh, {{"CMD", "2000"}, {"DATA", ""}}));
    EXPECT_EQ(fresh.GetUnitCount(), 0);
}

TEST_F(ReplyConverterTable, SettingsInOneLine) {
    const std::string whole(512, 'A');
    ASSERT_TRUE(Deliver(hub, {{"CMD", "3010"}, {"UNIT", "00"}, {"LEN", "FF"}, {"POS", "00"}, {"DATA", whole}}));
    EXPECT_EQ(HexOf(UnitBytes(hub, 0, kUnitSettings, DataBlock::kSelectorDevice)), whole);

    // A full read of 256 bytes starts at byte 0, but a shorter one starts one byte past POS: LEN
    // 0F with POS 00 fills bytes 1 to 16 and leaves bytes 0 and 17 at zero.
    ASSERT_TRUE(Deliver(hub, {{"CMD", "3010"}, {"UNIT", "01"}, {"LEN", "0F"}, {"POS", "00"}, {"DATA", std::string(32, 'B')}}));
    const std::vector<uint8_t> settings = UnitBytes(hub, 1, kUnitSettings, DataBlock::kSelectorDevice);
    EXPECT_EQ(settings[0], 0x00);
    EXPECT_EQ(HexOf(std::vector<uint8_t>(settings.begin() + 1, settings.begin() + 17)), std::string(32, 'B'));
    EXPECT_EQ(settings[17], 0x00);
}

TEST_F(ReplyConverterTable, SettingsWhoseDataDoNotMatchTheirLengthAreRefused) {
    EXPECT_FALSE(Deliver(hub, {{"CMD", "3010"}, {"UNIT", "01"}, {"LEN", "0F"}, {"POS", "00"}, {"DATA", std::string(30, 'C')}}));
    EXPECT_EQ(HexOf(UnitBytes(hub, 1, kUnitSettings, DataBlock::kSelectorDevice)), std::string(512, '0'));
}

TEST_F(ReplyConverterTable, SettingsInThreePartsAreJoined) {
    const std::string first(170, '1');
    const std::string second(170, '2');
    const std::string third(172, '3');
    // PART counts the parts still to come, so the three go 02, 01, 00, and 00 ends the reply; PALL
    // is the total. LEN and POS describe the joined data, not the single part.
    const auto part = [](const char* remaining, const std::string& data) {
        return Members{{"CMD", "3010"}, {"UNIT", "02"}, {"LEN", "FF"}, {"POS", "00"}, {"RES", "OK"},
                       {"PART", remaining}, {"PALL", "03"}, {"DATA", data}};
    };
    ASSERT_TRUE(DeliverParts(hub, {part("02", first), part("01", second), part("00", third)}));
    EXPECT_EQ(HexOf(UnitBytes(hub, 2, kUnitSettings, DataBlock::kSelectorDevice)), first + second + third);
}

TEST_F(ReplyConverterTable, ErrorLogWithNoRecordsEmptiesTheLog) {
    ASSERT_TRUE(Deliver(hub, {{"CMD", "4000"}, {"NUM", "02"}, {"POS", "00"}, {"DATA", kRecord1 + ";" + kRecord2}}));
    ASSERT_EQ(StationBytes(hub, kStationErrorLog).size(), 32u);
    ASSERT_TRUE(Deliver(hub, {{"CMD", "4000"}, {"NUM", "00"}, {"POS", "00"}}));
    EXPECT_TRUE(StationBytes(hub, kStationErrorLog).empty());
}

TEST_F(ReplyConverterTable, ErrorLogInPartsKeepsEveryRecordInOrder) {
    // The second part carries neither NUM nor POS; what the first part gave holds for the whole
    // reply.
    ASSERT_TRUE(DeliverParts(hub, {{{"CMD", "4000"}, {"NUM", "02"}, {"POS", "00"}, {"PART", "01"}, {"PALL", "02"},
                                    {"DATA", kRecord1}},
                                   {{"CMD", "4000"}, {"PART", "00"}, {"PALL", "02"}, {"DATA", kRecord2}}}));
    EXPECT_EQ(HexOf(StationBytes(hub, kStationErrorLog)), kRecord1 + kRecord2);
}

TEST_F(ReplyConverterTable, ProcessDataReachEveryUnitAfterTheReply) {
    ASSERT_TRUE(Deliver(hub, {{"CMD", "6000"}, {"DATA", "A55A"}, {"DATA2", "0111223344"}}));
    // Digital units keep each byte with its bit order reversed; analog units keep the bytes.
    EXPECT_EQ(HexOf(UnitBytes(hub, 1, kUnitInputData)), "80");
    EXPECT_EQ(HexOf(UnitBytes(hub, 3, kUnitInputData)), "11223344");
    // A5 and 5A read the same with their bits reversed, so this line shows the byte order alone:
    // the station image holds 5AA5 and the unit gives back A55A.
    EXPECT_EQ(HexOf(UnitBytes(hub, 2, kUnitOutputData)), "A55A");
}

TEST_F(ReplyConverterTable, ProcessDataInPartsAreJoined) {
    // DATA and DATA2 are joined separately. The cut falls after 0111, inside the four bytes of
    // unit 3, so that unit's slice is complete only once the parts are joined.
    ASSERT_TRUE(DeliverParts(hub, {{{"CMD", "6000"}, {"PART", "01"}, {"PALL", "02"}, {"DATA", "A5"}, {"DATA2", "0111"}},
                                   {{"CMD", "6000"}, {"PART", "00"}, {"PALL", "02"}, {"DATA", "5A"},
                                    {"DATA2", "223344"}}}));
    EXPECT_EQ(HexOf(StationBytes(hub, kStationInputImage)), "0111223344");
    EXPECT_EQ(HexOf(UnitBytes(hub, 2, kUnitOutputData)), "A55A");
}

TEST_F(ReplyConverterTable, ProcessDataOfTheWrongSizeAreRefused) {
    EXPECT_FALSE(Deliver(hub, {{"CMD", "6000"}, {"DATA", "A55A"}, {"DATA2", "01112233"}}));
    EXPECT_EQ(HexOf(StationBytes(hub, kStationInputImage)), "0000000000");
}

TEST_F(ReplyConverterTable, ReadOnlyDataOfTheWrongLengthAreRefused) {
    EXPECT_FALSE(Deliver(hub, {{"CMD", "7010"}, {"DATA", kReadOnly + "0"}}));
    // Unit data of this code are 16 bytes: 34 digits are one byte too many, and the right 32 are
    // still refused when UNIT is left out.
    EXPECT_FALSE(Deliver(hub, {{"CMD", "6010"}, {"UNIT", "01"}, {"DATA", std::string(34, '0')}}));
    EXPECT_TRUE(Deliver(hub, {{"CMD", "6010"}, {"UNIT", "01"}, {"DATA", std::string(32, '0')}}));
    EXPECT_FALSE(Deliver(hub, {{"CMD", "6010"}, {"DATA", std::string(32, '0')}}));
}

TEST_F(ReplyConverterTable, UnitReplyBeyondTheStationIsRefused) {
    // Units run from 0 to 3, so 4 is the first one outside; before a unit order is taken even unit
    // 0 is outside.
    EXPECT_FALSE(Deliver(hub, {{"CMD", "1010"}, {"UNIT", "04"}, {"DATA", "0102"}}));
    CDataMgr fresh;
    EXPECT_FALSE(Deliver(fresh, {{"CMD", "1010"}, {"UNIT", "00"}, {"DATA", "0102"}}));
    EXPECT_FALSE(Deliver(hub, {{"CMD", "0010"}, {"DATA", "010203040506"}}));
}

TEST_F(ReplyConverterTable, CheckValuesGoToEveryUnitOnlyWhenTheCountMatches) {
    EXPECT_FALSE(hub.AreCheckValuesEqual(1));
    EXPECT_FALSE(Deliver(hub, {{"CMD", "3000"}, {"DATA", "00010002;00030004;00050006"}}));
    const Members checkValues = {{"CMD", "3000"}, {"DATA", "00010002;00030004;00050006;00070008"}};
    ASSERT_TRUE(Deliver(hub, checkValues));
    // Equality needs two accepted replies. The refused one carried the same 00030004 for unit 1,
    // so false here also shows that it was not kept.
    EXPECT_FALSE(hub.AreCheckValuesEqual(1));
    ASSERT_TRUE(Deliver(hub, checkValues));
    EXPECT_TRUE(hub.AreCheckValuesEqual(1));
}

TEST_F(ReplyConverterTable, ForceEnableListSetsTheForcedFlagOfEachListedUnit) {
    ASSERT_TRUE(Deliver(hub, {{"CMD", "5201"}, {"DATA", "0;2"}}));
    // The second argument picks the side, 1 for input and 0 for output; this reply sets the input
    // flags. Unit 2 has only outputs and gets the flag all the same, so the list alone decides.
    EXPECT_EQ(hub.IsUnitForced(0, 1), 1);
    EXPECT_EQ(hub.IsUnitForced(1, 1), 0);
    EXPECT_EQ(hub.IsUnitForced(2, 1), 1);
    EXPECT_EQ(hub.IsUnitForced(2, 0), 0);
    // A new list replaces the one before, so an empty one clears the flags.
    ASSERT_TRUE(Deliver(hub, {{"CMD", "5201"}, {"DATA", ""}}));
    for (uint8_t i = 0; i < 4; ++i) EXPECT_EQ(hub.IsUnitForced(i, 1), 0);
}

TEST_F(ReplyConverterTable, ManifoldForceInOneLineClearsEveryUnitOfThatSide) {
    ASSERT_TRUE(Deliver(hub, {{"CMD", "5021"}, {"UNIT", "01"}, {"DATA", "FF"}, {"DATA2", "0F"}}));
    ASSERT_EQ(hub.IsUnitForced(1, 1), 1);
    ASSERT_TRUE(Deliver(hub, {{"CMD", "5001"}, {"RES", "OK"}, {"NUM", "00"}}));
    EXPECT_EQ(hub.IsUnitForced(1, 1), 0);
    EXPECT_EQ(HexOf(UnitBytes(hub, 1, kUnitInputForce, DataBlock::kSelectorDevice)), "0000");
}

TEST_F(ReplyConverterTable, ManifoldForceInPartsGivesEachNamedUnitItsValuesAndMasks) {
    ASSERT_TRUE(Deliver(hub, {{"CMD", "5022"}, {"UNIT", "02"}, {"DATA", "0102"}, {"DATA2", "0304"}}));
    // The first part gives only the number of units, two; each later part names one unit. Unit 1
    // has no output bytes, so its fields are empty.
    ASSERT_TRUE(DeliverParts(hub, {{{"CMD", "5002"}, {"NUM", "02"}, {"PART", "02"}, {"PALL", "03"}},
                                   {{"CMD", "5002"}, {"UNIT", "02"}, {"PART", "01"}, {"PALL", "03"},
                                    {"DATA", "F00F"}, {"DATA2", "FF00"}},
                                   {{"CMD", "5002"}, {"UNIT", "01"}, {"PART", "00"}, {"PALL", "03"},
                                    {"DATA", ""}, {"DATA2", ""}}}));
    // The values and masks sent before, 0102 and 0304, must be gone: F00F and FF00 are turned
    // round separately into 0FF0 and 00FF.
    EXPECT_EQ(hub.IsUnitForced(2, 0), 1);
    // The device view shows the values and masks of a 2-byte unit in the opposite byte order.
    EXPECT_EQ(HexOf(UnitBytes(hub, 2, kUnitOutputForce, DataBlock::kSelectorDevice)), "0FF000FF");
}

TEST_F(ReplyConverterTable, IsduMailReplyGetsItsIndexAppended) {
    ASSERT_TRUE(Deliver(hub, {{"CMD", "E210"}, {"UNIT", "01"}, {"LEN", "08"}, {"DATA", "4953000200000000"},
                              {"INDEX", "0010"}, {"SUBINDEX", "01"}}));
    DataBlock mail(nullptr, 0, kUnitMail, DataBlock::kModePlain, 0, DataBlock::kSelectorPointer);
    hub.GetUnitData(1, &mail);
    // The eight mail bytes are followed by the index 0010 and the subindex 01, which makes 11
    // bytes.
    EXPECT_EQ(HexOf(BlockBytes(mail)), "4953000200000000001001");
}

TEST_F(ReplyConverterTable, RegisterDataAboveTheirSizeAreRefused) {
    // Here LEN is the number of bytes itself, 04 for four, unlike the settings, where it is one
    // less.
    EXPECT_TRUE(Deliver(hub, {{"CMD", "F010"}, {"LEN", "04"}, {"POS", "10"}, {"DATA", "01020304"}}));
    EXPECT_FALSE(Deliver(hub, {{"CMD", "F110"}, {"LEN", "0201"}, {"POS", "00"}, {"DATA", "01"}}));
}

TEST_F(ReplyConverterTable, ReplyWithoutConverterIsRefused) {
    // RES is OK, yet the reply is refused: a good status alone does not make a reply accepted.
    EXPECT_FALSE(Deliver(hub, {{"CMD", "0100"}, {"RES", "OK"}}));
    EXPECT_FALSE(DeliverParts(hub, {{{"CMD", "7010"}, {"PART", "00"}, {"PALL", "01"}, {"DATA", "00"}}}));
}

}  // namespace

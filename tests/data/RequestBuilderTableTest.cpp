/*
 * Checks how CMakeDataforCom turns four command digits and a parameter set into a 16-bit command
 * code and a map of named text members. A table runs requests against an empty hub, where members
 * come from the parameters or from defaults. The station fixture delivers three units, then puts
 * mail, edited settings, forced values, a time or a file path into the hub before it builds. That
 * order matters, because the maker reads such content from the hub while the parameters say which
 * unit is meant.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HubFixtures.h"
#include "data/CMakeDataforCom.h"

namespace {

// One table row. The name becomes part of the test name, so it must be unique and use only
// letters, digits and underscores; the two 0x4000 rows therefore differ by a suffix.
struct RequestCase {
    const char* name;
    SendCmdCode digits;
    SendCmdParams params;
    uint16_t code;
    CmdParamMap members;
};

class RequestTable : public testing::TestWithParam<RequestCase> {
protected:
    CDataMgr hub;
};

// The whole map is compared, so a surplus member fails a row just as a missing one does.
TEST_P(RequestTable, DigitsAndParametersInCodeAndMembersOut) {
    const RequestCase& c = GetParam();
    CMakeDataforCom maker(hub);
    ASSERT_TRUE(maker.Make(c.digits, c.params));
    EXPECT_EQ(maker.GetCmdCode(), c.code);
    EXPECT_EQ(maker.GetParamMap(), c.members);
}

// Values go in by position: p2 ends up in Unit, while p3 feeds CH, DATA or Pos depending on the
// command. In the c4000_page row p1 = 32 gives Req "20" and p3 = 224 gives Pos "E0".
SendCmdParams P(uint16_t p1, uint32_t p2, uint16_t p3, uint32_t p4 = 0) { return SendCmdParams{p1, p2, p3, p4}; }

// Width depends on member and command: Pos has two digits for 0x4000 but four for 0x9330, where
// 0x12 becomes "0012". For Unit two digits are a minimum, not a limit, as 0x100 gives "100".
INSTANTIATE_TEST_SUITE_P(
    EveryRequest, RequestTable,
    testing::Values(
        RequestCase{"c0000", {0, 0, 0, 0}, {}, 0x0000, {}},
        RequestCase{"c0004", {0, 0, 0, 4}, {}, 0x0004, {}},
        RequestCase{"c1000", {1, 0, 0, 0}, {}, 0x1000, {}},
        RequestCase{"c1100", {1, 1, 0, 0}, {}, 0x1100, {}},
        RequestCase{"c2000", {2, 0, 0, 0}, {}, 0x2000, {}},
        RequestCase{"c3000", {3, 0, 0, 0}, {}, 0x3000, {}},
        RequestCase{"c4100", {4, 1, 0, 0}, {}, 0x4100, {}},
        RequestCase{"c5001", {5, 0, 0, 1}, {}, 0x5001, {}},
        RequestCase{"c5002", {5, 0, 0, 2}, {}, 0x5002, {}},
        RequestCase{"c5201", {5, 2, 0, 1}, {}, 0x5201, {}},
        RequestCase{"c5202", {5, 2, 0, 2}, {}, 0x5202, {}},
        RequestCase{"c6000", {6, 0, 0, 0}, {}, 0x6000, {}},
        RequestCase{"cE100", {14, 1, 0, 0}, {}, 0xE100, {}},
        RequestCase{"cE1E0", {14, 1, 14, 0}, {}, 0xE1E0, {}},
        RequestCase{"c0010", {0, 0, 1, 0}, P(1, 2, 0), 0x0010, {{"Unit", "02"}}},
        RequestCase{"c1010", {1, 0, 1, 0}, P(1, 0x11, 0), 0x1010, {{"Unit", "11"}}},
        RequestCase{"c3010", {3, 0, 1, 0}, P(0, 5, 0), 0x3010, {{"Unit", "05"}}},
        RequestCase{"c6010", {6, 0, 1, 0}, P(0, 1, 0), 0x6010, {{"Unit", "01"}}},
        RequestCase{"c7010", {7, 0, 1, 0}, {}, 0x7010, {{"Unit", "00"}}},
        RequestCase{"cE110", {14, 1, 1, 0}, P(0, 3, 0), 0xE110, {{"Unit", "03"}}},
        RequestCase{"cF010", {15, 0, 1, 0}, P(0, 0x100, 0), 0xF010, {{"Unit", "100"}}},
        RequestCase{"c1020", {1, 0, 2, 0}, P(0, 3, 0), 0x1020, {{"CH", "00"}, {"Unit", "03"}}},
        RequestCase{"c5021", {5, 0, 2, 1}, P(0, 1, 2), 0x5021, {{"CH", "02"}, {"Unit", "01"}}},
        RequestCase{"c5022", {5, 0, 2, 2}, P(0, 1, 2), 0x5022, {{"CH", "02"}, {"Unit", "01"}}},
        RequestCase{"c0200", {0, 2, 0, 0}, P(0, 0, 0x13), 0x0200, {{"DATA", "13"}}},
        RequestCase{"c4000_page", {4, 0, 0, 0}, P(32, 0, 224), 0x4000, {{"Pos", "E0"}, {"Req", "20"}}},
        RequestCase{"c4000_all", {4, 0, 0, 0}, P(0, 0, 0), 0x4000, {{"Pos", "00"}, {"Req", "00"}}},
        RequestCase{"c9330", {9, 3, 3, 0}, P(0, 0, 0x12), 0x9330, {{"Pos", "0012"}}},
        RequestCase{"c9430", {9, 4, 3, 0}, P(0, 0, 1), 0x9430, {{"Pos", "0001"}}},
        RequestCase{"c9530", {9, 5, 3, 0}, P(0, 0, 0x1234), 0x9530, {{"Pos", "1234"}}},
        RequestCase{"cF110", {15, 1, 1, 0}, P(0, 2, 7), 0xF110, {{"DATA", "07"}, {"Unit", "02"}}},
        RequestCase{"cF113", {15, 1, 1, 3}, P(0, 2, 0xAB), 0xF113, {{"DATA", "AB"}, {"Unit", "02"}}},
        // No terminal unit holds a date yet: the zero date and time.
        RequestCase{"c0100", {0, 1, 0, 0}, {}, 0x0100, {{"DATA", "000000000000"}}},
        // No unit 0 and no mail yet: the mail members carry no bytes.
        RequestCase{"cE210_no_unit", {14, 2, 1, 0}, P(8, 0, 1), 0xE210,
                    {{"DATA", ""}, {"DATA2", "00"}, {"Len", "0000"}, {"RES", "ON"}, {"Unit", "00"}}},
        // Without a file path the write carries its position only.
        RequestCase{"c9130_no_file", {9, 1, 3, 0}, P(0, 0, 4), 0x9130, {{"Pos", "0004"}}}),
    [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

// Only the low four bits of a digit count: 0x1E gives E, 0x12 gives 2, 0x11 gives 1 and 0x10 gives
// 0, without spilling into the neighbouring digit.
TEST(RequestBuilder, DigitsAreTakenModuloSixteen) {
    EXPECT_EQ(CMakeDataforCom::MakeCmdCode({0x1E, 0x12, 0x11, 0x10}), 0xE210);
}

// Gives each test its own hub with three units, addressed by their place in the order: 0 is the
// terminal, 1 the output unit, 2 the input unit.
class RequestBuilderOnStation : public testing::Test {
protected:
    void SetUp() override {
        // EtherCAT terminal, 8-point digital output (1 byte), 16-point digital input (2 bytes).
        ASSERT_TRUE(DeliverUnitOrder(hub, {0x07000000, 0x2B100001, 0x2C080200}));
    }

    // Uses a new maker for each call, so no member of an earlier build can remain. The result of
    // Make goes into built, which the next call overwrites.
    CmdParamMap Build(SendCmdCode digits, SendCmdParams params) {
        CMakeDataforCom maker(hub);
        built = maker.Make(digits, params);
        return maker.GetParamMap();
    }

    CDataMgr hub;
    bool built = false;
};

TEST_F(RequestBuilderOnStation, MailAfterOnMailIsPaddedToEight) {
    // The mail must be in the hub before the build, which takes its bytes from there. "ON" is 4F
    // 4E in ASCII, followed by six zero bytes to reach length 8.
    ASSERT_EQ(hub.SetUnitMail(1, kMailOnCountQuery, UnitMailParams{}), 8);
    CmdParamMap members = Build({14, 2, 1, 0}, SendCmdParams{8, 1, 1, 0});
    EXPECT_EQ(members, (CmdParamMap{{"DATA", "4F4E000000000000"}, {"DATA2", "01"}, {"Len", "0008"}, {"RES", "ON"},
                                    {"Unit", "01"}}));
    EXPECT_EQ(Build({14, 2, 1, 0}, SendCmdParams{8, 1, 0, 0})["RES"], "OFF");
}

TEST_F(RequestBuilderOnStation, IsduMailCarriesItsTag) {
    const uint8_t payload[6] = {0x03, 0x00, 0x10, 0x00, 0x00, 0x00};
    ASSERT_EQ(hub.SetUnitMail(1, kMailIsduRequest, UnitMailParams{0, 0, payload, 6}), 8);
    EXPECT_EQ(Build({14, 2, 1, 0}, SendCmdParams{8, 1, 0, 0})["DATA2"], "06");
}

TEST_F(RequestBuilderOnStation, SettingsWriteOfAnUnchangedUnitFails) {
    // Nothing was edited since the units were delivered, so there is no changed range to send and
    // Make returns false.
    Build({3, 1, 1, 0}, SendCmdParams{0, 1, 0, 3});
    EXPECT_FALSE(built);
}

TEST_F(RequestBuilderOnStation, SettingsWriteSendsTheChangedRange) {
    // Input filter time of the 16-point input unit lives in byte 0x10 and following.
    std::vector<MemMapItem> changed;
    DataBlock edit(nullptr, 0, kUnitSettings, DataBlock::kModePlain, 0, DataBlock::kSelectorEdit);
    hub.GetUnitData(2, &edit);
    ASSERT_NE(edit.pData, nullptr);
    uint16_t length = 0;
    uint16_t start = 0;
    uint8_t byte = 0x5A;
    uint16_t offset = 0;
    // The first memory-map item of the unit is what a window would change.
    hub.GetChangedItems(2, changed);
    ASSERT_TRUE(changed.empty());
    MemMapItem item;
    // Tries ids 1 to 84 until the unit has one. The id is passed in through the item, so a miss
    // must put the item back to its default; otherwise the loop would end on an id that was not
    // found.
    for (int32_t id = 1; id <= 84 && item.nId == MemMapItem::kNotFoundId; ++id) {
        item.nId = id;
        if (!hub.RetrieveMemMap(2, &item)) item = MemMapItem();
    }
    ASSERT_NE(item.nId, MemMapItem::kNotFoundId);
    offset = item.wByteOffset;
    ASSERT_TRUE(hub.SetUnitData(2, DataBlock(&byte, 1, kUnitSettings, DataBlock::kModePlain, offset, 3)));
    hub.GetUnitChangedRange(2, &length, &start);
    ASSERT_GT(length, 0);
    const CmdParamMap members = Build({3, 1, 1, 0}, SendCmdParams{0, 2, 0, 3});
    ASSERT_TRUE(built);
    char pos[8];
    std::snprintf(pos, sizeof(pos), "%04X", start);
    EXPECT_EQ(members.at("Pos"), pos);
    EXPECT_EQ(members.at("DATA").size(), 2u * length);
    // Two hex characters stand for one byte, so the edited byte sits at twice its distance from
    // the start: with start 4 and offset 6 it would be at character 4.
    EXPECT_EQ(members.at("DATA").substr(2 * (offset - start), 2), "5A");
    EXPECT_EQ(members.at("Unit"), "02");
}

TEST_F(RequestBuilderOnStation, ForceWriteOfAnUnforcedOutputAsksToEndForcing) {
    const uint8_t value = 0xFF;
    const uint8_t mask = 0x00;
    ASSERT_TRUE(hub.SetUnitForceData(1, DataBlock(const_cast<uint8_t*>(&value), 1, kUnitOutputForce, 0, 0, 3),
                                     DataBlock(const_cast<uint8_t*>(&mask), 1, kUnitOutputForce, 0, 0, 3)));
    // The zero mask appears as DATA2 "00", yet the value byte is still sent with it as DATA "FF".
    EXPECT_EQ(Build({5, 1, 2, 2}, SendCmdParams{0, 1, 0, 0}),
              (CmdParamMap{{"CH", "00"}, {"DATA", "FF"}, {"DATA2", "00"}, {"RES", "ON"}, {"Unit", "01"}}));
}

TEST_F(RequestBuilderOnStation, DateAndTimeOfTheTerminalUnit) {
    TerminalUnit::TimeRecord time;
    time.wHour = 13;
    time.wMinute = 5;
    time.wSecond = 59;
    time.wMilliseconds = 990;
    hub.SetDateTime(0x1A2B, time);
    // The date comes first, then one byte per time field: 13 is 0D, 5 is 05, 59 is 3B.
    // Milliseconds go in as hundredths of a second: 990 / 10 = 99, which is 63.
    EXPECT_EQ(Build({0, 1, 0, 0}, {}), (CmdParamMap{{"DATA", "1A2B0D053B63"}}));
}

TEST_F(RequestBuilderOnStation, FileWriteReadsUpTo256BytesFromTheOffset) {
    const std::string path = testing::TempDir() + "/hub_file_write.bin";
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // Each byte holds the low eight bits of its own offset, so bytes 256 and 257 are 00 and 01
        // and show where reading began.
        for (int i = 0; i < 300; ++i) std::fputc(i & 0xFF, file);
        std::fclose(file);
    }
    hub.SetFilePath(path);
    // dwP2 is the offset in the file and wP3 the position sent as Pos. From offset 256 only 300 -
    // 256 = 44 bytes are left.
    const CmdParamMap members = Build({9, 1, 3, 0}, SendCmdParams{0, 256, 2, 0});
    EXPECT_EQ(members.at("Pos"), "0002");
    EXPECT_EQ(members.at("Data").size(), 2u * 44);
    EXPECT_EQ(members.at("Data").substr(0, 4), "0001");
    std::remove(path.c_str());
}

}  // namespace

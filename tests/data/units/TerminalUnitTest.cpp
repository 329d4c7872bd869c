/*
 * Checks terminal units of the network kinds: looking up items by number, keeping the date and
 * time, the channel words of power and end units, and resets of settings groups. Units come from
 * MakeKind or MakeUnit with identity and buffers in place, so they can be queried at once. The
 * reset test writes a marker into the edit copy of the settings, resets a group and reads the copy
 * back through SettingsCopy to see which bytes changed.
 */
#include <gtest/gtest.h>

#include <string>

#include "UnitKinds.h"

namespace {

TEST(TerminalUnitTest, ReadOnlyItemsOfEachSet) {
    struct Case {
        Kind kind;
        int32_t settingNo;
        MemMapItem item;
    };
    // A default-built item stands for a miss, so a number that a set lacks must give exactly this.
    const MemMapItem notFound;
    const Case cases[] = {
        {Kind::Terminal, 0, MemMapItem(0, 2, 16, 0)},     {Kind::Terminal, 50, MemMapItem(50, 4, 32, 2)},
        {Kind::Terminal, 51, MemMapItem(51, 6, 48, 6)},   {Kind::Terminal, 52, notFound},
        {Kind::Terminal, 1, MemMapItem(1, 2, 16, 254)},   {Kind::EtherCAT, 51, notFound},
        {Kind::EtherCAT, 50, MemMapItem(50, 4, 32, 2)},   {Kind::PROFINET, 52, MemMapItem(52, 6, 48, 12)},
        {Kind::PROFINET, 53, MemMapItem(53, 6, 48, 18)},  {Kind::PROFINET, 51, MemMapItem(51, 6, 48, 6)},
        {Kind::EthernetIP, 51, MemMapItem(51, 6, 48, 6)}, {Kind::EthernetIP, 53, notFound},
        {Kind::OPCUA, 1, MemMapItem(1, 2, 16, 254)},      {Kind::WebAPI, 31, notFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " item " + std::to_string(c.settingNo));
        auto unit = MakeKind(c.kind);
        auto* terminal = dynamic_cast<TerminalUnit*>(unit.get());
        ASSERT_NE(terminal, nullptr);
        // Filled with sevens so that a lookup that leaves the output untouched fails, on a miss as
        // well as on a hit.
        MemMapItem out(7, 7, 7, 7, 7);
        EXPECT_EQ(terminal->FindTerminalItem(&out, c.settingNo), c.item);
        EXPECT_EQ(out, c.item);
    }
}

TEST(TerminalUnitTest, KeepsTheDateAndTimeToSend) {
    TerminalUnit unit;
    int64_t days = -1;
    TerminalUnit::TimeRecord time;
    // Stale values go in first, so the zeros below show that GetDateTime overwrites both outputs.
    time.wHour = 99;
    unit.GetDateTime(&days, &time);
    EXPECT_EQ(days, 0);
    EXPECT_EQ(time.wHour, 0);

    TerminalUnit::TimeRecord now;
    now.wYear = 2024;
    now.wHour = 13;
    now.wMinute = 5;
    now.wSecond = 7;
    now.wMilliseconds = 990;
    unit.SetDateTime(9000, now);
    unit.GetDateTime(&days, &time);
    EXPECT_EQ(days, 9000);
    EXPECT_EQ(time.wYear, 2024);
    EXPECT_EQ(time.wMinute, 5);
    EXPECT_EQ(time.wMilliseconds, 990);
}

TEST(TerminalUnitTest, PowerAndEndUnitsModelledAsTheGenericTerminalKeepNoChannelWords) {
    testing::internal::CaptureStderr();
    auto end = MakeUnit<TerminalUnit>(0xE7000000);
    DataBlock read(nullptr, 0, kUnitDiagnosis, DataBlock::kModePerChannel, 0, 0);
    end->GetData(&read);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(read.pData, nullptr);
    EXPECT_EQ(read.wLength, 0);

    auto power = MakeUnit<TerminalUnit>(0xE0000000);
    power->GetData(&read);
    // The block is the one just read with length 0, so the 2 has to be set by this call.
    EXPECT_EQ(read.wLength, 2) << "one channel word and the summary";
}

TEST(TerminalUnitTest, ResetsLeaveTheBytesOutsideTheirGroups) {
    auto opcUa = MakeKind(Kind::OPCUA);
    ASSERT_TRUE(WriteEditSettings(*opcUa, 0, std::vector<uint8_t>(256, 0x77)));
    ASSERT_TRUE(opcUa->ResetSettingsGroup(0xFF));
    std::vector<uint8_t> edit = SettingsCopy(*opcUa, DataBlock::kSelectorEdit);
    // 0x77 marks bytes that no reset has written: for OPC UA, group 0xFF must spare byte 15 and
    // bytes 27 to 255.
    EXPECT_EQ(edit[15], 0x77);
    for (size_t i = 27; i < 256; ++i) EXPECT_EQ(edit[i], 0x77) << i;
    ASSERT_TRUE(opcUa->ResetSettingsGroup(0xFE));
    edit = SettingsCopy(*opcUa, DataBlock::kSelectorEdit);
    EXPECT_EQ(std::vector<uint8_t>(edit.begin() + 108, edit.begin() + 112),
              (std::vector<uint8_t>{192, 168, 1, 100}));
    // Group 0xFE has rewritten 108 to 111, yet the 96 bytes after them must still hold the marker.
    for (size_t i = 112; i < 208; ++i) EXPECT_EQ(edit[i], 0x77) << i;

    auto profinet = MakeKind(Kind::PROFINET);
    ASSERT_TRUE(WriteEditSettings(*profinet, 0, std::vector<uint8_t>(256, 0x77)));
    ASSERT_TRUE(profinet->ResetSettingsGroup(0xFE));
    edit = SettingsCopy(*profinet, DataBlock::kSelectorEdit);
    for (size_t i = 48; i < 60; ++i) EXPECT_EQ(edit[i], 0x77) << i;
    EXPECT_EQ(edit[96], 2);
}

}  // namespace

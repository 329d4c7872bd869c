/*
 * Checks that resetting a group of settings writes the defaults of that group and leaves the other
 * bytes alone. The edit copy is filled with one known value, the group is reset, and the result is
 * compared byte by byte with an expected image built by small chained helpers. The device's copy
 * is taken before and after and must not change. Further tests cover group 0, a unit without
 * buffers, and the range check of the settings memory itself.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "UnitKinds.h"
#include "data/units/WebAccessSetting.h"

namespace {

// None of the defaults in the table has this value, so a byte the reset missed can't look like one
// it wrote.
constexpr uint8_t kUserValue = 0x55;

// The edit copy expected after a reset: every byte the user's value, except those the reset writes.
class Expected {
public:
    // Covers the full 256 bytes of settings, so a byte that no call below names is expected to
    // keep the user's value.
    Expected() : m_bytes(256, kUserValue) {}
    // Both ends are included: Set(19, 26, 0) covers eight bytes. The last offset must stay below
    // 256, as nothing here checks it.
    Expected& Set(uint16_t first, uint16_t last, uint8_t value) {
        for (uint16_t i = first; i <= last; ++i) m_bytes[i] = value;
        return *this;
    }
    Expected& Bytes(uint16_t offset, std::initializer_list<uint8_t> bytes) {
        for (uint8_t byte : bytes) m_bytes[offset++] = byte;
        return *this;
    }
    // Clears the whole field first, so the rest after the text is expected to be zero. "admin" in
    // 16 bytes at 64 fills 64 to 68 and leaves 0 in 69 to 79. The text must not be longer than the
    // field.
    Expected& Text(uint16_t offset, uint16_t size, const std::string& text) {
        Set(offset, static_cast<uint16_t>(offset + size - 1), 0);
        for (char c : text) m_bytes[offset++] = static_cast<uint8_t>(c);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// For groups that own no byte in a unit. The reset still answers true for them and writes nothing.
Expected Untouched() {
    return Expected();
}

// Common to the terminal unit and the network kinds. Byte 15 is left out on purpose of the list,
// because only EtherCAT resets it and adds it in its own row.
Expected TerminalBase() {
    return Expected()
        .Set(12, 13, 1)
        .Set(14, 14, 0)
        .Set(16, 16, 0)
        .Set(17, 17, 1)
        .Set(18, 18, 30)
        .Set(19, 26, 0);
}

// The image is passed by value, so these helpers can be stacked on one another without changing
// the caller's object. The two text fields adjoin, 64 to 79 and 80 to 95, and byte 96 follows
// them.
Expected WebLogin(Expected expected) {
    return expected.Text(64, 16, "admin").Text(80, 16, WebAccessSetting::FactoryPassword()).Set(96, 96, 2);
}

// Adds three fields of four bytes, 48 to 59, to the login fields. PROFINET uses WebLogin alone, so
// its bytes 48 to 59 must stay the user's.
Expected Network(Expected expected) {
    return WebLogin(expected)
        .Bytes(48, {192, 168, 1, 10})
        .Bytes(52, {255, 255, 255, 0})
        .Bytes(56, {192, 168, 1, 1});
}

Expected IolinkPorts() {
    Expected expected;
    for (uint16_t port = 0; port < 8; ++port) {
        // Eight blocks of 31 bytes from offset 6: port 0 has 6 to 36 and port 7 has 223 to 253.
        // Bytes 0 to 5 and 254 to 255 belong to no port and keep the user's value.
        const uint16_t block = static_cast<uint16_t>(6 + 31 * port);
        // The block is zeroed first and the defaults other than zero go on top, so the order can't
        // be turned round.
        expected.Set(block, static_cast<uint16_t>(block + 30), 0);
        expected.Bytes(static_cast<uint16_t>(block + 6), {0x00, 0x04, 0x00, 0x04});
        expected.Bytes(static_cast<uint16_t>(block + 26), {0x0E, 0x01});
    }
    return expected;
}

struct ResetCase {
    Kind kind;
    uint8_t group;
    Expected expected;
};

TEST(ResetGroupTest, EachResetGroupWritesExactlyItsDefaultsAndNothingElse) {
    // A group number means something only together with the kind. Group 0xFE writes the network
    // fields for EthernetIP but nothing for DigitalIN, and DigitalIO has byte 9 in group 1 and
    // byte 10 in group 0x0F.
    const ResetCase cases[] = {
        {Kind::DigitalIN, 0xFF, Expected().Set(16, 63, 0).Set(230, 235, 0).Set(244, 247, 0)},
        {Kind::DigitalIN, 1, Expected().Set(9, 9, 0xFF)},
        {Kind::DigitalIN, 0xFE, Untouched()},
        {Kind::DigitalIO, 0xFF,
         Expected().Set(11, 11, 0xFF).Set(16, 63, 0).Set(222, 223, 0xAA).Set(230, 232, 0).Set(244, 245, 0)},
        {Kind::DigitalIO, 1, Expected().Set(9, 9, 0xFF)},
        {Kind::DigitalIO, 0x0F, Expected().Set(10, 10, 0x0F)},
        {Kind::DigitalOUT, 0xFF,
         Expected().Set(9, 10, 0xFF).Set(11, 12, 0).Set(16, 63, 0).Set(220, 223, 0xAA)},
        {Kind::DigitalOUT, 1, Untouched()},
        {Kind::DigitalIN32, 0xFF,
         Expected().Set(16, 111, 0).Set(230, 241, 0).Set(244, 247, 0xAA).Set(248, 251, 0)},
        {Kind::DigitalIN32, 1, Expected().Set(9, 10, 0xAA)},
        {Kind::DigitalOUT32, 0xFF,
         Expected().Set(12, 15, 0xFF).Set(16, 111, 0).Set(212, 215, 0).Set(216, 223, 0xAA)},
        {Kind::ValveIF, 0xFF, Expected().Set(11, 111, 0).Set(212, 215, 0).Set(216, 223, 0xAA)},
        {Kind::ValveIF, 1, Untouched()},
        {Kind::AnalogIN, 0xFF,
         Expected()
             .Set(16, 16, 0x0F)
             .Set(24, 24, 0)
             .Set(26, 26, 0)
             .Set(27, 27, 1)
             .Set(32, 35, 1)
             .Set(40, 43, 0)
             .Set(64, 67, 1)
             .Set(72, 75, 1)
             .Set(112, 115, 0)
             .Set(120, 123, 0)
             .Set(128, 135, 0)
             .Set(144, 151, 0)
             .Set(160, 163, 1)
             .Set(168, 171, 0)
             .Set(176, 179, 1)},
        {Kind::AnalogIO, 0xFF,
         Expected()
             .Set(16, 16, 0x0F)
             .Set(17, 17, 0)
             .Set(24, 24, 0)
             .Set(26, 27, 0)
             .Set(32, 33, 1)
             .Set(34, 35, 0)
             .Set(40, 43, 0)
             .Set(64, 67, 1)
             .Set(72, 75, 1)
             .Set(112, 115, 0)
             .Set(120, 123, 0)
             .Set(128, 135, 0)
             .Set(144, 151, 0)
             .Set(160, 163, 1)
             .Set(168, 169, 0)
             .Set(176, 179, 0)
             .Set(212, 215, 0)
             .Set(226, 227, 2)},
        {Kind::AnalogOUT, 0xFF,
         Expected()
             .Set(16, 16, 0x0F)
             .Set(17, 17, 0)
             .Set(32, 35, 1)
             .Set(40, 43, 2)
             .Set(64, 67, 1)
             .Set(72, 75, 1)
             .Set(112, 115, 0)
             .Set(120, 123, 0)
             .Set(128, 135, 0)
             .Set(144, 151, 0)
             .Set(160, 163, 1)
             .Set(176, 179, 1)
             .Set(208, 215, 0)
             .Set(224, 227, 2)},
        {Kind::AnalogOUT, 1, Untouched()},
        {Kind::Terminal, 0xFF, TerminalBase()},
        {Kind::Terminal, 0xFE, Untouched()},
        {Kind::EtherCAT, 0xFF, TerminalBase().Set(15, 15, 1)},
        {Kind::EtherCAT, 0xFE, Untouched()},
        {Kind::EthernetIP, 0xFF, TerminalBase()},
        {Kind::EthernetIP, 0xFE, Network(Expected())},
        {Kind::WebAPI, 0xFF, TerminalBase()},
        {Kind::WebAPI, 0xFE, Network(Expected())},
        {Kind::OPCUA, 0xFF, TerminalBase()},
        {Kind::OPCUA, 0xFE, Network(Expected()).Bytes(108, {192, 168, 1, 100})},
        {Kind::PROFINET, 0xFF, TerminalBase()},
        {Kind::PROFINET, 0xFE, WebLogin(Expected())},
        {Kind::IOLinkMaster, 0xFF, IolinkPorts()},
        {Kind::IOLinkMaster, 0xFE, Untouched()},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " group " + std::to_string(c.group));
        auto unit = MakeKind(c.kind);
        ASSERT_TRUE(WriteEditSettings(*unit, 0, std::vector<uint8_t>(256, kUserValue)));
        // Taken after the fill and before the reset, so the comparison at the end sees the effect
        // of the reset alone.
        const std::vector<uint8_t> device = SettingsCopy(*unit, DataBlock::kSelectorDevice);
        EXPECT_TRUE(unit->ResetSettingsGroup(c.group));
        const std::vector<uint8_t> edit = SettingsCopy(*unit, DataBlock::kSelectorEdit);
        // Compared one byte at a time so that a failure names the offset.
        for (size_t i = 0; i < edit.size(); ++i) {
            EXPECT_EQ(edit[i], c.expected.Bytes()[i]) << "byte " << i;
        }
        EXPECT_EQ(SettingsCopy(*unit, DataBlock::kSelectorDevice), device) << "only the edit copy changes";
    }
}

TEST(ResetGroupTest, GroupZeroIsNeverReset) {
    // Bytes 220 and 221 of the input/output unit have a default but belong to no group.
    auto unit = MakeKind(Kind::DigitalIO);
    ASSERT_TRUE(WriteEditSettings(*unit, 0, std::vector<uint8_t>(256, kUserValue)));
    // Group 0 is refused with false, unlike a group without bytes in this unit, which answers
    // true.
    EXPECT_FALSE(unit->ResetSettingsGroup(0));
    EXPECT_EQ(SettingsCopy(*unit, DataBlock::kSelectorEdit), std::vector<uint8_t>(256, kUserValue));
}

// The length matters because the reset writes this text into a field of 16 bytes and fills up with
// zeros.
TEST(ResetGroupTest, FactoryPasswordIsFourLowerCaseLettersAndFitsItsField) {
    const std::string& password = WebAccessSetting::FactoryPassword();
    ASSERT_EQ(password.size(), 4u);
    // The cast is needed because islower is undefined for negative values, which a plain char can
    // hold.
    for (char c : password) EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)));
}

// A unit constructed directly has no settings memory to write to, so even group 0xFF, which works
// for a unit from MakeKind, answers false.
TEST(ResetGroupTest, ResetOfAPrototypeWithoutBuffersIsRefused) {
    TerminalUnit_OPCUA prototype;
    EXPECT_FALSE(prototype.ResetSettingsGroup(0xFF));
}

TEST(UnitSettingsMemoryTest, ResetGroupRefusesARangeBeyondTheMemory) {
    UnitSettingsMemory memory;
    memory.Allocate(16);
    // Both tables are far longer than the memory, so only its 16 bytes can limit the range.
    const std::vector<uint8_t> defaults(256, 1);
    const std::vector<uint8_t> groups(256, 0xFF);
    // Offset 8 and 9 bytes would end at 17, one past the memory. With 8 bytes the range ends
    // exactly at 16 and is accepted.
    EXPECT_FALSE(memory.ResetGroup(defaults.data(), 8, 9, groups.data(), 0xFF));
    EXPECT_TRUE(memory.ResetGroup(defaults.data(), 8, 8, groups.data(), 0xFF));
    uint8_t* edit = nullptr;
    uint16_t length = 0;
    memory.GetEditView(0, &edit, &length);
    // Byte 7 lies just before the range and still holds 0, while bytes 8 and 15, the first and
    // last of the range, have the default.
    EXPECT_EQ(edit[7], 0);
    EXPECT_EQ(edit[8], 1);
    EXPECT_EQ(edit[15], 1);
}

}  // namespace

/*
 * Checks where each kind of unit keeps its settings in its memory. A setting number and an element
 * number lead to an item with byte size, element width, byte offset and bit position. The first
 * test compares these items with a table, and the second writes raw bytes and reads them back
 * through the item, which proves that the numbers and the placement rule fit together. The rest
 * looks items up by id alone and checks the order in which changed items are listed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnitKinds.h"

namespace {

// Result and item are checked apart because true alone doesn't prove that an item was found.
// DigitalIN has no setting 5, yet it answers true and leaves the item alone, while AnalogIN
// answers false for its missing setting 12.
struct ElementCase {
    Kind kind;
    int32_t settingNo;
    uint8_t element;
    bool result;
    // The item answered: byte size, width, offset, bit position. A not-found item is what the
    // caller put there and left untouched.
    MemMapItem item;
};

// Equal to the fresh item the test passes in, so a match means that nothing was written to it.
const MemMapItem kUntouched;

// An offset counts bytes from the start of the settings, and a bit position counts from the lowest
// bit of the item's last byte. An element number past the end, such as 16 of 16, is refused, and
// the item stays untouched.
TEST(MemMapTest, ElementOffsetBitPositionAndWidthOfEveryUnitKind) {
    // Setting 3 of DigitalIN has 16 elements of 24 bits in 48 bytes. Element 0 comes first in
    // memory and so has the highest position, 15 * 24 = 360, and element 15 has 0. Setting 10 runs
    // the other way with 3 bits each: element 0 at 0 and element 15 at 15 * 3 = 45. For the
    // IO-Link master the offset moves instead: setting 57 starts at 12, so port 2 is at 12 + 2 *
    // 31 = 74.
    const ElementCase cases[] = {
        // Off_On cycle items count from the first byte; the others from the last byte's low bit.
        {Kind::DigitalIN, 3, 0, true, MemMapItem(3, 48, 24, 16, 360)},
        {Kind::DigitalIN, 3, 15, true, MemMapItem(3, 48, 24, 16, 0)},
        {Kind::DigitalIN, 3, 16, false, kUntouched},
        {Kind::DigitalIN, 4, 1, true, MemMapItem(4, 48, 24, 112, 336)},
        {Kind::DigitalIN, 10, 0, true, MemMapItem(10, 6, 3, 230, 0)},
        {Kind::DigitalIN, 10, 15, true, MemMapItem(10, 6, 3, 230, 45)},
        {Kind::DigitalIN, 11, 3, true, MemMapItem(11, 4, 2, 244, 6)},
        {Kind::DigitalIN, 7, 0, true, MemMapItem(7, 1, 1, 9, 0)},
        {Kind::DigitalIN, 5, 0, true, kUntouched},
        {Kind::DigitalIO, 3, 2, true, MemMapItem(3, 48, 24, 16, 312)},
        {Kind::DigitalIO, 5, 2, true, MemMapItem(5, 48, 24, 16, 312)},
        {Kind::DigitalIO, 4, 0, true, MemMapItem(4, 24, 24, 112, 168)},
        {Kind::DigitalIO, 6, 7, true, MemMapItem(6, 24, 24, 136, 0)},
        {Kind::DigitalIO, 6, 8, false, kUntouched},
        {Kind::DigitalIO, 12, 3, true, MemMapItem(12, 4, 2, 220, 6)},
        {Kind::DigitalIO, 9, 0, true, MemMapItem(9, 1, 1, 11, 0)},
        {Kind::DigitalOUT, 8, 9, true, MemMapItem(8, 2, 1, 9, 9)},
        {Kind::DigitalOUT, 6, 1, true, MemMapItem(6, 48, 24, 112, 336)},
        {Kind::DigitalOUT, 3, 0, true, kUntouched},
        {Kind::DigitalIN32, 77, 1, true, MemMapItem(77, 2, 2, 9, 2)},
        {Kind::DigitalIN32, 3, 31, true, MemMapItem(3, 96, 24, 16, 0)},
        {Kind::DigitalIN32, 3, 32, false, kUntouched},
        {Kind::DigitalIN32, 10, 31, true, MemMapItem(10, 12, 3, 230, 93)},
        {Kind::DigitalOUT32, 12, 31, true, MemMapItem(12, 8, 2, 216, 62)},
        {Kind::DigitalOUT32, 5, 0, true, MemMapItem(5, 96, 24, 16, 744)},
        {Kind::DigitalOUT32, 9, 31, true, MemMapItem(9, 4, 1, 212, 31)},
        {Kind::ValveIF, 8, 31, true, MemMapItem(8, 4, 1, 12, 31)},
        {Kind::ValveIF, 6, 0, true, MemMapItem(6, 96, 24, 112, 744)},
        {Kind::ValveIF, 7, 0, true, kUntouched},
        // Analog units: element n is the n-th field from the least significant end.
        {Kind::AnalogIN, 17, 0, true, MemMapItem(17, 4, 8, 32, 0)},
        {Kind::AnalogIN, 17, 3, true, MemMapItem(17, 4, 8, 32, 24)},
        {Kind::AnalogIN, 17, 4, false, kUntouched},
        {Kind::AnalogIN, 16, 3, true, MemMapItem(16, 2, 16, 26, 0)},
        {Kind::AnalogIN, 14, 2, true, MemMapItem(14, 1, 8, 24, 0)},
        {Kind::AnalogIN, 15, 1, true, MemMapItem(15, 1, 8, 25, 0)},
        {Kind::AnalogIN, 7, 3, true, MemMapItem(7, 1, 1, 16, 3)},
        {Kind::AnalogIN, 21, 3, true, MemMapItem(21, 8, 16, 80, 48)},
        {Kind::AnalogIN, 69, 1, true, MemMapItem(69, 4, 8, 176, 8)},
        {Kind::AnalogIN, 12, 0, false, kUntouched},
        {Kind::AnalogOUT, 18, 0, true, MemMapItem(18, 4, 8, 40, 0)},
        {Kind::AnalogOUT, 29, 3, true, MemMapItem(29, 8, 16, 208, 48)},
        {Kind::AnalogOUT, 12, 2, true, MemMapItem(12, 4, 8, 224, 16)},
        {Kind::AnalogOUT, 27, 0, false, kUntouched},
        {Kind::AnalogIO, 21, 1, true, MemMapItem(21, 8, 16, 80, 16)},
        {Kind::AnalogIO, 17, 0, true, MemMapItem(17, 2, 16, 32, 0)},
        // Data format and averaging count: one field for the unit, the same for every channel.
        {Kind::AnalogIO, 17, 1, true, MemMapItem(17, 2, 16, 32, 0)},
        {Kind::AnalogIO, 14, 1, true, MemMapItem(14, 2, 16, 48, 0)},
        {Kind::AnalogIO, 30, 1, true, MemMapItem(30, 2, 8, 162, 8)},
        {Kind::AnalogIO, 12, 1, true, MemMapItem(12, 2, 8, 226, 8)},
        {Kind::AnalogIO, 15, 0, false, kUntouched},
        // Terminal units use the base rule; the filter bits keep their own position only by id.
        {Kind::Terminal, 46, 0, true, MemMapItem(46, 4, 32, 21, 0)},
        {Kind::Terminal, 41, 0, true, MemMapItem(41, 1, 1, 19, 0)},
        {Kind::Terminal, 49, 0, true, MemMapItem(49, 4, 32, 32, 0)},
        {Kind::Terminal, 70, 0, false, kUntouched},
        {Kind::EtherCAT, 70, 0, true, MemMapItem(70, 1, 8, 15, 0)},
        {Kind::EtherCAT, 71, 0, false, kUntouched},
        {Kind::EthernetIP, 71, 0, true, MemMapItem(71, 4, 32, 48, 0)},
        {Kind::EthernetIP, 76, 0, true, MemMapItem(76, 1, 8, 96, 0)},
        {Kind::EthernetIP, 78, 0, false, kUntouched},
        {Kind::WebAPI, 75, 0, true, MemMapItem(75, 16, 128, 80, 0)},
        {Kind::OPCUA, 78, 0, true, MemMapItem(78, 4, 32, 108, 0)},
        {Kind::OPCUA, 84, 0, true, MemMapItem(84, 16, 128, 192, 0)},
        {Kind::PROFINET, 74, 0, true, MemMapItem(74, 16, 128, 64, 0)},
        {Kind::PROFINET, 71, 0, false, kUntouched},
        // IO-Link master: the element is the port; each port block lies 31 bytes further.
        {Kind::IOLinkMaster, 57, 2, true, MemMapItem(57, 2, 16, 74, 0)},
        {Kind::IOLinkMaster, 58, 3, true, MemMapItem(58, 2, 16, 107, 0)},
        {Kind::IOLinkMaster, 59, 0, true, MemMapItem(59, 2, 3, 32, 0)},
        {Kind::IOLinkMaster, 12, 7, true, MemMapItem(12, 2, 2, 249, 8)},
        {Kind::IOLinkMaster, 66, 1, true, MemMapItem(66, 2, 1, 63, 12)},
        {Kind::IOLinkMaster, 11, 7, true, MemMapItem(11, 1, 8, 253, 0)},
        {Kind::IOLinkMaster, 57, 8, false, kUntouched},
        {Kind::IOLinkMaster, 99, 0, false, kUntouched},
    };
    for (const ElementCase& c : cases) {
        // Names the row in a failure message, since all rows share the same two checks.
        SCOPED_TRACE(std::string(KindName(c.kind)) + " setting " + std::to_string(c.settingNo) + " element " +
                     std::to_string(c.element));
        auto unit = MakeKind(c.kind);
        // Made anew for each row, so an item left by the row before can't pass for an answer.
        MemMapItem out;
        EXPECT_EQ(unit->GetMemMapElement(c.settingNo, c.element, &out), c.result);
        EXPECT_EQ(out, c.item);
    }
}

// Reads element n of an item from a settings copy with the placement rule: the item's bytes form
// one big-endian integer and the element starts nBitPos bits above its least significant bit.
uint32_t ReadElement(const std::vector<uint8_t>& settings, const MemMapItem& item) {
    // The result has 32 bits, so the element may be 32 bits wide at most. The text items of 128
    // bits can't be read this way.
    uint32_t value = 0;
    for (int32_t bit = 0; bit < item.wElemWidth; ++bit) {
        // Turns a position counted from the lowest bit into one counted from the top bit of the
        // first byte. For 6 bytes and position 45, bit 0 gives 48 - 1 - 45 = 2, which is the third
        // bit from the top in the first byte.
        const int32_t fromTop = item.wByteSize * 8 - 1 - (item.nBitPos + bit);
        const uint8_t byte = settings[item.wByteOffset + static_cast<size_t>(fromTop / 8)];
        // With 0xA0 in that first byte, bits 0 and 2 of the element are set and bit 1 is not, so
        // the value is 5.
        if (byte & (0x80u >> (fromTop % 8))) value |= 1u << bit;
    }
    return value;
}

// The bytes are written at a plain offset, without help from the map, and then read through the
// item the map answers. A wrong offset, width or bit position therefore shows up as a wrong value.
TEST(MemMapTest, ElementsLieInTheBytesThePagesExpect) {
    // The bytes cover the whole element that is read, so the value doesn't depend on what the rest
    // of the memory holds.
    struct Case {
        Kind kind;
        int32_t settingNo;
        uint8_t element;
        uint16_t offset;
        std::vector<uint8_t> bytes;
        uint32_t value;
    };
    // The last two rows write the same bytes, 0E 01, and read different fields. Setting 59 takes
    // the low 3 bits of the second byte and gets 1. Setting 12 starts at bit 8, takes the low 2
    // bits of 0x0E and gets 2.
    const Case cases[] = {
        {Kind::AnalogIN, 17, 0, 35, {0x07}, 0x07},
        {Kind::AnalogIN, 17, 3, 32, {0x09}, 0x09},
        {Kind::DigitalIN, 3, 0, 16, {0x01, 0x02, 0x03}, 0x010203},
        {Kind::DigitalIN, 10, 0, 235, {0x05}, 5},
        {Kind::DigitalIN, 10, 15, 230, {0xA0}, 5},
        {Kind::DigitalOUT32, 12, 31, 216, {0xC0}, 3},
        {Kind::AnalogIO, 21, 1, 84, {0x12, 0x34}, 0x1234},
        {Kind::Terminal, 46, 0, 21, {0x2B, 0x08, 0x00, 0x00}, 0x2B080000},
        {Kind::IOLinkMaster, 59, 2, 94, {0x0E, 0x01}, 1},
        {Kind::IOLinkMaster, 12, 2, 94, {0x0E, 0x01}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " setting " + std::to_string(c.settingNo));
        auto unit = MakeKind(c.kind);
        // Fatal, because without the written bytes the value read below would mean nothing.
        ASSERT_TRUE(WriteEditSettings(*unit, c.offset, c.bytes));
        MemMapItem item;
        ASSERT_TRUE(unit->GetMemMapElement(c.settingNo, c.element, &item));
        // The write went to the edit copy, so the value has to be read from there.
        EXPECT_EQ(ReadElement(SettingsCopy(*unit, DataBlock::kSelectorEdit), item), c.value);
    }
}

// A lookup by id gives the item as the table holds it, with no element worked out.
TEST(MemMapTest, FindByIdAnswersTheFirstItemWithThatIdBitPositionIncluded) {
    auto terminal = MakeKind(Kind::Terminal);
    MemMapItem item;
    ASSERT_TRUE(terminal->FindMemMapItem(35, &item));
    EXPECT_EQ(item, MemMapItem(35, 1, 8, 16));
    // Ids 35 and 36 lie in the same byte, 16, so an offset doesn't identify a setting.
    ASSERT_TRUE(terminal->FindMemMapItem(36, &item));
    EXPECT_EQ(item, MemMapItem(36, 1, 8, 16));
    // By id the bit position of setting 41 is 7. GetMemMapElement answers 0 for the same setting,
    // so the two calls can't replace each other.
    ASSERT_TRUE(terminal->FindMemMapItem(41, &item));
    EXPECT_EQ(item.nBitPos, 7);
    ASSERT_TRUE(terminal->FindMemMapItem(44, &item));
    EXPECT_EQ(item.nBitPos, 4);

    MemMapItem untouched;
    // Id 70 exists for EtherCAT and other network kinds but not for the plain terminal unit. The
    // caller's item stays as it was.
    EXPECT_FALSE(terminal->FindMemMapItem(70, &untouched));
    EXPECT_EQ(untouched, MemMapItem());

    // Constructed directly and not through MakeKind, this unit finds nothing, not even id 3, which
    // a DigitalIN unit from MakeKind has.
    DigitalINUnit prototype;
    EXPECT_FALSE(prototype.FindMemMapItem(3, &untouched));
}

// The order counts as well as the set of ids, because the lists are compared as vectors. An item
// moved, added or dropped in a map has to be changed here too.
TEST(MemMapTest, EveryKindListsItsItemsInTableOrder) {
    struct Case {
        Kind kind;
        std::vector<int32_t> ids;
    };
    // The network lists grow from this one, each as a copy, so the order of these steps matters:
    // network must have its own ids before opcUa copies it.
    const std::vector<int32_t> etherCat = {31, 32, 33, 70, 35, 36, 37, 38, 39, 40,
                                           41, 42, 43, 44, 45, 46, 47, 48, 49};
    std::vector<int32_t> network = etherCat;
    network.insert(network.end(), {71, 72, 73, 74, 75, 76});
    std::vector<int32_t> opcUa = network;
    opcUa.insert(opcUa.end(), {78, 79, 80, 81, 82, 83, 84});
    // Starts again from the EtherCAT list and not from network, because this kind has 74 to 76 but
    // not 71 to 73.
    std::vector<int32_t> profinet = etherCat;
    profinet.insert(profinet.end(), {74, 75, 76});
    std::vector<int32_t> base = etherCat;
    // Removes the fourth entry, id 70, which the plain terminal unit lacks. The position is fixed,
    // so an id inserted before it in etherCat would make this remove the wrong one.
    base.erase(base.begin() + 3);
    const Case cases[] = {
        {Kind::DigitalIN, {7, 3, 4, 10, 11}},
        {Kind::DigitalIO, {7, 8, 9, 3, 5, 4, 6, 12, 10, 11}},
        {Kind::DigitalOUT, {8, 9, 5, 6, 12}},
        {Kind::DigitalIN32, {77, 3, 4, 10, 11}},
        {Kind::DigitalOUT32, {8, 5, 6, 9, 12}},
        {Kind::ValveIF, {8, 5, 6, 9, 12}},
        {Kind::AnalogIN, {7, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 69}},
        {Kind::AnalogIO, {7, 13, 17, 18, 14, 19, 20, 21, 22, 23, 24, 25, 26, 27, 30, 28, 69, 29, 12}},
        {Kind::AnalogOUT, {7, 13, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 30, 69, 29, 12}},
        {Kind::Terminal, base},
        {Kind::EtherCAT, etherCat},
        {Kind::EthernetIP, network},
        {Kind::WebAPI, network},
        {Kind::OPCUA, opcUa},
        {Kind::PROFINET, profinet},
        {Kind::IOLinkMaster, {54, 55, 56, 57, 58, 50, 59, 60, 62, 61, 63, 12, 64, 65, 66, 67, 68, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KindName(c.kind));
        auto unit = MakeKind(c.kind);
        // Changing every settings byte makes every item a changed item, in map order.
        ASSERT_TRUE(WriteEditSettings(*unit, 0, std::vector<uint8_t>(256, 0x5A)));
        std::vector<MemMapItem> items;
        unit->GetChangedItems(items);
        std::vector<int32_t> ids;
        // Only the ids are kept, since places and widths are checked by the tests above.
        for (const MemMapItem& item : items) ids.push_back(item.nId);
        EXPECT_EQ(ids, c.ids);
    }
}

}  // namespace

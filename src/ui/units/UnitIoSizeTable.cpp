/*
 * Maps a unit code to the point counts of its type by a linear search through a constant table.
 * The low 16 bits of the code are dropped before comparing, and a type that is not found gets the
 * all-zero entry at the end of the table. The result is a copy, so callers cannot alter the table.
 */
#include "ui/units/UnitIoSizeTable.h"

#include <iterator>

namespace {

// Columns are type code, total, inputs and outputs; pad keeps its default 0. The total need not be
// the sum of the other two: 0x2B180000 has 8 = 4 + 4, but the IO-Link master has 8 with no inputs
// or outputs counted.
constexpr UnitIoSizeEntry kEntries[] = {
    // terminal units
    {0x07000000, 0, 0, 0},
    {0x07010000, 0, 0, 0},
    {0x07020000, 0, 0, 0},
    {0x07030000, 0, 0, 0},
    {0x07040000, 0, 0, 0},
    {0x07050000, 0, 0, 0},
    {0x07060000, 0, 0, 0},
    {0x07070000, 0, 0, 0},
    {0x07080000, 0, 0, 0},
    // valve-interface units
    {0x6C000000, 16, 0, 16},
    {0x6C800000, 16, 0, 16},
    {0x6D000000, 32, 0, 32},
    {0x6D800000, 32, 0, 32},
    {0x6C010000, 16, 0, 16},
    {0x6C810000, 16, 0, 16},
    {0x6D010000, 32, 0, 32},
    {0x6D810000, 32, 0, 32},
    {0x6C020000, 16, 0, 16},
    {0x6C820000, 16, 0, 16},
    {0x6D020000, 32, 0, 32},
    {0x6D820000, 32, 0, 32},
    {0x6C030000, 16, 0, 16},
    {0x6C830000, 16, 0, 16},
    {0x6D030000, 32, 0, 32},
    {0x6D830000, 32, 0, 32},
    // analog input, analog input/output
    {0x51080000, 2, 2, 0},
    {0x52080000, 4, 4, 0},
    {0x51180000, 2, 1, 1},
    // digital input
    {0x2B080000, 8, 8, 0},
    {0x2B0C0000, 8, 8, 0},
    {0x2C080000, 16, 16, 0},
    {0x2C0C0000, 16, 16, 0},
    {0x2B280000, 8, 8, 0},
    {0x2B2C0000, 8, 8, 0},
    {0x2C680000, 16, 16, 0},
    {0x2C6C0000, 16, 16, 0},
    {0x2D680000, 32, 32, 0},
    {0x2D6C0000, 32, 32, 0},
    // analog output
    {0x51100000, 2, 0, 2},
    {0x52100000, 4, 0, 4},
    // digital output
    {0x2B100000, 8, 0, 8},
    {0x2B140000, 8, 0, 8},
    {0x2C100000, 16, 0, 16},
    {0x2C140000, 16, 0, 16},
    // digital input/output
    {0x2B180000, 8, 4, 4},
    {0x2B1C0000, 8, 4, 4},
    // digital output, terminal block
    {0x2C700000, 16, 0, 16},
    {0x2C740000, 16, 0, 16},
    {0x2D700000, 32, 0, 32},
    {0x2D740000, 32, 0, 32},
    // power and end units
    {0xE0000000, 0, 0, 0},
    {0xE7000000, 0, 0, 0},
    {0xE7010000, 0, 0, 0},
    // IO-Link master
    {0xD3000000, 8, 0, 0},
    // the entry of every type not listed
    {0, 0, 0, 0},
};

// Counts the closing zero entry too, so adding a type means raising this number.
static_assert(std::size(kEntries) == 55);

}  // namespace

UnitIoSizeEntry UnitIoSizeTable(uint32_t code) {
    const uint32_t typeCode = code & 0xFFFF0000u;
    for (const UnitIoSizeEntry& entry : kEntries) {
        if (entry.typeCode == typeCode) return entry;
    }
    // The fallback is taken by position, so the zero entry must stay last.
    return kEntries[std::size(kEntries) - 1];
}

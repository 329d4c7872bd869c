/*
 * Supplies the fixed table of unit pictures that the painter draws and the registration walks.
 * Four small builders each fill in the designs of one family, so a table row names only what
 * differs within it; the IO-Link master is written out in the table itself. The table is built on
 * the first call of UnitPictureDesigns and shared by reference from then on.
 */
#include "ui/units/widgets/UnitPictureDesign.h"

namespace {

using Role = UnitPictureDesign::Role;

// Unit pictures at the pages' aspect 0.46; the valve-interface pictures of series 1 and 3 at the
// ratios the unit configuration page keeps for them.
const QSize kUnitSize(98, 212);
// 100 / 253 is about 0.40 and 193 / 639 about 0.30, so both are narrower for their height than the
// other units.
const QSize kValveSeries1Size(100, 253);
const QSize kValveSeries3Size(193, 639);

UnitPictureDesign Terminal(int id, const char* title, int ports, std::vector<uint32_t> codes) {
    // The members are filled by position, so this order must follow the struct: ports, then 0
    // valve stations, then the codes. The channel count keeps its default of 0.
    return {id, Role::Terminal, kUnitSize, QString::fromUtf8(title), QString(), ports, 0, std::move(codes)};
}

UnitPictureDesign Digital(int id, Role role, const char* variant, std::vector<uint32_t> codes) {
    return {id, role, kUnitSize,       QStringLiteral("DIGITAL"), QString::fromUtf8(variant),
            0,  0,    std::move(codes)};
}

UnitPictureDesign Analog(int id, int channels, const char* direction, std::vector<uint32_t> codes) {
    // The channel count comes last because analogChannels is declared after the codes; the two
    // zeros before them are the ports and the valve stations.
    return {id, Role::Analog,     kUnitSize, QStringLiteral("ANALOG"), QString::fromUtf8(direction), 0,
            0,  std::move(codes), channels};
}

UnitPictureDesign Valve(int id, QSize size, const char* series, const char* polarity, int stations,
                        std::vector<uint32_t> codes) {
    return {id,       Role::ValveInterface, size, QString::fromUtf8(series), QString::fromUtf8(polarity), 0,
            stations, std::move(codes)};
}

// Each id appears once, as it is the key its picture is registered under. A design with several
// codes gets the LED windows of all of them on the one picture, four layouts for 186.
std::vector<UnitPictureDesign> MakeDesigns() {
    return {
        Terminal(189, "KS-VM", 2, {0x07000000, 0x07020000, 0x00000000, 0xE0000000}),
        Terminal(207, "EtherNet/IP", 2, {0x07010000}),
        Terminal(215, "PROFINET", 2, {0x07060000}),
        Terminal(230, "Web API", 1, {0x07070000}),
        Terminal(235, "OPC UA", 2, {0x07080000}),
        // The M8 output pictures carry the layout of the M8 input units, the same 8 points.
        Digital(158, Role::DigitalM8, "IN  S", {0x2B2C0000}),
        Digital(159, Role::DigitalM8, "IN  K", {0x2B280000}),
        Digital(165, Role::DigitalM8, "OUT  S", {0x2B2C0000}),
        Digital(166, Role::DigitalM8, "OUT  K", {0x2B280000}),
        Digital(160, Role::DigitalM12, "IN  S", {0x2B0C0000}),
        Digital(161, Role::DigitalM12, "IN  K", {0x2B080000}),
        Digital(164, Role::DigitalM12, "OUT", {0x2B100000, 0x2B140000}),
        Digital(162, Role::DigitalM12Sixteen, "IN  S", {0x2C0C0000}),
        Digital(163, Role::DigitalM12Sixteen, "IN  K", {0x2C080000}),
        Digital(168, Role::DigitalM12Sixteen, "OUT  S", {0x2C140000}),
        Digital(169, Role::DigitalM12Sixteen, "OUT  K", {0x2C100000}),
        Digital(209, Role::DigitalTerminalBlock, "IN  S", {0x2D6C0000}),
        Digital(210, Role::DigitalTerminalBlock, "IN  K", {0x2D680000}),
        Digital(211, Role::DigitalTerminalBlock, "OUT  S", {0x2D740000}),
        Digital(212, Role::DigitalTerminalBlock, "OUT  K", {0x2D700000}),
        Digital(197, Role::DigitalInOut, "IN/OUT", {0x2B180000, 0x2B1C0000}),
        Analog(190, 2, "IN", {0x51080000}),
        Analog(191, 2, "OUT", {0x51100000}),
        Analog(192, 4, "IN", {0x52080000}),
        Analog(193, 4, "OUT", {0x52100000}),
        Analog(194, 2, "IN/OUT", {0x51180000}),
        {170, Role::IolinkMaster, kUnitSize, QStringLiteral("IO-Link"), QString(), 0, 0, {0xD3000000}},
        Valve(185, kUnitSize, "5JT4", "S", 6, {0x6C800000, 0x6D800000}),
        Valve(187, kUnitSize, "5JT4", "K", 6, {0x6C000000, 0x6D000000}),
        Valve(201, kUnitSize, "QZR", "S", 6, {0x6C820000, 0x6D820000}),
        Valve(202, kUnitSize, "QZR", "K", 6, {0x6C020000, 0x6D020000}),
        Valve(186, kValveSeries1Size, "Y5K6", "", 6, {0x6C010000, 0x6C810000, 0x6D010000, 0x6D810000}),
        Valve(203, kValveSeries3Size, "QZR", "S", 8, {0x6C830000, 0x6D830000}),
        Valve(204, kValveSeries3Size, "QZR", "K", 8, {0x6C030000, 0x6D030000}),
    };
}

}  // namespace

const std::vector<UnitPictureDesign>& UnitPictureDesigns() {
    // Callers may keep references to the elements: the vector is const and lives until the program
    // ends, so it never reallocates.
    static const std::vector<UnitPictureDesign> designs = MakeDesigns();
    return designs;
}

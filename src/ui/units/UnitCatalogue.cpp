/*
 * Finds the descriptive texts of a unit from its code and builds the window title from them. A
 * code is masked down to its type code and searched for in a constant table, whose last row stands
 * for no match. The row found is turned into an entry by loading its texts, and the title is
 * composed from that entry. Nothing is cached, so each call follows the current language.
 */
#include "ui/units/UnitCatalogue.h"

#include <iterator>

#include "ui/units/UnitTextRef.h"

namespace {

// Rows are filled by position, so the field order must agree with the helpers and the hand-written
// rows below. A UnitTextRef field accepts a string-table id or a literal through its implicit
// constructors; the const char* fields take fixed text only.
struct CatalogueRow {
    uint32_t id;
    const char* model;
    UnitTextRef name;
    UnitTextRef category;
    UnitTextRef connector;
    // An empty count also selects the other title form in MakeUnitTitle().
    const char* count;
    UnitTextRef countUnitText;
    const char* countUnit;
    const char* polarity;
    const char* kind;
};

constexpr unsigned kDeviceUnit = 215;
constexpr unsigned kInput = 216;
constexpr unsigned kOutput = 217;
constexpr unsigned kValveIf = 218;
constexpr unsigned kAnalog = 219;
constexpr unsigned kDigital = 220;
constexpr unsigned kInputOutput = 221;
constexpr unsigned kPoints = 386;
constexpr unsigned kTerminalBlock = 505;

// The fieldbus goes into the category and the count stays empty, so the title reads name first,
// then fieldbus.
constexpr CatalogueRow Terminal(uint32_t id, const char* model, const char* fieldbus) {
    return {id, model, kDeviceUnit, fieldbus, "", "", "", "", "", ""};
}

// The series takes the category field, which puts it at the front of the title.
constexpr CatalogueRow Valve(uint32_t id, const char* model, const char* series, const char* count,
                             const char* polarity) {
    return {id, model, kValveIf, series, "", count, kPoints, "Points", polarity, "VIF"};
}

// The connector is a UnitTextRef because it may be the literal "M12" or the string-table id
// kTerminalBlock.
constexpr CatalogueRow Digital(uint32_t id, const char* model, unsigned name, UnitTextRef connector,
                               const char* count, const char* polarity, const char* kind) {
    return {id, model, name, kDigital, connector, count, kPoints, "Points", polarity, kind};
}

constexpr CatalogueRow Analog(uint32_t id, const char* model, unsigned name, const char* count,
                              const char* polarity, const char* kind) {
    return {id, model, name, kAnalog, "M12", count, "CH", "CH", polarity, kind};
}

// The search takes the first match, so type codes must be unique and have their low 16 bits clear;
// otherwise a row could not be reached. Single-digit counts in the helper-built rows carry a
// leading blank to line up with two-digit ones.
constexpr CatalogueRow kRows[] = {
    Terminal(0x07000000, "KS-VMRHP00P", "EtherCAT"),
    Terminal(0x07010000, "KS-VMRPP00P", "EtherNet/IP"),
    Terminal(0x07020000, "KS-VMRSP00P", "CC-Link IE Field Basic"),
    Terminal(0x07030000, "KS-VMRWP00P", "CC-Link IE Field"),
    Terminal(0x07040000, "KS-VMGPP00P", "DeviceNet"),
    Terminal(0x07050000, "KS-VMHYP00P", "CC-Link"),
    Terminal(0x07060000, "KS-VMRFP00P", "PROFINET"),
    Terminal(0x07070000, "KS-VMRKP00P", "WebAPI"),
    Terminal(0x07080000, "KS-VMRJP00P", "OPC UA"),
    Valve(0x6C000000, "KS-VLLKP16K", "5JT4", "16", "PNP"),
    Valve(0x6C800000, "KS-VLLKP16S", "5JT4", "16", "NPN"),
    Valve(0x6D000000, "KS-VLLKP32K", "5JT4", "32", "PNP"),
    Valve(0x6D800000, "KS-VLLKP32S", "5JT4", "32", "NPN"),
    Valve(0x6C010000, "KS-VLLSP16K", "Y5K6", "16", "PNP"),
    Valve(0x6C810000, "KS-VLLSP16S", "Y5K6", "16", "NPN"),
    Valve(0x6D010000, "KS-VLLSP32K", "Y5K6", "32", "PNP"),
    Valve(0x6D810000, "KS-VLLSP32S", "Y5K6", "32", "NPN"),
    Valve(0x6C020000, "KS-VLLHP16K", "QZR", "16", "PNP"),
    Valve(0x6C820000, "KS-VLLHP16S", "QZR", "16", "NPN"),
    Valve(0x6D020000, "KS-VLLHP32K", "QZR", "32", "PNP"),
    Valve(0x6D820000, "KS-VLLHP32S", "QZR", "32", "NPN"),
    Valve(0x6C030000, "KS-VLLGP16K", "QZR", "16", "PNP"),
    Valve(0x6C830000, "KS-VLLGP16S", "QZR", "16", "NPN"),
    Valve(0x6D030000, "KS-VLLGP32K", "QZR", "32", "PNP"),
    Valve(0x6D830000, "KS-VLLGP32S", "QZR", "32", "NPN"),
    Analog(0x51080000, "KS-VKKZK02P", kInput, " 2", "", "AI"),
    Analog(0x52080000, "KS-VKKZK04P", kInput, " 4", "", "AI"),
    Digital(0x2B080000, "KS-VKGZK08K", kInput, "M12", " 8", "PNP", "DI"),
    Digital(0x2B0C0000, "KS-VKGZK08S", kInput, "M12", " 8", "NPN", "DI"),
    Digital(0x2C080000, "KS-VKGZK16K", kInput, "M12", "16", "PNP", "DI"),
    Digital(0x2C0C0000, "KS-VKGZK16S", kInput, "M12", "16", "NPN", "DI"),
    Digital(0x2B280000, "KS-VKGZS08K", kInput, "M8", " 8", "PNP", "DI"),
    Digital(0x2B2C0000, "KS-VKGZS08S", kInput, "M8", " 8", "NPN", "DI"),
    Digital(0x2C680000, "KS-VKGZH16K", kInput, kTerminalBlock, "16", "PNP", "DI"),
    Digital(0x2C6C0000, "KS-VKGZH16S", kInput, kTerminalBlock, "16", "NPN", "DI"),
    Digital(0x2D680000, "KS-VKGZH32K", kInput, kTerminalBlock, "32", "PNP", "DI"),
    Digital(0x2D6C0000, "KS-VKGZH32S", kInput, kTerminalBlock, "32", "NPN", "DI"),
    Analog(0x51100000, "KS-VSKZK02P", kOutput, " 2", "", "AO"),
    Analog(0x52100000, "KS-VSKZK04P", kOutput, " 4", "", "AO"),
    Digital(0x2B100000, "KS-VSGZK08K", kOutput, "M12", " 8", "PNP", "DO"),
    Digital(0x2B140000, "KS-VSGZK08S", kOutput, "M12", " 8", "NPN", "DO"),
    Digital(0x2C100000, "KS-VSGZK16K", kOutput, "M12", "16", "PNP", "DO"),
    Digital(0x2C140000, "KS-VSGZK16S", kOutput, "M12", "16", "NPN", "DO"),
    Digital(0x2C700000, "KS-VSGZH16K", kOutput, kTerminalBlock, "16", "PNP", "DO"),
    Digital(0x2C740000, "KS-VSGZH16S", kOutput, kTerminalBlock, "16", "NPN", "DO"),
    Digital(0x2D700000, "KS-VSGZH32K", kOutput, kTerminalBlock, "32", "PNP", "DO"),
    Digital(0x2D740000, "KS-VSGZH32S", kOutput, kTerminalBlock, "32", "NPN", "DO"),
    Analog(0x51180000, "KS-VHKZK02P", kInputOutput, " 2", "-", "AIO"),
    Digital(0x2B180000, "KS-VHGZK08K", kInputOutput, "M12", " 8", "PNP", "DIO"),
    Digital(0x2B1C0000, "KS-VHGZK08S", kInputOutput, "M12", " 8", "NPN", "DIO"),
    {0xE0000000, "KS-VF24K01P", 222u, 224u, "M12", " 1", "CH", "CH", "-", ""},
    {0xE7000000, "KS-VRRYP00P", 223u, 225u, "", "", "", "", "", ""},
    {0xE7010000, "KS-VRRQP00P", 223u, 226u, "", "", "", "", "", ""},
    {0xD3000000, "KS-VYOXK08P", "IO-Link", 227u, "M12", "8", "Port", "Ports", "", "IO-Link"},
    // the no-match row, which also ends the walk
    {0, "", "", "", "", "", "", "", "", ""},
};

// 54 unit types plus the no-match row. The table in UnitIoSizeTable.cpp lists the same types and
// checks the same total, so a new unit needs a row in both and both numbers raised.
static_assert(std::size(kRows) == 55);

// The value of the top three bits of a code: 0xD3000000 >> 29 is 6.
constexpr uint32_t kIolinkMasterFamily = 6;

// IO-Link master codes are matched without their extension bit 16.
uint32_t TypeCodeMask(uint32_t code) { return (code >> 29) == kIolinkMasterFamily ? 0xFFFE0000u : 0xFFFF0000u; }

// For example, 0xD3010000 is masked to 0xD3000000 and finds the IO-Link row, while 0xD3020000
// keeps bit 17 and ends at the no-match row. The loop has no bounds check and relies on id 0 to
// stop; rows placed after that one would never be reached. The reference stays valid because the
// table is static.
const CatalogueRow& FindRow(uint32_t code) {
    const uint32_t typeCode = code & TypeCodeMask(code);
    const CatalogueRow* row = kRows;
    while (row->id != 0 && row->id != typeCode) ++row;
    return *row;
}

}  // namespace

UnitCatalogueEntry GetUnitCatalogueEntry(uint32_t code) {
    const CatalogueRow& row = FindRow(code);
    // The id returned is that of the row, not the code passed in: 0x2B0C1234 gives 0x2B0C0000, and
    // an unknown code gives 0.
    return UnitCatalogueEntry(row.id, row.model, row.name.Load(), row.category.Load(), row.connector.Load(),
                              row.count, row.countUnitText.Load(), row.countUnit, row.polarity, row.kind);
}

QString MakeUnitTitle(uint32_t code) {
    const UnitCatalogueEntry entry = GetUnitCatalogueEntry(code);
    const QString count = QString::fromUtf8(entry.count);
    // This branch also serves the no-match row, whose empty name and category leave just the two
    // blanks.
    if (count.isEmpty()) return entry.name + QStringLiteral("  ") + entry.category;
    // For 0x2B0C0000 the count is " 8", so its own blank follows the separator and two blanks
    // precede the 8. An empty polarity, as in the analog input rows, leaves a blank at the end.
    return entry.category + entry.name + QLatin1Char(' ') + count + QString::fromUtf8(entry.countUnit) +
           QLatin1Char(' ') + QString::fromUtf8(entry.polarity);
}

/*
 * Checks what the unit lookups return for a code: the catalogue row, the title built from it and
 * the point counts from a separate size table. One table of codes drives the English checks, and
 * further tests look at the unmatched row, at fields that depend on the kind of unit and at the
 * Japanese texts. The UI language is shared state, so the expected titles hold because the fixture
 * starts each test in English.
 */
#include <vector>

#include "UnitsTestSupport.h"
#include "ui/units/UnitCatalogue.h"
#include "ui/units/UnitIoSizeTable.h"

namespace {

struct CatalogueCase {
    uint32_t code;
    const char* model;
    const char* englishTitle;
    UnitIoSizeEntry ioSize;  // only the counts are compared
};

// An unmatched code still gives a title of two blanks, the separators left between empty parts.
// 0x2B0C1234 and 0x0702ABCD find a model although their low 16 bits are set. 0xD3010000 finds the
// same model as 0xD3000000 but has no points in the size table.
const CatalogueCase kCases[] = {
    {0x2B0C1234, "KS-VKGZK08S", "DigitalInput  8Points NPN", {0, 8, 8, 0}},
    {0x2C140000, "KS-VSGZK16S", "DigitalOutput 16Points NPN", {0, 16, 0, 16}},
    {0x2B1C0000, "KS-VHGZK08S", "DigitalInput/Output  8Points NPN", {0, 8, 4, 4}},
    {0xD3000000, "KS-VYOXK08P", "MasterIO-Link 8Ports ", {0, 8, 0, 0}},
    {0xD3010000, "KS-VYOXK08P", "MasterIO-Link 8Ports ", {0, 0, 0, 0}},
    {0xD3020000, "", "  ", {0, 0, 0, 0}},
    {0x00000000, "", "  ", {0, 0, 0, 0}},
    {0x51080000, "KS-VKKZK02P", "AnalogInput  2CH ", {0, 2, 2, 0}},
    {0x0702ABCD, "KS-VMRSP00P", "Device unit  CC-Link IE Field Basic", {0, 0, 0, 0}},
    {0xE7000000, "KS-VRRYP00P", "End unit  For the right end", {0, 0, 0, 0}},
    {0x07000000, "KS-VMRHP00P", "Device unit  EtherCAT", {0, 0, 0, 0}},
    {0x6D830000, "KS-VLLGP32S", "QZRValve IF 32Points NPN", {0, 32, 0, 32}},
    {0x2D740000, "KS-VSGZH32S", "DigitalOutput 32Points NPN", {0, 32, 0, 32}},
    {0xE0000000, "KS-VF24K01P", "Power supplyPower supply 24V  1CH -", {0, 0, 0, 0}},
};

class UnitCatalogueTest : public UnitsTest {};

TEST_F(UnitCatalogueTest, ModelTitleAndIoSizeByCode) {
    for (const CatalogueCase& row : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << row.code);
        const UnitCatalogueEntry entry = GetUnitCatalogueEntry(row.code);
        // ASSERT leaves the whole test at the first null model, while the EXPECT checks let the
        // remaining rows run.
        ASSERT_NE(entry.model, nullptr);
        EXPECT_STREQ(entry.model, row.model);
        EXPECT_EQ(MakeUnitTitle(row.code), QString::fromUtf8(row.englishTitle));
        const UnitIoSizeEntry size = UnitIoSizeTable(row.code);
        EXPECT_EQ(size.totalPoints, row.ioSize.totalPoints);
        EXPECT_EQ(size.inputPoints, row.ioSize.inputPoints);
        EXPECT_EQ(size.outputPoints, row.ioSize.outputPoints);
    }
}

TEST_F(UnitCatalogueTest, TheNoMatchRowHasNoTexts) {
    const UnitCatalogueEntry entry = GetUnitCatalogueEntry(0xD3020000);
    EXPECT_EQ(entry.id, 0u);
    EXPECT_TRUE(entry.name.isEmpty());
    EXPECT_TRUE(entry.category.isEmpty());
    EXPECT_TRUE(entry.connector.isEmpty());
    EXPECT_TRUE(entry.countUnitText.isEmpty());
    EXPECT_STREQ(entry.kind, "");
    EXPECT_EQ(UnitIoSizeTable(0x12340000), UnitIoSizeEntry{});
}

TEST_F(UnitCatalogueTest, RowFieldsFollowTheirKind) {
    const UnitCatalogueEntry terminalBlock = GetUnitCatalogueEntry(0x2D6C0000);
    EXPECT_EQ(terminalBlock.connector, "Terminal block");
    EXPECT_EQ(terminalBlock.countUnitText, "points");
    EXPECT_STREQ(terminalBlock.countUnit, "Points");
    EXPECT_STREQ(terminalBlock.kind, "DI");
    // The code 0xD3010000 is answered by the row whose id is 0xD3000000, so id need not equal the
    // code asked for.
    const UnitCatalogueEntry master = GetUnitCatalogueEntry(0xD3010000);
    EXPECT_EQ(master.id, 0xD3000000u);
    EXPECT_EQ(master.countUnitText, "Port");
    EXPECT_STREQ(master.countUnit, "Ports");
    const UnitCatalogueEntry valve = GetUnitCatalogueEntry(0x6C810000);
    EXPECT_EQ(valve.category, "Y5K6");
    EXPECT_STREQ(valve.kind, "VIF");
    EXPECT_STREQ(valve.polarity, "NPN");
}

TEST_F(UnitCatalogueTest, InJapaneseTheTableTextsChangeAndTheFixedOnesStay) {
    // TearDown of UnitsTest puts English back, so the switch does not reach the next test.
    GetLanguageHolder().SetUiLanguage(kJapanese);
    const UnitCatalogueEntry entry = GetUnitCatalogueEntry(0x2B0C1234);
    EXPECT_EQ(entry.name, Text(216));
    EXPECT_EQ(entry.category, Text(220));
    EXPECT_EQ(entry.countUnitText, Text(386));
    // Without these two checks the comparisons with Text would also pass if Japanese gave the
    // English words.
    EXPECT_NE(entry.name, "Input");
    EXPECT_NE(entry.countUnitText, "points");
    EXPECT_EQ(entry.connector, "M12");
    EXPECT_STREQ(entry.model, "KS-VKGZK08S");
    EXPECT_STREQ(entry.count, " 8");
    EXPECT_STREQ(entry.countUnit, "Points");
    EXPECT_STREQ(entry.polarity, "NPN");
    EXPECT_STREQ(entry.kind, "DI");
    EXPECT_EQ(MakeUnitTitle(0x2B0C1234), Text(220) + Text(216) + "  8Points NPN");
    EXPECT_EQ(GetUnitCatalogueEntry(0x2D680000).connector, Text(505));
    EXPECT_EQ(GetUnitCatalogueEntry(0x07010000).category, "EtherNet/IP");
}

}  // namespace

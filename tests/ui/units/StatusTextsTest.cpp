/*
 * Checks the texts that explain a status word: the items for its set bits, their categories,
 * levels and error numbers, the remedy for a mask, and the read-only information rows. Active asks
 * the registry for the items of a given word, All takes the full list from the display object, and
 * Remedy looks up one mask. Named items come first and leftover bits follow as unknown errors, so
 * no set bit is lost. The last tests switch the shared UI language and expect the same registry to
 * answer in the new one.
 */
#include <algorithm>
#include <vector>

#include "UnitsTestSupport.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/CUIDataCnv.h"

namespace {

using namespace sample;

// Remedies are compared exactly, so the line breaks and the double space before "Clear" are part
// of the expected text.
const char* const kThresholdRemedy =
    "Do one of the following:\r\n* Change the threshold setting.\r\n*  Clear the count value from the PC software.";

class StatusTextsTest : public UnitsTest {
protected:
    // Returns only what the word calls for, including unknown errors for bits without an item,
    // which the list from All does not contain.
    std::vector<StatusItem> Active(uint32_t code, uint16_t statusWord) const {
        std::vector<StatusItem> items;
        m_registry.GetActiveStatusItems(code, statusWord, items);
        return items;
    }
    // The display object is used directly, so the code must be one for which FindDisplay has a
    // display.
    std::vector<StatusItem> All(uint32_t code) const {
        std::vector<StatusItem> items;
        m_registry.FindDisplay(code)->GetStatusItems(items);
        return items;
    }
    // The text starts as "stale", so an expected empty remedy also shows that the old content is
    // not handed back.
    QString Remedy(uint32_t code, uint16_t mask) const {
        QString text = "stale";
        return m_registry.GetStatusRemedyText(text, code, mask);
    }

    CUIDataCnv m_registry;
};

TEST_F(StatusTextsTest, ListsHaveTheirSizes) {
    // These are the sizes of the full lists, whatever the status word. kPowerUnit and kDio have
    // more items than the kinds closest to them, so a shared list cannot stand in for theirs.
    const std::vector<std::pair<uint32_t, size_t>> sizes{
        {kPowerUnit, 13}, {kEtherCat, 11}, {kEthernetIp, 11}, {kProfinet, 11}, {kWebApi, 11},
        {kOpcUa, 11},           {kDi, 4},        {kDo, 4},          {kDio, 5},       {kDi32, 4},
        {kAi, 8},               {kAo, 8},        {kAio, 12},        {kValve, 4},     {kIolinkMaster, 10}};
    for (const auto& [code, size] : sizes) EXPECT_EQ(All(code).size(), size) << std::hex << code;
}

TEST_F(StatusTextsTest, ActiveItemsOfATerminal) {
    for (uint32_t code : {kEthernetIp, kProfinet, kWebApi, kOpcUa}) {
        const std::vector<StatusItem> active = Active(code, 0x0400);
        ASSERT_EQ(active.size(), 1u) << std::hex << code;
        EXPECT_EQ(active[0].text, "Unit/input power voltage error");
        EXPECT_EQ(active[0].level, 3);
        // Comparing with Text(521) ties the remedy to the string table, and the literal below pins
        // its English wording for one of the codes.
        EXPECT_EQ(Remedy(code, 0x0400), Text(521));
    }
    EXPECT_EQ(Remedy(kEthernetIp, 0x0400),
              QString::fromUtf8(
                  "Verify that the 24 V unit/input voltage to the power supply unit is within the range of ± 10%."));

    const std::vector<StatusItem> generic = Active(kPowerUnit, 0x0200);
    // One bit can lead to two items: kPowerUnit lists 0x0200 twice, whereas kEtherCat lists it
    // once. Both kinds name the bit with an empty text, so it does not become an unknown error.
    ASSERT_EQ(generic.size(), 2u);
    EXPECT_TRUE(generic[0].text.isEmpty());
    EXPECT_TRUE(generic[1].text.isEmpty());
    EXPECT_EQ(generic[0].errorNumber, 41);
    const std::vector<StatusItem> etherCat = Active(kEtherCat, 0x0200);
    ASSERT_EQ(etherCat.size(), 1u);
    EXPECT_TRUE(etherCat[0].text.isEmpty());
    // A bit the kind does not name is an unknown error of its own.
    const std::vector<StatusItem> unnamed = Active(kEthernetIp, 0x0200);
    ASSERT_EQ(unnamed.size(), 1u);
    EXPECT_EQ(unnamed[0].text, "Unknown error 0x0200");
    const std::vector<StatusItem> every = Active(kOpcUa, 0xFFFF);
    // With every bit set, the 11 named items of kOpcUa plus 5 unknown errors make 16, one for each
    // bit.
    ASSERT_EQ(every.size(), 16u);
    EXPECT_EQ(std::count_if(every.begin(), every.end(),
                            [](const StatusItem& item) { return item.text.startsWith("Unknown error"); }),
              5);
}

TEST_F(StatusTextsTest, OnlyTheGenericTerminalsNetworkErrorHasACategory) {
    QString networkError;
    LoadStringById(networkError, 200);
    // If the string were empty, it would equal the category of the other items and the loop below
    // could not tell them apart.
    ASSERT_FALSE(networkError.isEmpty());
    for (uint32_t code : {kPowerUnit, kEtherCat, kEthernetIp, kProfinet, kWebApi, kOpcUa}) {
        for (const StatusItem& item : All(code)) {
            // Only the combination counts: the other terminals may list 0x0800 too, but their
            // category must be empty.
            const bool categorised = code == kPowerUnit && item.mask == 0x0800;
            EXPECT_EQ(item.category, categorised ? networkError : QString())
                << std::hex << code << " " << item.mask;
        }
    }
}

TEST_F(StatusTextsTest, EtherCatEndsWithThePdoMappingErrorAndHasNoMacRow) {
    const std::vector<StatusItem> items = All(kEtherCat);
    // The mapping error has to be last in the list, so it is checked through back() and not
    // searched for.
    EXPECT_EQ(items.back().mask, 0x0002);
    EXPECT_EQ(items.back().text, "PDO Mapping Assignment Error");
    EXPECT_EQ(items.back().level, 1);
    EXPECT_EQ(items.back().errorNumber, 34);
    for (const StatusItem& item : items) {
        // Neither bit may appear among the kEtherCat items, so a word with one of them would give
        // an unknown error for this kind.
        EXPECT_NE(item.mask, 0x0800);
        EXPECT_NE(item.mask, 0x0010);
    }

    std::vector<NoWriteInfoItem> rows;
    m_registry.GetNoWriteInfo(rows, kEtherCat);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].itemId, 50u);
    EXPECT_EQ(rows[0].name, "Serial number");
    EXPECT_EQ(rows[0].reserved, 0xFFFFFFFFu);
    for (uint32_t code : {kPowerUnit, kEthernetIp, kProfinet, kWebApi, kOpcUa}) {
        // The same vector is reused without clearing. Since the size must be 2 on every pass,
        // GetNoWriteInfo has to replace the rows; appending to the one row from kEtherCat would
        // give 3.
        m_registry.GetNoWriteInfo(rows, code);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_TRUE(rows[0].displayFormat.isEmpty());
        EXPECT_EQ(rows[1].itemId, 51u);
        EXPECT_EQ(rows[1].name, "MAC address");
        // The format has six groups of two dots, one for each byte of a MAC address.
        EXPECT_EQ(rows[1].displayFormat, "..-..-..-..-..-..");
    }
}

TEST_F(StatusTextsTest, RemediesAreFoundByTheWholeMask) {
    struct RemedyCase {
        uint32_t code;
        uint16_t mask;
        QString text;
    };
    const QString threshold = QString::fromUtf8(kThresholdRemedy);
    const QString powerCycle = "Turn the power off and on again.";
    // A remedy is found only if the mask equals that of one item. For kDi, 0x4000 has a remedy but
    // 0xC000, which adds 0x8000, has none, so callers must ask for one item at a time. Kinds
    // differ as well: 0x4000 gives the threshold text for kDo, the same text with a closing line
    // break for kValve, and nothing for kDio.
    const RemedyCase cases[] = {
        {kPowerUnit, 0x0802, ""},
        {kPowerUnit, 0x0800, ""},
        {kEtherCat, 0x0002, ""},
        {kOpcUa, 0x2000,
         QString::fromUtf8("Check the following items and turn the power off and on again.\r\n"
                           "・Check the connection between the units.\r\n"
                           "・Cycle the power-up timing to the multiple power supply units at the same time "
                           "(within 3 seconds).")},
        {kDi, 0xC000, ""},
        {kDi, 0x4000, threshold},
        {kDi32, 0x4000, threshold},
        {kDo, 0x4000, threshold},
        {kValve, 0x4000, threshold + "\r\n"},
        {kValve, 0x8000, "Check the unit's signal lines."},
        {kAi, 0x0100, powerCycle},
        {kAo, 0x0100, powerCycle},
        {kAi, 0x0400, Text(538)},
        {kDio, 0x8000, ""},
        {kDio, 0x4000, ""},
        {kAio, 0x0040, ""},
        {kAio, 0x8000, ""},
        {kIolinkMaster, 0x4000, Text(540)},
        {kIolinkMaster, 0xC000, ""},
        {kIolinkMaster, 0x0200, Text(546) + "\r\n" + Text(547) + "\r\n" + Text(548) + "\r\n" + Text(549)},
    };
    for (const RemedyCase& row : cases) {
        EXPECT_EQ(Remedy(row.code, row.mask), row.text) << std::hex << row.code << " " << row.mask;
    }
    // The four texts are joined by line breaks with none after the last, unlike the threshold
    // remedy of kValve.
    EXPECT_FALSE(Remedy(kIolinkMaster, 0x0200).endsWith("\n"));
}

TEST_F(StatusTextsTest, ItemTextsCategoriesAndNumbers) {
    struct ItemCase {
        uint32_t code;
        uint16_t mask;
        QString text;
        QString category;
        int level;
        int errorNumber;
    };
    // The same bit can mean different things: 0x0100 is "Hold force OFF" for kAi but "Outputting
    // manually" for kAo. Rows with an empty text or category expect exactly that, because a string
    // id without a text yields an empty string and not an error.
    const ItemCase cases[] = {
        {kDi, 0x1000, "Hold force OFF", "Outputting manually", 1, 33},
        {kDi, 0x8000, "Power line error detection", "", 3, 0},  // category id 208 has no text
        {kDi32, 0x4000, "Input Off_On cycle", "", 2, 2},
        {kDo, 0x1000, "Outputting manually", "Operation waiting", 1, 33},
        {kDio, 0x2000, "Detecting disconnection (Hold OFF)", "", 3, 3},
        {kAio, 0x0800, "", "", 2, 7},  // text id 192 has no text
        {kAio, 0x0040, "Set parameter check", "System error", 1, 8},
        {kAi, 0x0100, "Hold force OFF", "Operation waiting", 1, 32},
        {kAo, 0x0100, "Outputting manually", "Outputting manually", 1, 33},
        {kAo, 0x0200, "Hardware error", "Hold force OFF", 3, 31},
        {kValve, 0x4000, "Output Off_On cycle", "", 2, 2},
        {kIolinkMaster, 0x0100, "Reflect setting waiting. (Restart KS to reflect the settings.)", "Unit error", 1, 29},
        {kIolinkMaster, 0x0040, "Outputting manually", "Outputting manually", 1, 33},
    };
    for (const ItemCase& row : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << row.code << " " << row.mask);
        const std::vector<StatusItem> active = Active(row.code, row.mask);
        // Every mask in the table must lead to exactly one item; stopping here keeps active[0]
        // valid.
        ASSERT_EQ(active.size(), 1u);
        EXPECT_EQ(active[0].mask, row.mask);
        EXPECT_EQ(active[0].text, row.text);
        EXPECT_EQ(active[0].category, row.category);
        EXPECT_EQ(active[0].level, row.level);
        EXPECT_EQ(active[0].errorNumber, row.errorNumber);
    }
}

// A bit that no item of the kind names is listed after the named ones, one item per bit, with
// its code, so that every page counts it.
TEST_F(StatusTextsTest, BitsWithoutAnItemBecomeUnknownErrorsWithTheirCode) {
    // A null text marks a bit that the kind names itself. For those, only the mask is compared and
    // the text must not be the unknown one.
    const struct {
        uint32_t code;
        uint16_t word;
        std::vector<std::pair<uint16_t, const char*>> items;
    } cases[] = {
        {kAi, 0x0004, {{0x0004, "Unknown error 0x0004"}}},
        {kAi, 0x8004, {{0x8000, nullptr}, {0x0004, "Unknown error 0x0004"}}},
        {kAi, 0x0003, {{0x0001, "Unknown error 0x0001"}, {0x0002, "Unknown error 0x0002"}}},
        {kDi, 0x0000, {}},
        {kEthernetIp, 0x0400, {{0x0400, nullptr}}},
    };
    for (const auto& c : cases) {
        const std::vector<StatusItem> active = Active(c.code, c.word);
        ASSERT_EQ(active.size(), c.items.size()) << std::hex << c.code << " " << c.word;
        for (size_t i = 0; i < active.size(); ++i) {
            EXPECT_EQ(active[i].mask, c.items[i].first) << std::hex << c.word;
            if (c.items[i].second == nullptr) {
                EXPECT_FALSE(active[i].text.startsWith("Unknown error")) << std::hex << c.word;
                // The exact text and the level 1 below apply to unknown errors only, so named
                // items skip them.
                continue;
            }
            EXPECT_EQ(active[i].text, QString::fromLatin1(c.items[i].second));
            EXPECT_EQ(active[i].level, 1);
        }
    }
}

TEST_F(StatusTextsTest, AnUnknownErrorSpeaksTheChosenLanguage) {
    constexpr int32_t kChineseNeutral = 0x0004;
    const std::pair<int32_t, const char*> cases[] = {{kEnglish, "Unknown error 0x0004"},
                                                     {kJapanese, "不明なエラー 0x0004"},
                                                     {kChineseNeutral, "未知错误 0x0004"}};
    for (const auto& [language, text] : cases) {
        // The language is set before the items are requested, because their texts are produced
        // during that call. One registry serves all three rounds, so a text kept from an earlier
        // round would fail.
        GetLanguageHolder().SetUiLanguage(language);
        const std::vector<StatusItem> active = Active(kAi, 0x0004);
        ASSERT_EQ(active.size(), 1u);
        EXPECT_EQ(active[0].text, QString::fromUtf8(text));
    }
}

TEST_F(StatusTextsTest, TextsFollowALanguageChange) {
    // The fixture has already built the registry by now, so this passes only if texts are looked
    // up per call and not fixed at construction.
    GetLanguageHolder().SetUiLanguage(kJapanese);
    const std::vector<StatusItem> active = Active(kEthernetIp, 0x0400);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].text, Text(201));
    // Text(201) follows the language as well, so the comparison above would also hold if the
    // switch had no effect. This line rules that out.
    EXPECT_NE(active[0].text, "Unit/input power voltage error");
    // The threshold remedy is made of three strings joined by line breaks, matching the three
    // lines of kThresholdRemedy in English.
    EXPECT_EQ(Remedy(kDi, 0x4000), Text(529) + "\r\n" + Text(530) + "\r\n" + Text(531));
}

}  // namespace

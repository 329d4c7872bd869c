/*
 * Checks where the unit displays place their LEDs and which state number they give for a status
 * word and a set of channel words. The builders at the top compute expected spots, kLayouts pairs
 * them with unit codes, and the layout test compares them position by position. The state tests
 * mostly go through State, which turns a vector into the pointer and count that the registry
 * takes. Several of them rest on one rule for LED 9: a status bit shows at a point if that point's
 * own word holds it, or if no channel word does. State 11 is the expected answer for a point LED
 * when nothing applies.
 */
#include <memory>
#include <vector>

#include "UnitsTestSupport.h"
#include "ui/units/CUIDataCnv.h"

namespace {

using namespace sample;

// One expected LED. The layout test compares all four fields with the LedSpot at the same
// position, the coordinates to within 1e-9.
struct Spot {
    int ledId;
    double x;
    double y;
    int index;
};

// Point LEDs (id 9) at every x of xs in every row of ys, row by row.
std::vector<Spot> PointGrid(const std::vector<double>& xs, const std::vector<double>& ys) {
    std::vector<Spot> spots;
    for (double y : ys) {
        // The index is the size before the push, so numbering runs on across rows: with four xs,
        // the first spot of the second row gets index 4.
        for (double x : xs) spots.push_back({9, x, y, static_cast<int>(spots.size())});
    }
    return spots;
}

// Columns of eight points, 4.0 apart, in the order left top, right top, left bottom, right bottom.
std::vector<Spot> TerminalBlockGrid(int pointCount) {
    std::vector<Spot> spots;
    const double columns[][2] = {{3.0, 20.0}, {43.0, 20.0}, {3.0, 60.0}, {43.0, 60.0}};
    for (int point = 0; point < pointCount; ++point) {
        // Point 13 falls in column 13 / 8 = 1 at row 13 % 8 = 5, so it lands at (43.0, 40.0).
        // pointCount may be at most 32, because there are only four columns.
        const double* column = columns[point / 8];
        spots.push_back({9, column[0], column[1] + 4.0 * (point % 8), point});
    }
    return spots;
}

std::vector<Spot> IolinkMasterSpots() {
    std::vector<Spot> spots;
    const double statusXs[] = {8.0, 29.5};
    const double ys[] = {23.0, 28.5, 75.95, 81.45};
    for (int port = 0; port < 8; ++port) {
        const double x = statusXs[port % 2];
        const double y = ys[port / 2];
        spots.push_back({9, x, y, port});
        spots.push_back({10, x + 8.5, y, port});
    }
    return spots;
}

struct LayoutCase {
    const char* name;
    uint32_t code;
    std::vector<Spot> spots;
};

// Order inside an entry matters as much as the coordinates, since spots are matched by position.
// The terminal and valve entries give every spot its own LED id and leave the index at 0.
const std::vector<LayoutCase> kLayouts = {
    {"16-point grid", 0x2C0C0000, PointGrid({8.0, 16.5, 29.5, 38.0}, {23.0, 28.5, 75.9, 81.4})},
    {"16-point output", 0x2C100000, PointGrid({8.0, 16.5, 29.5, 38.0}, {23.0, 28.5, 75.9, 81.4})},
    {"8-point M12", 0x2B080000, PointGrid({8.0, 17.5, 28.5, 38.0}, {12.0, 33.3})},
    {"8-point input/output", 0x2B1C0000, PointGrid({8.0, 17.5, 28.5, 38.0}, {12.0, 33.3})},
    {"8-point M8", 0x2B2C0000, PointGrid({8.0, 28.5}, {12.0, 33.3, 54.6, 75.9})},
    {"4-channel analog", 0x52080000, PointGrid({8.0, 28.5}, {12.0, 33.3})},
    {"2-channel analog output", 0x51100000, PointGrid({8.0, 28.5}, {12.0})},
    {"32-point terminal block", 0x2D6C0000, TerminalBlockGrid(32)},
    {"16-point terminal block output", 0x2C740000, TerminalBlockGrid(16)},
    {"IO-Link master", 0xD3010000, IolinkMasterSpots()},
    {"terminal",
     0x07010000,
     {{3, 7.15, 15.0, 0}, {4, 7.15, 20.0, 0}, {5, 7.15, 25.0, 0}, {6, 19.15, 15.0, 0}, {7, 19.15, 20.0, 0},
      {8, 19.15, 25.0, 0}}},
    {"valve interface", 0x6D830000, {{11, 7.6, 15.0, 0}, {12, 7.6, 20.0, 0}}},
};

// A kind with no point-LED rules of its own, to reach the base rule alone.
class KindWithoutRules : public CUnitBaseClassForUIDisplay {
public:
    // These overrides return zero or an empty result. GetLedLayout and GetLedState are
    // deliberately not overridden here, so calls to them on this class run the base versions.
    int GetIconBitmapId(uint32_t) const override { return 0; }
    int GetPictureBitmapId(uint32_t) const override { return 0; }
    void GetSettingItems(std::vector<SettingItem>& items, int) const override { items.clear(); }
    void GetSettingChoices(std::vector<SettingChoiceItem>& choices) const override { choices.clear(); }
    void GetSettingRanges(std::vector<SettingRange>& ranges) const override { ranges.clear(); }
    double GetExpectedPow(uint32_t) const override { return 0.0; }
    ExpectedPowFactory GetExpectedPowFactory(uint32_t) const override { return {}; }
    void GetStatusRemedyText(QString& text, uint16_t) const override { text.clear(); }
    void GetStatusItems(std::vector<StatusItem>& items) const override { items.clear(); }
};

class LedTest : public UnitsTest {
protected:
    // An empty vector is passed on as count 0, which stands for a unit without channel words. The
    // count is narrowed to uint8_t, so a test may pass at most 255 words.
    LedState State(uint32_t code, int ledId, uint8_t index, uint16_t statusWord,
                   const std::vector<uint16_t>& words) const {
        return m_registry.GetLedState(code, ledId, index, statusWord, words.data(),
                                      static_cast<uint8_t>(words.size()));
    }

    CUIDataCnv m_registry;
};

TEST_F(LedTest, EveryLayoutPlacesItsSpots) {
    for (const LayoutCase& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        // The list starts with a leftover spot, so the size check below passes only if
        // GetLedLayout replaces the contents instead of appending.
        std::vector<LedSpot> spots{LedSpot(1, 0.0, 0.0, 0)};
        m_registry.GetLedLayout(layout.code, spots);
        // This must stop the test on a mismatch, because the loop indexes layout.spots by the size
        // of the other list.
        ASSERT_EQ(spots.size(), layout.spots.size());
        for (size_t i = 0; i < spots.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "spot " << i);
            EXPECT_EQ(spots[i].ledId, layout.spots[i].ledId);
            EXPECT_NEAR(spots[i].x, layout.spots[i].x, 1e-9);
            EXPECT_NEAR(spots[i].y, layout.spots[i].y, 1e-9);
            EXPECT_EQ(spots[i].index, layout.spots[i].index);
        }
    }
}

TEST_F(LedTest, SixteenPointTerminalBlockAndUnlistedCodes) {
    std::vector<LedSpot> spots;
    m_registry.GetLedLayout(0x2C680000, spots);
    EXPECT_EQ(spots.size(), 16u);
    // The last spot is point 15: column 1, row 7, so y is 20.0 + 4.0 * 7 = 48.0.
    EXPECT_NEAR(spots.back().x, 43.0, 1e-9);
    EXPECT_NEAR(spots.back().y, 48.0, 1e-9);
    KindWithoutRules kind;
    // The vector still holds the sixteen spots from above, so an empty result shows that the base
    // layout clears it.
    kind.GetLedLayout(0x12340000, spots);
    EXPECT_TRUE(spots.empty());
}

TEST_F(LedTest, FindLedStateByMaskWantsEveryBitOfTheMask) {
    // A mask of 0 is contained in any word, so a rule like {7, 0} placed last serves as the
    // fallback.
    const StatusLedRule twoRules[] = {{1, 0x0080}, {7, 0}};
    const StatusLedRule oneRule[] = {{2, 0x8008}};
    // 0x0081 contains 0x0080, so the first rule wins although the fallback would fit too. The next
    // word lacks that bit and falls through to 7.
    EXPECT_EQ(CUnitBaseClassForUIDisplay::FindLedStateByMask(twoRules, 2, 0x0081), 1);
    EXPECT_EQ(CUnitBaseClassForUIDisplay::FindLedStateByMask(twoRules, 2, 0x0001), 7);
    // Only one of the two bits of 0x8008 is set, so the rule does not fit and the answer is 11,
    // the same as for an empty table.
    EXPECT_EQ(CUnitBaseClassForUIDisplay::FindLedStateByMask(oneRule, 1, 0x8000), 11);
    EXPECT_EQ(CUnitBaseClassForUIDisplay::FindLedStateByMask(oneRule, 1, 0x8008), 2);
    EXPECT_EQ(CUnitBaseClassForUIDisplay::FindLedStateByMask(twoRules, 0, 0x0081), 11);
}

TEST_F(LedTest, TheBaseRuleServesPointLedsOnly) {
    const std::vector<uint16_t> words{0x8200, 0x0000, 0x8200};
    KindWithoutRules kind;
    EXPECT_EQ(kind.GetLedState(9, 0, 0xFFFF, words.data(), 3), 11);
    EXPECT_EQ(State(kDi, 8, 0, 0xFFFF, words), 11);
    // Point 0 has the same word 0x8200 in both calls, yet kAo answers 1 and kAi answers 2: which
    // bit decides depends on the kind.
    EXPECT_EQ(State(kAo, 9, 0, 0, words), 1);
    EXPECT_EQ(State(kAi, 9, 0, 0, words), 2);
    // Unit-wide bits that the combined word carries belong to other points.
    EXPECT_EQ(State(kAi, 9, 1, 0x8000, words), 11);
    // No channel word holds 0x0100, so the bit counts for the whole unit and point 1 shows it. In
    // the call before, 0x8000 was held by points 0 and 2, which kept point 1 at 11.
    EXPECT_EQ(State(kAi, 9, 1, 0x0100, words), 9);
    EXPECT_EQ(State(kDi, 9, 1, 0x4000, {0, 0, 0}), 5);
}

TEST_F(LedTest, StatusLedTablesNeverWritePastTheirRoom) {
    StatusLedRule rules[3];
    const CUnitBaseClassForUIDisplay* input = m_registry.FindDisplay(kAi);
    // The room is given in bytes while the result counts rules. With room for two, the third
    // element must keep its initial state 11.
    EXPECT_EQ(input->GetStatusLedTable(rules, static_cast<int>(2 * sizeof(StatusLedRule))), 2);
    EXPECT_EQ(rules[2].ledState, 11);
    EXPECT_EQ(rules[0].ledState, 2);
    EXPECT_EQ(rules[0].mask, 0x8000);
    EXPECT_EQ(input->GetStatusLedTable(rules, 0), 0);
    StatusLedRule all[11];
    EXPECT_EQ(m_registry.FindDisplay(0x51180000)->GetStatusLedTable(all, sizeof(all)), 6);
    EXPECT_EQ(m_registry.FindDisplay(0x2B180000)->GetStatusLedTable(all, sizeof(all)), 4);
    EXPECT_EQ(m_registry.FindDisplay(0x2D700000)->GetStatusLedTable(all, sizeof(all)), 3);
    EXPECT_EQ(m_registry.FindDisplay(kValve)->GetStatusLedTable(all, sizeof(all)), 0);
}

TEST_F(LedTest, TerminalLeds) {
    struct Case {
        uint32_t code;
        int ledId;
        uint16_t statusWord;
        LedState state;
    };
    // The first two rows of cases use an idle status word, the rest set bits. 0x4080 gives 1 on
    // the generic terminal although 0x4000 alone gives 3, so 0x0080 takes precedence. An LED id
    // without a rule answers 10 here, not 11.
    const Case cases[] = {
        {kGenericTerminal, 3, 0, 10},     {kGenericTerminal, 4, 0, 10},     {kGenericTerminal, 5, 0, 7},
        {kGenericTerminal, 6, 0, 7},      {kGenericTerminal, 7, 0, 7},      {kGenericTerminal, 8, 0, 11},
        {kGenericTerminal, 5, 0x0400, 1}, {kGenericTerminal, 6, 0x0100, 1}, {kGenericTerminal, 7, 0x4080, 1},
        {kProfinet, 7, 0x4080, 7},        {kGenericTerminal, 8, 0x0010, 2}, {kProfinet, 7, 0x0800, 3},
        {kGenericTerminal, 7, 0x4000, 3}, {kGenericTerminal, 7, 0x0040, 8}, {kGenericTerminal, 9, 0xFFFF, 10},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(State(row.code, row.ledId, 0, row.statusWord, {}), row.state)
            << std::hex << row.code << std::dec << " LED " << row.ledId << " " << std::hex << row.statusWord;
    }
}

TEST_F(LedTest, ValveInterfaceLeds) {
    EXPECT_EQ(State(kValve, 11, 0, 0xA000, {}), 1);
    EXPECT_EQ(State(kValve, 11, 0, 0, {}), 7);
    EXPECT_EQ(State(kValve, 11, 0, 0x4000, {}), 5);
    EXPECT_EQ(State(kValve, 9, 0, 0xFFFF, {0xFFFF, 0xFFFF}), 11);

    // The counts are the two ends of each band: 25 to 32 points give 1, 17 to 24 give 2, 9 to 16
    // give 5 and 1 to 8 give 6.
    const std::vector<std::pair<int, LedState>> cycleCounts{{32, 1}, {25, 1}, {24, 2}, {17, 2},
                                                            {16, 5}, {9, 5},  {8, 6},  {1, 6}};
    for (const auto& [over, state] : cycleCounts) {
        std::vector<uint16_t> words(33, 0);
        for (int i = 0; i < over; ++i) words[i] = 0x4000;
        // The word after the 32 points also has the bit but must not be counted. With 24 points
        // over, counting it would make 25 and change the state from 2 to 1.
        words[32] = 0x4000;
        EXPECT_EQ(State(kValve, 12, 0, 0, words), state) << over << " points over the threshold";
    }
    // With the bit in the extra word only, no point is over the threshold and the LED stays at 7.
    std::vector<uint16_t> onlyLast(33, 0);
    onlyLast[32] = 0x4000;
    EXPECT_EQ(State(kValve, 12, 0, 0, onlyLast), 7);
}

TEST_F(LedTest, IolinkMasterPortLeds) {
    std::vector<uint16_t> words(9, 0);
    words[2] = 0x1000;
    words[8] = 0x1000;
    EXPECT_EQ(State(kIolinkMaster, 9, 2, 0, words), 9);
    // 0x2000 joins 0x1000 and takes precedence, moving the state from 9 to 1.
    words[2] = 0x3000;
    words[8] = 0x3000;
    EXPECT_EQ(State(kIolinkMaster, 9, 2, 0, words), 1);

    std::vector<uint16_t> heldByPort3(9, 0);
    heldByPort3[3] = 0x8000;
    heldByPort3[8] = 0x8000;
    // Port 3 owns the bit, so port 0 must stay at 11 even though the status word carries it.
    EXPECT_EQ(State(kIolinkMaster, 9, 0, 0x8000, heldByPort3), 11);
    EXPECT_EQ(State(kIolinkMaster, 9, 3, 0x8000, heldByPort3), 2);
    // When no word holds the bit, it cannot be tied to one port and all eight show it.
    const std::vector<uint16_t> noPortBits(9, 0);
    for (uint8_t port = 0; port < 8; ++port) EXPECT_EQ(State(kIolinkMaster, 9, port, 0x8000, noPortBits), 2);

    std::vector<uint16_t> port5(9, 0);
    // With 0x0040 present, LED 9 shows 10 and LED 10 shows 11. Once only 0x0100 is left, LED 10
    // changes to 5.
    port5[5] = 0x0140;
    EXPECT_EQ(State(kIolinkMaster, 9, 5, 0, port5), 10);
    EXPECT_EQ(State(kIolinkMaster, 10, 5, 0, port5), 11);
    port5[5] = 0x0100;
    EXPECT_EQ(State(kIolinkMaster, 10, 5, 0, port5), 5);
    EXPECT_EQ(State(kIolinkMaster, 11, 5, 0, port5), 11);
}

// Words are read only inside the array the caller hands over; a unit without words is judged by
// its status word alone.
TEST_F(LedTest, NoWordIsReadOutsideTheChannelWords) {
    // The array is allocated at exactly three elements, so a memory checker can catch a read at
    // index 7.
    const auto exactWords = std::make_unique<uint16_t[]>(3);
    exactWords[0] = 0x0100;
    exactWords[1] = 0x0000;
    exactWords[2] = 0x0100;
    const uint16_t* const arrays[] = {nullptr, exactWords.get()};
    for (const uint16_t* words : arrays) {
        // Null with count 3 and a real array with count 0 are both covered: either one alone must
        // prevent any read.
        for (uint8_t count : {uint8_t{0}, uint8_t{3}}) {
            const uint8_t past = 7;
            SCOPED_TRACE(testing::Message() << (words ? "words" : "null") << " count " << int(count));
            const bool noWords = words == nullptr || count == 0;
            EXPECT_EQ(m_registry.GetLedState(kAi, 9, past, 0x8000, words, count), 2);
            // Words 0 and 2 hold 0x0100, so with words available the bit belongs to them and index
            // 7 gets 11. Without words the status word decides and gives 9.
            EXPECT_EQ(m_registry.GetLedState(kAi, 9, past, 0x0100, words, count), noWords ? 9 : 11);
            EXPECT_EQ(m_registry.GetLedState(kIolinkMaster, 9, past, 0x2000, words, count), 1);
            EXPECT_EQ(m_registry.GetLedState(kIolinkMaster, 10, past, 0, words, count), 11);
            EXPECT_EQ(m_registry.GetLedState(kValve, 12, past, 0, words, count), 7);
        }
    }
    // An index inside the array still reads its word: 0x0100 at port 0 gives LED 10 state 5.
    EXPECT_EQ(m_registry.GetLedState(kIolinkMaster, 10, 0, 0, exactWords.get(), 3), 5);
}

}  // namespace

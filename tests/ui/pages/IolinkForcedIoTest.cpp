/*
 * Runs the forced-I/O page of an IO-Link master over a fake hub and checks both ends: what the
 * widgets show and what lands in the hub's force data. SetUp delivers the station, Open builds the
 * page on one unit, and the tests then click and type as a user does. Block reads the edited copy
 * back as 16 value bytes followed by 16 mask bytes, so block[16 + n] tells which bits of unit byte
 * n are forced and block[n] to what. A port's byte list counts from the port's own first byte, not
 * from the unit's.
 */
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/DataBlock.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CDrawnTexts.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/StationLines.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/pages/CForceIOLDlg.h"
#include "ui/pages/CForceList.h"
#include "ui/pages/CListForceBinary.h"
#include "ui/pages/PageStations.h"
#include "ui/pages/ShownPage.h"
#include "ui/texts/CLanguage.h"
#include "ui/texts/LoadStringById.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An IO-Link master of 16 input and 4 output bytes whose port settings ask for more: port 0 in
// IO-Link mode with 4 input and 2 output bytes, port 1 with 2 input bytes, port 2 in mode 2 with
// 8, port 3 in IO-Link mode with 32 input bytes, which the unit does not have now. A second
// master waits for a restart.
constexpr uint8_t kMaster = 1;
constexpr uint8_t kWaiting = 2;
// Both masters are built from this word, so Open can pass it for either unit.
const uint32_t kMasterWord = PageStations::Iolink(16, 4);

QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

class IolinkForcedIoTest : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    void SetUp() override {
        GuiTest::SetUp();
        using namespace PageStations;
        // Each entry reads port, mode, input bytes, output bytes. On the input side port 0 takes
        // bytes 6 to 9 and port 1 bytes 10 and 11; port 3 would then need 12 + 32 = 44 bytes where
        // the unit has 16.
        const SettingsBytes ports = IolinkSettings({{0, 1, 4, 2}, {1, 1, 2, 0}, {2, 2, 8, 8}, {3, 1, 32, 0}});
        for (const std::string& line :
             {UnitOrderLine({kEtherCat, kMasterWord, kMasterWord}), SettingsLine(kMaster, ports),
              SettingsLine(kWaiting, ports), UnitStatusLine(kWaiting, 0x0100)})
            ASSERT_TRUE(hub.Deliver(line)) << line;
    }
    void TearDown() override {
        // The page goes before the base class tears down, and while the hub it was built on is
        // still alive.
        page.reset();
        GuiTest::TearDown();
    }
    // Clears the hub's calls last, so a test sees only those that its own actions cause and not
    // the ones from building and refreshing the page.
    void Open(uint8_t unit = kMaster, int connection = 1) {
        page = std::make_unique<ShownPage<CForceIOLDlg>>(hub, kMasterWord, unit, connection);
        ASSERT_TRUE(page->exposed);
        Page().UpdateView();
        hub.ClearCalls();
    }
    CForceIOLDlg& Page() { return page->page; }
    void ChooseSide(bool input) {
        UserClick(Page().GetDlgItem(input ? CForceIOLDlg::kInRadio : CForceIOLDlg::kOutRadio));
    }
    static void Choose(CCloseUpComboBox* combo, int index) { ChooseItemByClickAt(combo, index); }
    // Reads the edited force copy of kMaster, whichever unit the page shows. The block starts
    // without a buffer and GetUnitData fills it in; if it leaves no data, the result is an empty
    // vector.
    Bytes Block(bool input) {
        DataBlock block(nullptr, 3000, input ? kUnitInputForce : kUnitOutputForce, DataBlock::kModePlain, 0,
                        DataBlock::kSelectorEdit);
        hub.Model().GetUnitData(kMaster, &block);
        return block.pData == nullptr ? Bytes() : Bytes(block.pData, block.pData + block.wLength);
    }
    // Types the keys into the list's byte, clicked first.
    void Type(CListForceBinary* list, int byte, std::initializer_list<Qt::Key> keys) {
        // Data cells begin at row 1 and column 1, with 16 bytes to a row: byte 1 is cell (1, 2),
        // and byte 17 would be cell (2, 2).
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->GetCellRect(1 + byte / 16, 1 + byte % 16).center());
        for (Qt::Key key : keys) QTest::keyClick(list, key);
    }

    CFakeHub hub;
    std::unique_ptr<ShownPage<CForceIOLDlg>> page;
};

// Area 0 is the fixed part, shown bit by bit in the edit list with a signal box to choose the
// byte. Area n is port n - 1, shown as whole bytes in the other list, so the two lists must take
// turns.
TEST_F(IolinkForcedIoTest, EachSideAndAreaShowsItsRange) {
    Open();
    std::vector<QString> names;
    for (int i = 0; i < Page().SignalCombo()->count(); ++i)
        names.push_back(Page().SignalCombo()->itemText(i));
    EXPECT_EQ(names,
              (std::vector<QString>{Text(358), Text(359), Text(367), Text(360), Text(361), Text(362)}));
    EXPECT_TRUE(Page().EditList()->isVisible());
    EXPECT_FALSE(Page().ForceByteList()->isVisible());
    EXPECT_EQ(Page().AreaCombo()->count(), 9);
    EXPECT_EQ(Page().AreaCombo()->itemText(1), " 0 Port");

    // Input offsets add up over the ports: 6 for port 0, then 6 + 4 = 10 for port 1. Port 2 gets
    // no range in mode 2 in spite of its 8 bytes, and port 3 gets none because its 32 bytes do not
    // fit. On the output side port 0 starts at 2 and ends exactly at the unit's 4 bytes.
    const struct {
        const char* name;
        bool input;
        int area;
        uint16_t length;
        uint16_t offset;
    } cases[] = {{"in, port 0", true, 1, 4, 6},
                 {"in, port 1", true, 2, 2, 10},
                 {"in, port 2 in mode 2", true, 3, 0, 12},
                 {"out, port 0", false, 1, 2, 2},
                 {"in, port 3 past the unit's 16 bytes", true, 4, 0, 12}};
    for (const auto& c : cases) {
        ChooseSide(c.input);
        Choose(Page().AreaCombo(), c.area);
        CListForceBinary* force = Page().ForceByteList();
        EXPECT_TRUE(force->isVisible()) << c.name;
        EXPECT_FALSE(Page().EditList()->isVisible()) << c.name;
        EXPECT_EQ(force->PortLength(), c.length) << c.name;
        // An empty range has no offset worth comparing, so the 12 in those rows is not checked.
        if (c.length != 0) {
            EXPECT_EQ(force->PortOffset(), c.offset) << c.name;
        }
        EXPECT_EQ(force->isEnabled(), c.length != 0) << c.name;
        EXPECT_FALSE(Page().MaskList()->isEnabled()) << c.name;
        // Cleared so that only the refresh counts: with an empty range it must not write force
        // data back.
        hub.ClearCalls();
        Page().UpdateView();
        if (c.length == 0) {
            EXPECT_TRUE(hub.CallsStartingWith("SetUnitForceData").empty()) << c.name;
        }
    }
    // Going back to area 0 must undo the switch to the byte list and make the signal box usable
    // again.
    ChooseSide(true);
    Choose(Page().AreaCombo(), 0);
    EXPECT_TRUE(Page().SignalCombo()->isEnabled());
    EXPECT_TRUE(Page().EditList()->isVisible());
}

// Neither box stands under a label: a reader hears each by the label bound to it (Qt answers a
// drop-down's name with its current text), then the item it shows, in every language.
TEST_F(IolinkForcedIoTest, TheAreaAndSignalBoxesAreHeardWithWhatTheyChooseAndTheirValue) {
    Open();
    const struct {
        int language;
        const char* area;
        const char* signal;
    } cases[] = {
        {0x0011, "プロセスデータ領域", "信号"},
        {0x0004, "过程数据区域", "信号"},
        {0x0009, "Process data area", "Signal"},
    };
    for (const auto& c : cases) {
        GetLanguageHolder().SetUiLanguage(c.language);
        Page().NotifyState(1, c.language);
        // Chosen after the switch, so the value compared below is an item of the language under
        // test.
        Choose(Page().AreaCombo(), 2);
        const std::pair<CCloseUpComboBox*, const char*> boxes[] = {{Page().AreaCombo(), c.area},
                                                                   {Page().SignalCombo(), c.signal}};
        for (const auto& [box, label] : boxes) {
            QAccessibleInterface* node = CScreenReader::Node(box);
            ASSERT_NE(node, nullptr);
            const auto labels = node->relations(QAccessible::Label);
            ASSERT_EQ(labels.size(), 1) << c.language << " " << label;
            EXPECT_EQ(labels.first().first->text(QAccessible::Name), QString::fromUtf8(label)) << c.language;
            EXPECT_EQ(node->text(QAccessible::Value), box->currentText()) << c.language << " " << label;
        }
        // The loop compares the value with the box's own text; this ties that text to the item
        // chosen.
        EXPECT_EQ(CScreenReader::Node(Page().AreaCombo())->text(QAccessible::Value),
                  Page().AreaCombo()->itemText(2));
    }
}

TEST_F(IolinkForcedIoTest, TypedBytesAreForcedAndBackspaceReleasesThem) {
    Open();
    Choose(Page().AreaCombo(), 1);
    // The list's byte 1 is unit byte 6 + 1 = 7, with its mask at block[23]. Typing a value forces
    // all eight bits, so the mask becomes 0xFF, while the untouched byte 6 stays unforced.
    Type(Page().ForceByteList(), 1, {Qt::Key_3, Qt::Key_F});
    Page().UpdateView();
    Bytes block = Block(true);
    ASSERT_EQ(block.size(), 32u);
    EXPECT_EQ(block[7], 0x3F);
    EXPECT_EQ(block[16 + 7], 0xFF);
    EXPECT_EQ(block[16 + 6], 0x00);
    EXPECT_EQ(Page().ForceByteList()->GetCellText(1, 2), "3F");

    // One Backspace takes away both digits and the mask, and the cell goes back to empty instead
    // of showing 00.
    Type(Page().ForceByteList(), 1, {Qt::Key_Backspace});
    Page().UpdateView();
    block = Block(true);
    EXPECT_EQ(block[7], 0x00);
    EXPECT_EQ(block[16 + 7], 0x00);
    EXPECT_EQ(Page().ForceByteList()->GetCellText(1, 2), "");
}

// "Forced on" over a port fills its FORCE bytes: a reader that keeps each byte it read is told the
// new ones, and hears each as it is drawn, the framed one by its signal, in every language.
TEST_F(IolinkForcedIoTest, AReaderIsToldTheForceBytesAButtonSetsAndHearsThemAsShownInEveryLanguage) {
    Open();
    Choose(Page().AreaCombo(), 1);
    CListForceBinary* force = Page().ForceByteList();
    for (const int language : {0x0011, 0x0004, 0x0009}) {
        GetLanguageHolder().SetUiLanguage(language);
        Page().NotifyState(1, language);
        Choose(Page().AreaCombo(), 1);
        // A new reader for each language hears only this round's changes.
        CScreenReader reader;
        // Off comes first because the bytes still hold FF from the language before; without it the
        // second button would change nothing from the second round on, and no event would be due.
        for (const unsigned button : {CForceIOLDlg::kForcedOffButton, CForceIOLDlg::kForcedOnButton}) {
            UserClick(Page().GetDlgItem(button));
            force->viewport()->repaint();
        }
        for (int byte = 0; byte < 4; ++byte) {
            EXPECT_EQ(CScreenReader::CellText(force, 0, byte), QStringLiteral("FF")) << language << " " << byte;
            // The frame shows the byte of the signal chosen in the box beside.
            EXPECT_EQ(CScreenReader::CellStates(force, 0, byte), byte == 0 ? Page().SignalCombo()->currentText() : QString())
                << language << " " << byte;
            EXPECT_TRUE(std::any_of(reader.HeardSoFar().begin(), reader.HeardSoFar().end(),
                                    [force, byte](const CScreenReader::Heard& heard) {
                                        return heard.type == QAccessible::NameChanged && heard.object == force &&
                                               heard.row == 0 && heard.column == byte && heard.text == "FF";
                                    }))
                << language << " " << byte;
        }
    }
}

TEST_F(IolinkForcedIoTest, InManualModeTheMaskListGivesTheMasks) {
    Open();
    Choose(Page().AreaCombo(), 1);
    // Outside manual mode the mask follows from the typing. Here the two lists are independent, so
    // value 0xAA under mask 0x0F forces just the low four bits.
    UserClick(Page().GetDlgItem(CForceIOLDlg::kManualCheck));
    ASSERT_TRUE(Page().MaskList()->isEnabled());
    Type(Page().ForceByteList(), 0, {Qt::Key_A, Qt::Key_A});
    Type(Page().MaskList(), 0, {Qt::Key_0, Qt::Key_F});
    Page().UpdateView();
    const Bytes block = Block(true);
    EXPECT_EQ(block[6], 0xAA);
    EXPECT_EQ(block[16 + 6], 0x0F);
}

TEST_F(IolinkForcedIoTest, ForcedOnCoversTheChosenByteOrPort) {
    Open();
    // Item 2 of the signal box stands for byte 2 of the fixed part. Its neighbours' values and
    // masks are ORed together, so a single zero proves that none of the four was touched.
    Choose(Page().SignalCombo(), 2);
    UserClick(Page().GetDlgItem(CForceIOLDlg::kForcedOnButton));
    Bytes block = Block(true);
    EXPECT_EQ(block[2], 0xFF);
    EXPECT_EQ(block[16 + 2], 0xFF);
    EXPECT_EQ(block[1] | block[3] | block[16 + 1] | block[16 + 3], 0);

    Choose(Page().AreaCombo(), 1);
    UserClick(Page().GetDlgItem(CForceIOLDlg::kForcedOnButton));
    block = Block(true);
    for (int byte = 6; byte < 10; ++byte) {
        EXPECT_EQ(block[byte], 0xFF) << byte;
        EXPECT_EQ(block[16 + byte], 0xFF) << byte;
    }
    // Forced off clears the values but keeps the masks: the bytes are held at 0, not released.
    // Byte 10 already belongs to port 1 and must stay unforced.
    UserClick(Page().GetDlgItem(CForceIOLDlg::kForcedOffButton));
    block = Block(true);
    for (int byte = 6; byte < 10; ++byte) {
        EXPECT_EQ(block[byte], 0x00) << byte;
        EXPECT_EQ(block[16 + byte], 0xFF) << byte;
    }
    EXPECT_EQ(block[16 + 10], 0x00);
}

TEST_F(IolinkForcedIoTest, ClicksOnTheFixedPartStepTheChosenByte) {
    Open();
    Choose(Page().SignalCombo(), 1);
    // Painted before the areas are read, so that they are those of the byte just chosen.
    Page().EditList()->viewport()->repaint();
    QPoint bit3;
    for (const ForceCellArea& area : Page().EditList()->GetCellAreas())
        if (area.index == 3) bit3 = area.rect.center();
    // The first click sets only the mask bit, 1 << 3 = 0x08, which forces bit 3 off. The second
    // sets the value bit as well, which forces it on.
    QTest::mouseClick(Page().EditList()->viewport(), Qt::LeftButton, {}, bit3);
    Bytes block = Block(true);
    EXPECT_EQ(block[1], 0x00);
    EXPECT_EQ(block[16 + 1], 0x08);
    Page().EditList()->viewport()->repaint();
    QTest::mouseClick(Page().EditList()->viewport(), Qt::LeftButton, {}, bit3);
    block = Block(true);
    EXPECT_EQ(block[1], 0x08);
    EXPECT_EQ(block[16 + 1], 0x08);
}

TEST_F(IolinkForcedIoTest, ApplySendsTheChosenSideOnly) {
    Open();
    ChooseSide(false);
    CMsgBoxAnswerer answerer;
    // The answer is laid ready before the click, because the click itself opens the question.
    answerer.Answer(IDYES);
    UserClick(Page().GetDlgItem(CForceIOLDlg::kApplyButton));
    // The whole list of calls is compared, so one more call for the input side would fail the
    // test.
    EXPECT_EQ(hub.CallsStartingWith("ComSendData"),
              (std::vector<std::string>{"ComSendData(5122,8,1,4,3,0)", "ComSendData(5022,0,1,0,0,1)"}));
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].text, Text(291));
}

TEST_F(IolinkForcedIoTest, AByteForcedOnlyInTheDeviceCopyIsGrey) {
    // Unit byte 8 is byte 2 of port 0, since 6 + 2 = 8, and so appears in cell (1, 3).
    Bytes values(16, 0);
    Bytes masks(16, 0);
    values[8] = 0x55;
    masks[8] = 0xFF;
    ASSERT_TRUE(hub.Deliver(ForceLine(kMaster, true, values, masks)));
    // The edit copy keeps nothing forced.
    Bytes zeros(32, 0);
    ASSERT_TRUE(hub.SetUnitData(kMaster, DataBlock(zeros.data(), 32, kUnitInputForce, DataBlock::kModeOffset,
                                                   16, DataBlock::kSelectorEdit)));
    Open();
    Choose(Page().AreaCombo(), 1);
    Page().UpdateView();
    CListForceBinary* force = Page().ForceByteList();
    EXPECT_EQ(force->GetCellText(1, 3), "55");
    EXPECT_EQ(force->GetCellText(1, 1), "");
    // The cell's text does not tell its colour, so the list is rendered and the drawn text looked
    // up.
    CDrawnTexts drawn(force->size());
    drawn.Render(*force);
    const CDrawnTexts::Text* text = drawn.Find("55");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->colour, QColor(192, 192, 192));
}

TEST_F(IolinkForcedIoTest, AMasterWaitingForARestartOrWithoutAConnectionDisablesTheButtons) {
    Open(kWaiting);
    for (int id : {1019, 1020, 1021, 1022, 1023}) {
        EXPECT_FALSE(Page().GetDlgItem(id)->isEnabled()) << id;
        EXPECT_EQ(Page().GetDlgItem(id)->toolTip(), Text(441)) << id;
    }
    // Destroyed first, as Open would otherwise build the second page while the old one is still
    // alive.
    page.reset();
    Open(kMaster, 0);
    for (int id : {1019, 1020}) {
        EXPECT_FALSE(Page().GetDlgItem(id)->isEnabled()) << id;
        EXPECT_EQ(Page().GetDlgItem(id)->toolTip(), Text(463)) << id;
    }
    // A missing connection disables fewer buttons than a pending restart does: this one stays
    // usable.
    EXPECT_TRUE(Page().GetDlgItem(1021)->isEnabled());
}

TEST_F(IolinkForcedIoTest, AWindowTornDownWhileShownCallsNothingBack) {
    Open();
    // A port is chosen so that the byte list is on show when the window goes. The calls this makes
    // are cleared, which leaves only those the teardown might cause.
    Choose(Page().AreaCombo(), 1);
    hub.ClearCalls();
    Page().DestroyWindow();
    EXPECT_TRUE(hub.Calls().empty());
}

}  // namespace

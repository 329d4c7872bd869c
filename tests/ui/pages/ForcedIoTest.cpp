/*
 * Drives the force dialog with simulated clicks and typing, then checks the edit copy in the hub,
 * the calls the hub recorded and what the page shows. Tests that use the page start with Open,
 * because the later clicks act on the unit it opened. Changes land in the edit copy first;
 * ComSendData calls appear in these tests only after Apply or All Unit Cancel has been answered
 * with Yes. A force block keeps the values in its first half and the masks, laid out the same way,
 * in its second.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <array>
#include <string>
#include <vector>

#include "data/DataBlock.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/StationLines.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WhenOpen.h"
#include "ui/pages/CForceDlg.h"
#include "ui/pages/CForceList.h"
#include "ui/texts/LoadStringById.h"
#include "ForcedIoFixture.h"

namespace {

// Looks the expected wording up by its id, so a check tells which text the page chose without a
// copy of the wording here.
QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

class ForcedIoTest : public ForcedIoFixture {
protected:
    // Searches by index and side together, since an input and an output cell can share an index. A
    // missing cell marks the test as failed but does not stop it: the caller goes on with a
    // default area, so later failures of the same test may only follow from this one.
    ForceCellArea Cell(uint32_t index, bool input) {
        for (const ForceCellArea& area : Page().EditList()->GetCellAreas())
            if (area.index == index && (area.isInput != 0) == input) return area;
        ADD_FAILURE() << "no cell " << index << (input ? " in" : " out");
        return {};
    }
    void ClickCell(uint32_t index, bool input) {
        // The click is sent to the viewport because the cell rectangles are in its coordinates.
        // The cell is looked up anew for each click, so a layout changed by an earlier Refresh
        // does no harm.
        QTest::mouseClick(Page().EditList()->viewport(), Qt::LeftButton, {},
                          Cell(index, input).rect.center());
        Refresh();
    }
    void Press(int id) {
        UserClick(Page().GetDlgItem(id));
        Refresh();
    }
    // Sends stay listed in the order they were made until hub.ClearCalls(), so a second check
    // within one test needs that call first.
    std::vector<std::string> Sent() const { return hub.CallsStartingWith("ComSendData"); }
    // Types the text into the open editor and ends the input with Enter.
    void EnterValue(const QString& text) {
        QLineEdit* editor = Page().Editor();
        // A failed ASSERT leaves only this helper; the calling test runs on and has to check the
        // outcome itself.
        ASSERT_TRUE(editor->isVisible());
        TypeInto(editor, text);
        CommitWithEnter(editor);
        Refresh();
    }
};

TEST_F(ForcedIoTest, ClicksStepAPointThroughItsStatesInTheEditCopy) {
    Open(kOutput32);
    // The highest points come first in the block: the byte is 3 - point / 8 and the bit is 1 <<
    // point % 8. Point 9 gives byte 3 - 1 = 2 and bit 1 << 1 = 0x02; point 31 gives byte 0 and bit
    // 0x80.
    const struct {
        uint32_t point;
        int byte;
        uint8_t bit;
    } points[] = {{0, 3, 0x01}, {31, 0, 0x80}, {9, 2, 0x02}};
    for (const auto& p : points) {
        // Value and mask after each of three clicks: forced OFF (mask alone), forced ON (both
        // bits), then free again. As the third click clears both bits, the next point starts from
        // an empty block and whole bytes can be compared.
        const std::vector<std::pair<uint8_t, uint8_t>> steps = {{0x00, p.bit}, {p.bit, p.bit}, {0x00, 0x00}};
        for (const auto& [value, mask] : steps) {
            ClickCell(p.point, false);
            const Bytes block = Block(kOutput32, false);
            ASSERT_EQ(block.size(), 8u);
            EXPECT_EQ(block[p.byte], value) << "point " << p.point;
            EXPECT_EQ(block[4 + p.byte], mask) << "point " << p.point;
        }
    }
    // Nine clicks have changed the edit copy by now, and none of them may reach the station.
    EXPECT_TRUE(Sent().empty());

    // A free point whose value bit is set goes to forced OFF.
    ASSERT_TRUE(
        hub.SetUnitData(kOutput32, DataBlock(Bytes{0, 0, 0, 0x04, 0, 0, 0, 0}.data(), 8, kUnitOutputForce,
                                             DataBlock::kModeOffset, 4, DataBlock::kSelectorEdit)));
    Refresh();
    // Point 2 is bit 0x04 of byte 3. The value bit is set and the mask bit is not, so the click
    // must clear the value at index 3 and set the mask at index 3 + 4 = 7.
    ClickCell(2, false);
    EXPECT_EQ(Block(kOutput32, false), (Bytes{0, 0, 0, 0x00, 0, 0, 0, 0x04}));
}

TEST_F(ForcedIoTest, TheUpperListChangesOnlyWithTheReadBack) {
    Open(kOutput32);
    // Two clicks take point 5 to forced ON, which is bit 0x20 of byte 3 in value and mask.
    ClickCell(5, false);
    ClickCell(5, false);
    EXPECT_EQ(Page().DeviceList()->ShownRow().parts[0].forceMask[3], 0x00);
    EXPECT_EQ(Page().EditList()->ShownRow().parts[0].forceMask[3], 0x20);
    // Stands for the station's answer. Until it arrives the device list has to keep the old state,
    // whatever the edit list shows.
    ASSERT_TRUE(hub.Deliver(ForceLine(kOutput32, false, {0, 0, 0, 0x20}, {0, 0, 0, 0x20})));
    Refresh();
    EXPECT_EQ(Page().DeviceList()->ShownRow().parts[0].forceMask[3], 0x20);
    EXPECT_EQ(Page().DeviceList()->ShownRow().parts[0].forceValue[3], 0x20);
}

TEST_F(ForcedIoTest, UnitButtonsFillBothEditBlocksAndApplySendsAfterTheQuestion) {
    Open(kInOut8);
    // Each button overwrites the result of the one before on both sides. Unit Cancel comes last,
    // so the blocks that Apply sends further down are zero.
    const struct {
        int button;
        uint8_t value;
        uint8_t mask;
    } buttons[] = {{CForceDlg::kForcedOnButton, 0xFF, 0xFF},
                   {CForceDlg::kForcedOffButton, 0x00, 0xFF},
                   {CForceDlg::kUnitCancelButton, 0x00, 0x00}};
    for (const auto& b : buttons) {
        Press(b.button);
        EXPECT_EQ(Block(kInOut8, true), (Bytes{b.value, b.mask})) << b.button;
        EXPECT_EQ(Block(kInOut8, false), (Bytes{b.value, b.mask})) << b.button;
    }
    EXPECT_TRUE(Sent().empty());

    CMsgBoxAnswerer answerer;
    // Answers are used up in order: the first Apply gets No and must send nothing, the second gets
    // Yes.
    answerer.Answer(IDNO).Answer(IDYES);
    Press(CForceDlg::kApplyButton);
    EXPECT_TRUE(Sent().empty());
    Press(CForceDlg::kApplyButton);
    // Two calls go out per side, the input block before the output block. The 2 and the 1 in the
    // first call of a pair match the block's size and the offset of its mask.
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"ComSendData(5121,2,2,1,3,0)", "ComSendData(5021,0,2,0,0,1)",
                                        "ComSendData(5122,2,2,1,3,0)", "ComSendData(5022,0,2,0,0,1)"}));
    ASSERT_EQ(answerer.Seen().size(), 2u);
    const SeenMsgBox& box = answerer.Seen()[0];
    EXPECT_EQ(box.caption, "KSVTools ");
    EXPECT_EQ(box.text, Text(291));
    EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO}));
    // With No as the default, pressing Enter in the box sends nothing.
    EXPECT_EQ(box.defaultButton, IDNO);
    EXPECT_EQ(box.icon, QMessageBox::Information);
}

TEST_F(ForcedIoTest, AllUnitCancelReleasesEveryUnitButSendsNothingToAMasterWaitingForARestart) {
    Open(kInOut8);
    // Forces whole blocks directly in the edit copy, including those of the waiting master, so
    // that the zeros checked later can only come from the button.
    for (uint8_t unit : {kOutput32, kInOut8, kAnalogIn4, kIolinkWaiting}) {
        for (const bool input : {true, false}) {
            const auto size = static_cast<uint16_t>(Block(unit, input).size());
            // A unit without points on this side has an empty block and nothing to force.
            if (size == 0) continue;
            std::array<uint8_t, kLargestBlock> forced;
            forced.fill(0xFF);
            ASSERT_TRUE(hub.SetUnitData(unit, DataBlock(forced.data(), size, input ? kUnitInputForce : kUnitOutputForce,
                                                        DataBlock::kModeOffset, static_cast<uint16_t>(size / 2),
                                                        DataBlock::kSelectorEdit)));
        }
    }
    // Removes what the setup recorded, so the calls checked below belong to the button alone.
    hub.ClearCalls();
    CMsgBoxAnswerer answerer;
    answerer.Answer(IDYES);
    Press(CForceDlg::kAllUnitCancelButton);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    // The notice about the waiting master stands on its own line before the question.
    EXPECT_EQ(answerer.Seen()[0].text, Text(478) + "\r\n" + Text(466));
    // The waiting master's edit copy is cleared like the others; only the sending leaves it out.
    for (uint8_t unit : {kOutput32, kInOut8, kAnalogIn4, kIolinkWaiting})
        for (const bool input : {true, false})
            for (uint8_t byte : Block(unit, input)) EXPECT_EQ(byte, 0) << int(unit);
    const std::vector<std::string> sent = Sent();
    // Eight pairs go out although the loop above forced only three units besides the waiting
    // master, so units it never touched are released as well. The order of the calls is part of
    // the check.
    EXPECT_EQ(sent,
              (std::vector<std::string>{
                  "ComSendData(5122,8,1,4,3,0)", "ComSendData(5022,0,1,0,0,1)", "ComSendData(5121,2,2,1,3,0)",
                  "ComSendData(5021,0,2,0,0,1)", "ComSendData(5122,2,2,1,3,0)", "ComSendData(5022,0,2,0,0,1)",
                  "ComSendData(5121,16,3,8,3,0)", "ComSendData(5021,0,3,0,0,1)",
                  "ComSendData(5121,8,4,4,3,0)", "ComSendData(5021,0,4,0,0,1)", "ComSendData(5121,4,5,2,3,0)",
                  "ComSendData(5021,0,5,0,0,1)", "ComSendData(5122,4,5,2,3,0)", "ComSendData(5022,0,5,0,0,1)",
                  "ComSendData(5122,4,7,2,3,0)", "ComSendData(5022,0,7,0,0,1)"}));

    // Without a master waiting, the text is the question alone; No sends nothing.
    ASSERT_TRUE(hub.Deliver(UnitStatusLine(kIolinkWaiting, 0)));
    // Sent() would otherwise still list the calls of the first press.
    hub.ClearCalls();
    answerer.Answer(IDNO);
    Press(CForceDlg::kAllUnitCancelButton);
    // The answerer is the same one as before and keeps the earlier box, hence back() and not the
    // first entry.
    EXPECT_EQ(answerer.Seen().back().text, Text(466));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ForcedIoTest, AnalogChannelsTakeTheirValueFromTheEditor) {
    Open(kAnalogIn4);
    EXPECT_FALSE(Page().GetDlgItem(CForceDlg::kForcedOnButton)->isEnabled());
    EXPECT_FALSE(Page().GetDlgItem(CForceDlg::kForcedOffButton)->isEnabled());
    // Four characters are read as hex, six either as 0x with four hex digits or as a decimal
    // number. Decimal 123456 is 0x1E240, and its low 16 bits, 0xE240, are what is stored.
    const struct {
        const char* text;
        uint16_t word;
    } accepted[] = {{"7FFF", 0x7FFF}, {"12AB", 0x12AB}, {"0x12AB", 0x12AB}, {"123456", 0xE240}};
    for (const auto& entry : accepted) {
        ClickCell(1, true);
        EnterValue(entry.text);
        EXPECT_FALSE(Page().Editor()->isVisible()) << entry.text;
        const Bytes block = Block(kAnalogIn4, true);
        ASSERT_EQ(block.size(), 16u);
        // A channel takes two bytes, high byte first, at twice its index: channel 1 has its value
        // at 2 and 3 and its mask at 8 + 2 and 8 + 3. Forcing a channel sets its whole mask word.
        EXPECT_EQ(block[2] << 8 | block[3], entry.word) << entry.text;
        EXPECT_EQ(block[8 + 2] << 8 | block[8 + 3], 0xFFFF) << entry.text;
        EXPECT_EQ(block[0] | block[8], 0) << "channel 0 untouched";
    }
    const Bytes before = Block(kAnalogIn4, true);
    const struct {
        const char* text;
        unsigned message;
    } refused[] = {{"12345", 340}, {"0xZZ12", 292}, {"9e9999", 292}, {"-1e308", 292}};
    for (const auto& entry : refused) {
        ClickCell(2, true);
        // A new answerer for each entry starts the count of boxes at zero.
        CMsgBoxAnswerer answerer;
        answerer.Answer(IDOK);
        EnterValue(entry.text);
        ASSERT_EQ(answerer.Seen().size(), 1u) << entry.text;
        EXPECT_EQ(answerer.Seen()[0].text, Text(entry.message)) << entry.text;
        EXPECT_EQ(answerer.Seen()[0].caption, "KSVTools ");
        EXPECT_TRUE(Page().Editor()->isVisible()) << entry.text;
        EXPECT_EQ(Page().Editor()->text(), entry.text);
        EXPECT_EQ(Block(kAnalogIn4, true), before) << entry.text;
        // Closes the editor that the refusal left open, so the next round opens its own.
        QTest::keyClick(Page().Editor(), Qt::Key_Escape);
    }
}

TEST_F(ForcedIoTest, ABadValueIsReportedOnceAndEscapeLeavesTheEditorWithTheOldValue) {
    Open(kAnalogIn4);
    ClickCell(2, true);
    const QString old = Page().Editor()->text();
    const Bytes before = Block(kAnalogIn4, true);
    CMsgBoxAnswerer answerer;
    answerer.Answer(IDOK);
    EnterValue(QStringLiteral("zz"));
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("Enter 2 bytes data."));
    // The typed text stays for correction, with the keys in the editor.
    ASSERT_TRUE(Page().Editor()->isVisible());
    EXPECT_EQ(Page().Editor()->text(), QStringLiteral("zz"));
    // The window's focus widget is asked for, which gives an answer even when the test window is
    // not the active one.
    EXPECT_EQ(Page().Window()->window()->focusWidget(), Page().Editor());

    QTest::keyClick(Page().Editor(), Qt::Key_Escape);
    Refresh();
    EXPECT_FALSE(Page().Editor()->isVisible());
    EXPECT_FALSE(Page().ValueDialogButton()->isVisible());
    // Still one box: leaving with Escape must not check the bad text a second time.
    EXPECT_EQ(answerer.Seen().size(), 1u);
    EXPECT_TRUE(hub.CallsStartingWith("SetUnitData").empty());
    EXPECT_EQ(Block(kAnalogIn4, true), before);
    // The channel opens again on the value it had.
    ClickCell(2, true);
    EXPECT_EQ(Page().Editor()->text(), old);
    QTest::keyClick(Page().Editor(), Qt::Key_Escape);
    EXPECT_FALSE(Page().Editor()->isVisible());
}

// A click elsewhere ends an edit whose text is no value: it is reported once in all, nothing is
// written, and the button under the click does not act.
TEST_F(ForcedIoTest, AClickElsewhereEndsABadEditWithOneMessageAndNoWrite) {
    const struct {
        const char* name;
        bool enterFirst;
        int button;
    } cases[] = {
        {"Enter, OK, Unit Cancel", true, CForceDlg::kUnitCancelButton},
        {"Enter, OK, All Unit Cancel", true, CForceDlg::kAllUnitCancelButton},
        {"Enter, OK, Apply", true, CForceDlg::kApplyButton},
        {"Unit Cancel without Enter", false, CForceDlg::kUnitCancelButton},
    };
    Open(kAnalogIn4);
    for (const auto& c : cases) {
        const Bytes before = Block(kAnalogIn4, true);
        ClickCell(2, true);
        // Cleared after the cell click, so that only what ending the edit causes is counted.
        hub.ClearCalls();
        CMsgBoxAnswerer answerer;
        answerer.Answer(IDOK);
        // With Enter the message comes before the button is clicked, without it the click itself
        // brings it up. Both ways must end with one box.
        if (c.enterFirst) {
            EnterValue(QStringLiteral("zz"));
        } else {
            TypeInto(Page().Editor(), QStringLiteral("zz"));
        }
        Press(c.button);
        EXPECT_FALSE(Page().Editor()->isVisible()) << c.name;
        // This also shows that the button did not act: the question of Apply or All Unit Cancel
        // would be a second box.
        ASSERT_EQ(answerer.Seen().size(), 1u) << c.name;
        EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("Enter 2 bytes data.")) << c.name;
        EXPECT_TRUE(hub.CallsStartingWith("SetUnitData").empty()) << c.name;
        EXPECT_TRUE(Sent().empty()) << c.name;
        EXPECT_EQ(Block(kAnalogIn4, true), before) << c.name;
        // The next click is the button's own.
        if (c.button == CForceDlg::kUnitCancelButton) {
            Press(c.button);
            EXPECT_FALSE(hub.CallsStartingWith("SetUnitData").empty()) << c.name;
        }
    }
}

TEST_F(ForcedIoTest, ParsingRefusesWhatIsNotATwoByteNumber) {
    // Length is judged before content: five characters or none give kNotTwoBytes, while GHIJ has a
    // fitting length and fails as a number. Six characters may be any decimal notation, so 1.5e+3
    // gives 1500 and -00001 wraps to 0xFFFF. 9.3e18 is just above the signed 64-bit limit of about
    // 9.22e18 and is refused, as are infinity and NaN.
    const struct {
        const char* text;
        CForceDlg::ParseResult result;
        uint16_t value;
    } cases[] = {
        {"7FFF", CForceDlg::ParseResult::kValue, 0x7FFF},
        {"0x12ab", CForceDlg::ParseResult::kValue, 0x12AB},
        {"065535", CForceDlg::ParseResult::kValue, 0xFFFF},
        {"1.5e+3", CForceDlg::ParseResult::kValue, 1500},
        {"-00001", CForceDlg::ParseResult::kValue, 0xFFFF},
        {"12345", CForceDlg::ParseResult::kNotTwoBytes, 0},
        {"", CForceDlg::ParseResult::kNotTwoBytes, 0},
        {"9e9999", CForceDlg::ParseResult::kNotNumber, 0},
        {"-1e308", CForceDlg::ParseResult::kNotNumber, 0},
        {"9.3e18", CForceDlg::ParseResult::kNotNumber, 0},
        {"-inf00", CForceDlg::ParseResult::kNotNumber, 0},
        {"nan000", CForceDlg::ParseResult::kNotNumber, 0},
        {"GHIJ", CForceDlg::ParseResult::kNotNumber, 0},
        {"0x 123", CForceDlg::ParseResult::kNotNumber, 0},
    };
    for (const auto& c : cases) {
        uint16_t value = 0;
        EXPECT_EQ(CForceDlg::ParseForceValueText(QString::fromLatin1(c.text), value), c.result) << c.text;
        if (c.result == CForceDlg::ParseResult::kValue) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(ForcedIoTest, ADisabledChannelTakesNoClick) {
    Open(kAnalogIn2);
    // The disabled channel shows up as a missing cell area: only channel 0 offers a place to
    // click.
    const std::vector<ForceCellArea> cells = Page().EditList()->GetCellAreas();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].index, 0u);
}

TEST_F(ForcedIoTest, SetAllInTheValueDialogWritesEveryChannelOfTheSide) {
    Open(kAnalogIn4);
    ClickCell(1, true);
    ASSERT_TRUE(Page().ValueDialogButton()->isVisible());
    AForceTransDlg& dialog = Page().ValueDialog();
    // The steps are registered before the click that opens the dialog, because they have to run
    // while it is open.
    WhenOpen(dialog, [&dialog] {
        // In this mode the text is read as decimal: 1000 becomes 0x03E8, where the page's own
        // editor would take the same four characters as hex.
        ChooseItemByClickAt(dialog.ModeCombo(), 2);
        TypeInto(dialog.ValueEdit(), QStringLiteral("1000"));
        ASSERT_TRUE(dialog.SetAllCheck()->isEnabled());
        UserClick(dialog.SetAllCheck());
        UserClick(dialog.OkButton());
    });
    UserClick(Page().ValueDialogButton());
    Refresh();
    // Four channels of two bytes, each 0x03E8, then eight mask bytes.
    EXPECT_EQ(Block(kAnalogIn4, true), (Bytes{0x03, 0xE8, 0x03, 0xE8, 0x03, 0xE8, 0x03, 0xE8, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(Page().Editor()->isVisible());
    EXPECT_FALSE(Page().ValueDialogButton()->isVisible());
}

TEST_F(ForcedIoTest, AnAnalogOutputChannelIsPlacedWithinTheOutputBlock) {
    Open(kAnalogInOut);
    ClickCell(0, false);
    EnterValue("0x0123");
    EXPECT_EQ(Block(kAnalogInOut, false), (Bytes{0x01, 0x23, 0xFF, 0xFF}));
    // The input block of the same unit must stay zero, so the channel's place is counted within
    // its own side.
    EXPECT_EQ(Block(kAnalogInOut, true), (Bytes{0, 0, 0, 0}));

    ClickCell(0, false);
    AForceTransDlg& dialog = Page().ValueDialog();
    WhenOpen(dialog, [&dialog] {
        ChooseItemByClickAt(dialog.ModeCombo(), 2);
        TypeInto(dialog.ValueEdit(), QStringLiteral("100"));
        UserClick(dialog.SetAllCheck());
        UserClick(dialog.OkButton());
    });
    UserClick(Page().ValueDialogButton());
    // Decimal 100 is 0x0064. Set All covers the side of the open cell only, so the input block
    // checked next is still zero.
    EXPECT_EQ(Block(kAnalogInOut, false), (Bytes{0x00, 0x64, 0xFF, 0xFF}));
    EXPECT_EQ(Block(kAnalogInOut, true), (Bytes{0, 0, 0, 0}));
}

TEST_F(ForcedIoTest, TheTipAndTheHandFollowTheCellUnderTheMouse) {
    Open(kOutput32);
    // One click leaves point 4 forced OFF and two leave point 6 forced ON, while point 3 stays
    // free; the three tips below differ accordingly.
    ClickCell(4, false);
    ClickCell(6, false);
    ClickCell(6, false);
    CForceList* list = Page().EditList();
    const struct {
        uint32_t point;
        unsigned tip;
    } cells[] = {{3, 450}, {4, 410}, {6, 409}};
    for (const auto& c : cells) {
        QTest::mouseMove(list->viewport(), Cell(c.point, false).rect.center());
        EXPECT_EQ(list->toolTip(), Text(c.tip)) << c.point;
        EXPECT_EQ(list->HotCell(), c.point);
        EXPECT_EQ(list->viewport()->cursor().shape(), Qt::PointingHandCursor);
    }
    // A spot in the lower left corner, away from the cells, must drop both the hot cell and the
    // hand.
    QTest::mouseMove(list->viewport(), QPoint(2, list->viewport()->height() - 2));
    EXPECT_EQ(list->HotCell(), CForceList::kNoHotCell);
    EXPECT_NE(list->viewport()->cursor().shape(), Qt::PointingHandCursor);

    Open(kAnalogIn4);
    ClickCell(0, true);
    EnterValue("0001");
    QTest::mouseMove(Page().EditList()->viewport(), Cell(0, true).rect.center());
    // A forced analog channel gets the same tip as a point forced ON.
    EXPECT_EQ(Page().EditList()->toolTip(), Text(409));
}

TEST_F(ForcedIoTest, APaintAfterTheUnitsWereDroppedDrawsNothingOfThem) {
    Open(kOutput32);
    ClickCell(3, false);
    // Makes sure there were cells at first; otherwise the empty lists below would prove nothing.
    ASSERT_FALSE(Page().EditList()->GetCellAreas().empty());
    // A reconnect: the hub now knows only a terminal; the page has not refreshed yet.
    hub.Model().ClearUnits();
    ASSERT_TRUE(hub.Deliver(UnitOrderLine({0x07000000})));
    // repaint() draws at once, before any Refresh, so the list still holds rows of units that the
    // hub has dropped.
    Page().EditList()->viewport()->repaint();
    Page().DeviceList()->viewport()->repaint();
    EXPECT_TRUE(Page().EditList()->GetCellAreas().empty());
    EXPECT_TRUE(Page().DeviceList()->GetCellAreas().empty());
    Refresh();
    EXPECT_TRUE(Page().EditList()->GetCellAreas().empty());
    EXPECT_FALSE(Page().EditList()->ShownRow().parts[0].IsUsed());
}

TEST_F(ForcedIoTest, WithoutAConnectionApplyAndAllUnitCancelAreDisabled) {
    Open(kOutput16, 0);
    for (int id : {CForceDlg::kApplyButton, CForceDlg::kAllUnitCancelButton}) {
        EXPECT_FALSE(Page().GetDlgItem(id)->isEnabled()) << id;
        EXPECT_EQ(Page().GetDlgItem(id)->toolTip(), Text(463)) << id;
    }
    // Forcing only changes the edit copy, so it stays possible without a connection.
    EXPECT_TRUE(Page().GetDlgItem(CForceDlg::kForcedOnButton)->isEnabled());
}

}  // namespace

/*
 * Presses the settings page's buttons and checks what reaches the unit's edit copy and what is
 * sent to the device. Values get into the edit copy through the page's own editors or through
 * WriteEdit, which goes past the page, so UpdateView must follow before a button's state is read.
 * Revert and factory default stay within the edit copy, while transfer queues the sending.
 */
#include <QAbstractButton>
#include <QTest>

#include "data/DataBlock.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/lists/SettingsPageFixture.h"
#include "ui/lists/pages/SettingsStation.h"

namespace {

using namespace SettingsStation;

class SettingsActionsTest : public SettingsPageFixture {
protected:
    QAbstractButton* Button(int id) { return qobject_cast<QAbstractButton*>(page->GetDlgItem(id)); }
    // The id must name a button of the open page, since Button gives null for anything else.
    void Press(int id) { QTest::mouseClick(Button(id), Qt::LeftButton); }
    void WriteEdit(int offset, std::vector<uint8_t> bytes) {
        hub.Model().SetUnitData(
            page->UnitNumber(),
            DataBlock(bytes.data(), static_cast<uint16_t>(bytes.size()), kUnitSettings,
                      DataBlock::kModeViewOffset, static_cast<uint16_t>(offset), DataBlock::kSelectorEdit));
    }
};

TEST_F(SettingsActionsTest, BatchChoiceWritesEveryChannelAndRevertTogglesAllOfThem) {
    Open(2, kAnalog4);
    ClickBatchBox();
    ClickValue(RowOf(18, 0));
    Choose(QStringLiteral("DC 0～5 V"));
    EXPECT_EQ(EditBytes(40, 4), (std::vector<uint8_t>{3, 3, 3, 3}));
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(SetValue(18, channel), QStringLiteral("DC 0～5 V"));

    // The first revert brings back the bytes from before the choice and the second brings back the
    // choice, so the button swaps two states of all four channels at once.
    Press(CListTmpDlg::kChannelRevertButton);
    EXPECT_EQ(EditBytes(40, 4), (std::vector<uint8_t>{0, 2, 3, 4}));
    Press(CListTmpDlg::kChannelRevertButton);
    EXPECT_EQ(EditBytes(40, 4), (std::vector<uint8_t>{3, 3, 3, 3}));
    // The device copy never changes.
    EXPECT_EQ(SettingsStation::Settings(hub, kAnalog4, 40, 4, true), (std::vector<uint8_t>{0, 2, 3, 4}));
}

TEST_F(SettingsActionsTest, BatchNumberWritesEveryChannel) {
    Open(2, kAnalog4);
    ClickBatchBox();
    ClickValue(RowOf(25, 0));
    // 1000 is 0x03E8, stored high byte first.
    EnterInto(page->NumberEditor(), QStringLiteral("1000"));
    // Setting 25: 8 bytes from 128, 16 bits per channel.
    EXPECT_EQ(EditBytes(128, 8), (std::vector<uint8_t>{0x03, 0xE8, 0x03, 0xE8, 0x03, 0xE8, 0x03, 0xE8}));
}

TEST_F(SettingsActionsTest, FactoryDefaultResetsThePageGroupsInTheEditCopyOnly) {
    struct Case {
        int pageKind;
        uint8_t unit;
        int connection;
        std::vector<std::string> resets;
    } cases[] = {
        {0, kOpcUa, 1, {"ResetUnitSettings(0,255)", "ResetUnitSettings(0,254)"}},
        {0, kOpcUa, 2, {"ResetUnitSettings(0,255)"}},
        {1, kDigitalInOut, 1, {"ResetUnitSettings(3,1)"}},
    };
    for (const Case& c : cases) {
        Open(c.pageKind, c.unit, c.connection);
        const std::vector<uint8_t> device = SettingsStation::Settings(hub, c.unit, 0, 256, true);
        Press(CListTmpDlg::kFactoryDefaultButton);
        // The whole list of reset calls is compared, so the case with connection 2 also fails if
        // it makes the second reset that connection 1 does.
        EXPECT_EQ(hub.CallsStartingWith("ResetUnitSettings"), c.resets);
        EXPECT_TRUE(hub.CallsStartingWith("ComSendData").empty());
        EXPECT_EQ(SettingsStation::Settings(hub, c.unit, 0, 256, true), device);
        EXPECT_TRUE(page->HasSnapshot());
        page->Window()->hide();
    }
}

TEST_F(SettingsActionsTest, TransferShowsASharedNoteOnceThenQueuesTheWriteAndTheReadBack) {
    Open(0, kOpcUa);
    WriteEdit(48, {10, 0, 0, 1});
    WriteEdit(52, {255, 255, 0, 0});
    page->UpdateView();
    ASSERT_TRUE(Button(CListTmpDlg::kTransferButton)->isEnabled());
    CMsgBoxAnswerer answerer;
    // The answer is queued before the press because the note opens during it. Two edited settings
    // must still give a single box, whose text holds a line break.
    answerer.Answer(1);
    Press(CListTmpDlg::kTransferButton);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_TRUE(answerer.Seen()[0].text.contains(QStringLiteral("\r\n")));
    EXPECT_EQ(hub.CallsStartingWith("ComSendData"),
              (std::vector<std::string>{"ComSendData(3110,0,0,0,3,0)", "ComSendData(3010,0,0,0,0,1)"}));
}

TEST_F(SettingsActionsTest, TransferIsEnabledOnlyWhileItemsDifferAndConnected) {
    Open(0, kOpcUa);
    QAbstractButton* transfer = Button(CListTmpDlg::kTransferButton);
    EXPECT_FALSE(transfer->isEnabled());
    WriteEdit(20, {0x11});
    page->UpdateView();
    EXPECT_TRUE(transfer->isEnabled());
    page->NotifyState(0, 0);
    page->UpdateView();
    EXPECT_FALSE(transfer->isEnabled());
    page->NotifyState(0, 2);
    // The connection is back, so only the edit copy matters here: 0x10 is the byte it held at
    // first, and with no item differing the button goes off again.
    WriteEdit(20, {0x10});
    page->UpdateView();
    EXPECT_FALSE(transfer->isEnabled());
}

}  // namespace

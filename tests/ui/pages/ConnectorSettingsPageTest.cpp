/*
 * Tests the settings page that groups a digital unit's settings by connector. Each page test opens
 * the page for one unit of the fixture's station, acts through its list, combo box or buttons,
 * then checks list cells or the calls the hub recorded. The page shows an edit copy held in the
 * hub's model, so a test that changes that copy directly calls UpdateView before reading the list
 * again.
 */
#include <QAbstractButton>
#include <QTest>

#include "data/DataBlock.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/SettingsPagesStation.h"
#include "ui/kit/UserChoice.h"
#include "ui/pages/SetConnectorDlg.h"
#include "ui/pages/SettingsPagesFixture.h"

namespace {

using namespace SettingsPagesStation;

class ConnectorSettingsPageTest : public SettingsPagesFixture {
protected:
    SetConnectorDlg& OpenConnectorPage(uint8_t unit, int connection = 1) {
        return Open<SetConnectorDlg>(unit, connection);
    }
    // A group's header row has an empty first cell and an item row has its number there, so the
    // empty cells count the connectors.
    int Headers() const {
        int headers = 0;
        for (const QString& number : Column(0)) headers += number.isEmpty() ? 1 : 0;
        return headers;
    }
};

TEST_F(ConnectorSettingsPageTest, ConnectorsFollowTheConnectorKindOfDigitalUnits) {
    // The word decides how many points share a connector: 0x2C080200 puts two on each (16 / 2 =
    // 8), 0x2C680200 four (16 / 4 = 4) and 0x2C280200 one. Zero points must yield zero connectors.
    const struct {
        uint32_t word;
        int points;
        int connectors;
    } cases[] = {
        {0x2C080200, 16, 8},  {0x2C680200, 16, 4}, {0x2C280200, 16, 16}, {0x2B180101, 8, 4},
        {0x2B280100, 8, 8},   {0xD3000208, 8, 8},  {0x6C000002, 16, 16}, {0x2D680400, 32, 8},
        {0x2C480200, 16, 16}, {0x2C080200, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetConnectorDlg::ConnectorCount(c.word, c.points), c.connectors) << std::hex << c.word;
}

TEST_F(ConnectorSettingsPageTest, OneItemPerConnectorShowsEveryRowAndMoreStartClosed) {
    const struct {
        uint8_t unit;
        int groups;
        int items;
        int visible;
    } cases[] = {
        {kDigitalIn16, 8, 1, 16},
        {kDigitalIn16Block, 4, 1, 8},
        {kDigitalInM8, 8, 1, 16},
        {kDigitalInOut, 4, 2, 4},
    };
    for (const auto& c : cases) {
        OpenConnectorPage(c.unit);
        page->UpdateView();
        // RowCount includes the rows of closed groups, GetItemCount does not: kDigitalInOut has 4
        // * (2 + 1) = 12 rows but shows only its 4 headers.
        EXPECT_EQ(List().RowCount(), c.groups * (c.items + 1)) << int(c.unit);
        EXPECT_EQ(List().GetItemCount(), c.visible) << int(c.unit);
        EXPECT_EQ(Headers(), c.groups) << int(c.unit);
        // The last visible row is an item where groups start open and a header where they start
        // closed; both carry the connector number, which counts from 0.
        const QStringList last = Row(List().GetItemCount() - 1);
        EXPECT_EQ(last[1], QString::asprintf("%2d", c.groups - 1)) << int(c.unit);
        if (c.items == 1) {
            EXPECT_EQ(last[0], QStringLiteral(" 1"));
            EXPECT_FALSE(last[2].isEmpty());
            EXPECT_FALSE(last[4].isEmpty());
        }
        page->Window()->hide();
    }
}

TEST_F(ConnectorSettingsPageTest, AClosedGroupOpensOnItsItemsNumberedFromOne) {
    OpenConnectorPage(kDigitalInOut);
    page->UpdateView();
    // Row 3 is the closed header of connector 3; opening it adds its two items beneath, so 4
    // visible rows become 6.
    ClickRow(3);
    ASSERT_EQ(List().GetItemCount(), 6);
    EXPECT_EQ(Row(4).mid(0, 2), (QStringList{QStringLiteral(" 1"), QStringLiteral(" 3")}));
    EXPECT_EQ(Row(5).mid(0, 2), (QStringList{QStringLiteral(" 2"), QStringLiteral(" 3")}));
    EXPECT_NE(Row(4)[2], Row(5)[2]);
}

TEST_F(ConnectorSettingsPageTest, TheColumnsAreConnectorAndUnitSettings) {
    OpenConnectorPage(kDigitalIn16Block);
    EXPECT_EQ(Headings(), (QStringList{QStringLiteral("NO."), QStringLiteral("Connector"), QStringLiteral(" Unit SETS "),
                                       QStringLiteral("Current value"), QStringLiteral("Set value")}));
}

TEST_F(ConnectorSettingsPageTest, FactoryDefaultResetsTheConnectorGroup) {
    OpenConnectorPage(kDigitalIn16);
    Press(CListTmpDlg::kFactoryDefaultButton);
    // Factory default works on the hub's settings alone: nothing goes out to the unit, and Revert
    // is available afterwards.
    EXPECT_EQ(hub.CallsStartingWith("ResetUnitSettings"), std::vector<std::string>{"ResetUnitSettings(1,1)"});
    EXPECT_TRUE(Sends().empty());
    EXPECT_TRUE(Button(CListTmpDlg::kRevertButton)->isEnabled());
}

TEST_F(ConnectorSettingsPageTest, ApplyIsEnabledForAChangeWhileConnectedAndQueuesTheWriteAndReadBack) {
    OpenConnectorPage(kDigitalIn16, 0);
    EXPECT_FALSE(Button(CListTmpDlg::kTransferButton)->isEnabled());
    EXPECT_EQ(Button(CListTmpDlg::kTransferButton)->toolTip(), QStringLiteral("No communication with KS."));
    std::vector<uint8_t> image = Settings(kDigitalIn16);
    // Every connector's setting to its other choice.
    for (uint8_t& byte : image) byte = static_cast<uint8_t>(~byte);
    hub.Model().SetUnitData(kDigitalIn16, DataBlock(image.data(), 256, kUnitSettings, DataBlock::kModeViewOffset, 0,
                                                    DataBlock::kSelectorEdit));
    page->NotifyState(0, 1);
    page->UpdateView();
    ASSERT_TRUE(Button(CListTmpDlg::kTransferButton)->isEnabled());
    hub.ClearCalls();
    Press(CListTmpDlg::kTransferButton);
    EXPECT_EQ(Sends(), (std::vector<std::string>{"ComSendData(3110,0,1,0,3,0)", "ComSendData(3010,0,1,0,0,1)"}));
}

TEST_F(ConnectorSettingsPageTest, RevertStoresTheSnapshotIntoEveryConnector) {
    OpenConnectorPage(kDigitalIn16Block);
    page->UpdateView();
    const QStringList original = Column(4);
    // Headers and items alternate in this unit's list, so row 3 is the item of connector 1 and
    // column 4 its set value.
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, List().GetCellRect(3, 4).center());
    CCloseUpComboBox* combo = page->ChoiceEditor();
    ASSERT_TRUE(combo->isVisible());
    ChooseItemByClickAt(combo, combo->currentIndex() == 0 ? 1 : 0);
    page->UpdateView();
    ASSERT_NE(Column(4), original);
    // Behind the page's back every byte of the edit copy changes.
    std::vector<uint8_t> image(256, 0xFF);
    // With all bytes changed, not just the one edited above, undoing that single choice is not
    // enough for Revert to pass.
    hub.Model().SetUnitData(kDigitalIn16Block, DataBlock(image.data(), 256, kUnitSettings,
                                                         DataBlock::kModeViewOffset, 0, DataBlock::kSelectorEdit));
    page->UpdateView();
    ASSERT_NE(Column(4), original);
    Press(CListTmpDlg::kRevertButton);
    // Read without an UpdateView, so Revert has to bring the list up to date by itself.
    EXPECT_EQ(Column(4), original);
}

}  // namespace

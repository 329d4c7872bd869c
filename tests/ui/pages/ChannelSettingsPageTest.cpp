/*
 * Drives the channel settings page CSetCHDlg with clicks against a fake hub and checks its cells,
 * its buttons, the message boxes and the commands it sends. Each test opens the page for one or
 * more units through OpenChannelPage, acts on it, and compares what the list shows with the hub's
 * settings or recorded calls. Two hub variants are swapped in through SetDataIF to make a mail or
 * a write fail. Where a dialog is expected, its answer is arranged before the button is pressed.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "ui/dialogs/CSelectCHList.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "data/DataBlock.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/SettingsPagesStation.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/WaitUntil.h"
#include "ui/kit/WhenModalOpens.h"
#include "ui/pages/CSetCHDlg.h"
#include "ui/pages/SettingsPagesFixture.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/UnitCatalogue.h"

namespace {

using namespace SettingsPagesStation;

// A hub that refuses every unit mail, as the hub does for a mail it cannot build.
class CMailRefusingHub : public CFakeHub {
public:
    uint16_t SetUnitMail(int32_t index, UnitMailKind kind, UnitMailParams params) override {
        // The base call keeps the attempt on record, so a test can see the mail that was asked
        // for; the 0 returned afterwards is what tells the page it was refused.
        CFakeHub::SetUnitMail(index, kind, params);
        return 0;
    }
};

// A hub with no link to hand a write to, as the program's hub is once the link has ended: its
// model is a hub of its own with no link, which keeps the write to be told and drops its edit.
class CLinklessHub : public CFakeHub {
public:
    bool ComSendData(SendCmdCode code, SendCmdParams params, SendQueuePosition position) override {
        // The fake's own call records the send, but its result is dropped: the model's answer
        // decides whether the write went out.
        CFakeHub::ComSendData(code, params, position);
        return Model().ComSendData(code, params, position);
    }
    // The model took the write in ComSendData, so the unsent ones must be asked of it too and not
    // of the outer fake.
    std::vector<RefusedWrite> TakeUnsentWrites() override { return Model().TakeUnsentWrites(); }
    bool HasUnsentWrites() override { return Model().HasUnsentWrites(); }
};

// The text must match exactly and the first match wins. A miss is recorded as a test failure
// without ending the test, and the caller receives null.
QPushButton* ButtonTexted(QWidget& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == text) return button;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Picks the ports in the channel-selection dialog and presses OK.
void ChoosePorts(QWidget& window, const std::vector<int>& ports) {
    CSelectCHList* list = nullptr;
    for (QWidget* child : window.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<CSelectCHList*>(child)) list = found;
    // A failed ASSERT leaves this helper alone, before OK is pressed, and it can be used here only
    // because the function returns void.
    ASSERT_NE(list, nullptr);
    // repaint() paints at once, where update() would wait for the event loop, so the hit areas are
    // read after a paint.
    list->repaint();
    for (const int port : ports) {
        for (const CSelectCHList::HitArea& area : list->HitAreas())
            if (area.channel == port) QTest::mouseClick(list, Qt::LeftButton, {}, area.rect.center());
    }
    UserClick(ButtonTexted(window, QStringLiteral("OK")));
}

// Presses the button labelled with text 321, then confirms with OK.
void SelectAllPorts(QWidget& window) {
    QString selectAll;
    UserClick(ButtonTexted(window, LoadStringById(selectAll, 321)));
    UserClick(ButtonTexted(window, QStringLiteral("OK")));
}

class ChannelSettingsPageTest : public SettingsPagesFixture {
protected:
    CSetCHDlg& OpenChannelPage(uint8_t unit, int connection = 1) { return Open<CSetCHDlg>(unit, connection); }
};

TEST_F(ChannelSettingsPageTest, SixteenPointsGiveSixteenClosedGroupsOfThreeItems) {
    OpenChannelPage(kDigitalIn16);
    page->UpdateView();
    // RowCount covers closed groups too: 16 points with a header and 3 items each make 16 * 4 = 64
    // rows. GetItemCount covers the shown ones, here the 16 headers.
    EXPECT_EQ(List().RowCount(), 64);
    ASSERT_EQ(List().GetItemCount(), 16);
    QStringList numbers;
    for (int channel = 0; channel < 16; ++channel) numbers << QString::asprintf("%2d", channel);
    EXPECT_EQ(Column(1), numbers);
    EXPECT_EQ(Column(0), QStringList(16, QString()));

    // Opened from the last group up, every header keeps its row until it is clicked.
    for (int header = 15; header >= 0; --header) ClickRow(header);
    ASSERT_EQ(List().GetItemCount(), 64);
    for (int channel = 0; channel < 16; ++channel) {
        // With all groups open, channel 5 has its header at row 20 and its items at rows 21 to 23.
        // The header leaves the number column empty.
        EXPECT_EQ(Row(channel * 4)[0], QString());
        EXPECT_EQ(Row(channel * 4)[1], QString::asprintf("%2d", channel));
        for (int item = 0; item < 3; ++item) {
            const QStringList row = Row(channel * 4 + 1 + item);
            EXPECT_EQ(row[0], QString::asprintf("%2d", item + 1));
            EXPECT_EQ(row[1], QString::asprintf("%2d", channel));
            EXPECT_FALSE(row[2].isEmpty());
            // Nothing has been edited, so the current and the set value agree.
            EXPECT_EQ(row[3], row[4]);
        }
    }
}

TEST_F(ChannelSettingsPageTest, TheElementColumnIsTheCountUnitAndTheLabelColumnAlwaysChannelSettings) {
    // Two units with different words show that the element heading follows the unit's catalogue
    // entry while the other four stay the same.
    for (const uint8_t unit : {kDigitalIn16, kIolinkMaster}) {
        OpenChannelPage(unit);
        const QStringList headings = Headings();
        ASSERT_EQ(headings.size(), 5);
        EXPECT_EQ(headings[0], QStringLiteral("NO."));
        EXPECT_EQ(headings[1], GetUnitCatalogueEntry(kWords[unit]).countUnitText);
        EXPECT_FALSE(headings[1].isEmpty());
        EXPECT_EQ(headings[2], QStringLiteral(" CH-each SETS "));
        EXPECT_EQ(headings[3], QStringLiteral("Current value"));
        EXPECT_EQ(headings[4], QStringLiteral("Set value"));
        page->Window()->hide();
    }
}

TEST_F(ChannelSettingsPageTest, ApplyWritesAndReadsBackWithoutAQuestionOrNotes) {
    CMsgBoxAnswerer boxes;
    OpenChannelPage(kDigitalIn16);
    std::vector<uint8_t> image = Settings(kDigitalIn16);
    // Inverting each byte makes the edit differ from the station's settings throughout, which
    // gives Apply something to write.
    for (uint8_t& byte : image) byte = static_cast<uint8_t>(~byte);
    hub.Model().SetUnitData(kDigitalIn16, DataBlock(image.data(), 256, kUnitSettings, DataBlock::kModeViewOffset, 0,
                                                    DataBlock::kSelectorEdit));
    page->UpdateView();
    ASSERT_TRUE(Button(CListTmpDlg::kTransferButton)->isEnabled());
    // Cleared after the preparation, so the calls compared below come from the press.
    hub.ClearCalls();
    Press(CListTmpDlg::kTransferButton);
    // The write (3110) has to come before the read-back (3010); both name unit 1.
    EXPECT_EQ(Sends(), (std::vector<std::string>{"ComSendData(3110,0,1,0,3,0)", "ComSendData(3010,0,1,0,0,1)"}));
    EXPECT_TRUE(hub.CallsStartingWith("GetChangedItems").empty());
    EXPECT_TRUE(boxes.Seen().empty());
}

// Apply with no link to send the write: a box over the page names it once the click has returned,
// and the page shows the station's values as the set values, not the edit, from the click on.
TEST_F(ChannelSettingsPageTest, AnApplyTheHubCannotSendIsToldAtOnceAndThePageShowsTheStationsValues) {
    CMsgBoxAnswerer boxes;
    // The answer is set up before the press, since nothing else would close the box.
    boxes.Answer(IDOK);
    CLinklessHub linkless;
    ASSERT_TRUE(linkless.LoadStation(kName));
    OpenChannelPage(kDigitalIn16);
    // The page is opened on the fixture's hub and then switched, so the edit below must go into
    // the linkless hub's model to be seen.
    page->SetDataIF(&linkless);
    DataBlock edit(nullptr, 256, kUnitSettings, DataBlock::kModePlain, 0, DataBlock::kSelectorEdit);
    linkless.Model().GetUnitData(kDigitalIn16, &edit);
    ASSERT_NE(edit.pData, nullptr);
    std::vector<uint8_t> image(edit.pData, edit.pData + edit.wLength);
    for (uint8_t& byte : image) byte = static_cast<uint8_t>(~byte);
    linkless.Model().SetUnitData(kDigitalIn16, DataBlock(image.data(), static_cast<uint16_t>(image.size()),
                                                         kUnitSettings, DataBlock::kModeViewOffset, 0,
                                                         DataBlock::kSelectorEdit));
    page->UpdateView();
    // Opens point 0's group, which puts its three items at rows 1 to 3, the rows read by the
    // lambda and the loop below.
    ClickRow(0);
    const auto setValuesShown = [this] {
        QStringList shown;
        for (int row = 1; row <= 3; ++row) shown << Row(row)[4];
        return shown;
    };
    QStringList current;
    for (int row = 1; row <= 3; ++row) current << Row(row)[3];
    // Without a visible difference beforehand, the equality checked after the press would prove
    // nothing.
    ASSERT_NE(setValuesShown(), current);
    ASSERT_TRUE(Button(CListTmpDlg::kTransferButton)->isEnabled());
    Press(CListTmpDlg::kTransferButton);
    // Checked straight after the press with no wait in between: the station's values must be back
    // before the box is told.
    EXPECT_EQ(setValuesShown(), current);
    // The box opens after the click has returned, so it has to be waited for.
    ASSERT_TRUE(WaitUntil([&boxes] { return !boxes.Seen().empty(); }));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text,
              QStringLiteral("The change to the settings of unit NO.\u206001 was not sent: there is no link to the KS."));
    EXPECT_EQ(boxes.Seen()[0].owner, page->Window());
    // Repeated once the box has been seen, in case telling it brought the edit back.
    EXPECT_EQ(setValuesShown(), current);
}

TEST_F(ChannelSettingsPageTest, FactoryDefaultResetsTheChannelGroupWhateverTheConnection) {
    for (const int connection : {1, 2}) {
        OpenChannelPage(kDigitalIn16, connection);
        Press(CListTmpDlg::kFactoryDefaultButton);
        // The reset is a single call on the hub for unit 1, the same for both connection values.
        EXPECT_EQ(hub.CallsStartingWith("ResetUnitSettings"), std::vector<std::string>{"ResetUnitSettings(1,255)"});
        // The reset by itself sends no command.
        EXPECT_TRUE(Sends().empty());
        page->Window()->hide();
    }
}

TEST_F(ChannelSettingsPageTest, WithoutAConnectionApplyAndWriteDeviceConfigAreDisabledWithTheTip) {
    // Connection 0 stands for no link here; the other tests open the page with 1 or 2.
    OpenChannelPage(kIolinkMaster, 0);
    for (const int id : {int(CListTmpDlg::kTransferButton), int(CSetCHDlg::kWriteDeviceConfigButton)}) {
        EXPECT_FALSE(Button(id)->isEnabled()) << id;
        EXPECT_EQ(Button(id)->toolTip(), QStringLiteral("No communication with KS.")) << id;
    }
    // The state change reaches the page while it is open, and the button must recover and lose its
    // tip without a reopening.
    page->NotifyState(0, 2);
    EXPECT_TRUE(Button(CSetCHDlg::kWriteDeviceConfigButton)->isEnabled());
    EXPECT_EQ(Button(CSetCHDlg::kWriteDeviceConfigButton)->toolTip(), QString());
}

TEST_F(ChannelSettingsPageTest, WriteDeviceConfigIsShownForTheIolinkMasterOnly) {
    const struct {
        uint8_t unit;
        bool shown;
    } cases[] = {{kIolinkMaster, true}, {kDigitalIn16, false}, {kDigitalInOut, false}};
    for (const auto& c : cases) {
        OpenChannelPage(c.unit);
        page->UpdateView();
        EXPECT_EQ(Button(CSetCHDlg::kWriteDeviceConfigButton)->isVisible(), c.shown) << int(c.unit);
        // The label is checked for the units that hide the button as well.
        EXPECT_EQ(Button(CSetCHDlg::kWriteDeviceConfigButton)->text(), QStringLiteral("Write device config."));
        page->Window()->hide();
    }
}

TEST_F(ChannelSettingsPageTest, WriteDeviceConfigMailsTheChosenPortsThenSendsTheMailAndReadsBack) {
    // The mail's last two numbers carry the choice: 0 and 255 for all ports, 1 and a bit mask for
    // single ones. Ports 0 and 2 give bit 0 plus bit 2, 1 + 4 = 5.
    const struct {
        const char* name;
        std::function<void(QWidget&)> choose;
        std::string mail;
    } cases[] = {
        {"all ports", SelectAllPorts, "SetUnitMail(4,15,0,255)"},
        {"ports 0 and 2", [](QWidget& window) { ChoosePorts(window, {0, 2}); }, "SetUnitMail(4,15,1,5)"},
    };
    OpenChannelPage(kIolinkMaster);
    for (const auto& c : cases) {
        hub.ClearCalls();
        // Must be arranged before the press, because a modal dialog holds up the press until it is
        // closed.
        WhenModalOpens(c.choose);
        Press(CSetCHDlg::kWriteDeviceConfigButton);
        EXPECT_EQ(hub.CallsStartingWith("SetUnitMail"), std::vector<std::string>{c.mail}) << c.name;
        // Command E210 sends the mail prepared by SetUnitMail, and 3010 then reads unit 4 back.
        EXPECT_EQ(Sends(), (std::vector<std::string>{"ComSendData(E210,0,4,0,1,0)", "ComSendData(3010,0,4,0,0,1)"}))
            << c.name;
    }
}

TEST_F(ChannelSettingsPageTest, ACancelledChoiceSendsNothingAndARefusedMailOnlyTheReadBack) {
    OpenChannelPage(kIolinkMaster);
    WhenModalOpens([](QWidget& window) {
        QString cancel;
        UserClick(ButtonTexted(window, LoadStringById(cancel, 125)));
    });
    Press(CSetCHDlg::kWriteDeviceConfigButton);
    // The page's refresh may read the hub while the dialog runs; nothing may be mailed or sent.
    EXPECT_TRUE(hub.CallsStartingWith("SetUnitMail").empty());
    // A cancelled dialog also leaves out the read-back, unlike the refused mail below.
    EXPECT_TRUE(Sends().empty());

    CMailRefusingHub refusing;
    ASSERT_TRUE(refusing.LoadStation(kName));
    page->SetDataIF(&refusing);
    // Removes what loading the station and switching the hub recorded, so the exact lists below
    // hold the press's calls.
    refusing.ClearCalls();
    WhenModalOpens(SelectAllPorts);
    Press(CSetCHDlg::kWriteDeviceConfigButton);
    EXPECT_EQ(refusing.CallsStartingWith("SetUnitMail"), std::vector<std::string>{"SetUnitMail(4,15,0,255)"});
    // The mail was asked for but refused, so E210 is missing and the read-back is sent alone.
    EXPECT_EQ(refusing.CallsStartingWith("ComSendData"), std::vector<std::string>{"ComSendData(3010,0,4,0,0,1)"});
}

TEST_F(ChannelSettingsPageTest, BatchChoiceOnEveryPointAndRevertRestoresThemAll) {
    OpenChannelPage(kDigitalIn16);
    page->UpdateView();
    // A snapshot of the settings bytes, compared after the revert to cover points whose groups
    // stay closed.
    const std::vector<uint8_t> before = Settings(kDigitalIn16);
    auto* batch = qobject_cast<QCheckBox*>(page->GetDlgItem(CListTmpDlg::kBatchCheck));
    ASSERT_FALSE(batch->isChecked());
    UserClick(batch);
    // Point 0's header is row 0 and its items take rows 1 to 3, so item 2 is at row 2.
    ClickRow(0);
    const int valueRow = 2;  // item 2 of point 0
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, List().GetCellRect(valueRow, 4).center());
    CCloseUpComboBox* combo = page->ChoiceEditor();
    ASSERT_TRUE(combo->isVisible());
    const QString before0 = List().GetCellText(valueRow, 4);
    // Picks an entry that is not the current one: index 1 if 0 is selected, otherwise 0. Choosing
    // the same entry again would change nothing.
    const int other = combo->currentIndex() == 0 ? 1 : 0;
    const QString chosen = combo->itemText(other);
    ChooseItemByClickAt(combo, other);
    ASSERT_NE(Settings(kDigitalIn16), before);
    page->UpdateView();
    EXPECT_EQ(List().GetCellText(valueRow, 4), chosen);
    // With point 0 open, point 1's header is at row 4 and its items at rows 5 to 7, so its item 2
    // is at row 6. It shows the chosen text although the choice was made on point 0.
    ClickRow(4);  // point 1's group opens under point 0's
    EXPECT_EQ(Row(6)[1], QStringLiteral(" 1"));
    EXPECT_EQ(List().GetCellText(6, 4), chosen);
    Press(CListTmpDlg::kChannelRevertButton);
    // One revert must undo the batch for each point, so the whole snapshot is compared and not
    // just the edited cell.
    EXPECT_EQ(Settings(kDigitalIn16), before);
    page->UpdateView();
    EXPECT_EQ(List().GetCellText(valueRow, 4), before0);
}

}  // namespace

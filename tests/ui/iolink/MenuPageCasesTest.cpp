/*
 * Opens menus of IODD device descriptions on a page and checks, against a simulated station, which
 * rows appear and which requests the page queues for the device. Most tests open a menu, feed
 * device values in with Reply, call UpdateView so the rows take them up, then click or type into a
 * set cell and read the queue. The queue and the hub's call log are shared with opening and
 * earlier entries, so tests clear them just before the step they judge. Whether an entry goes out
 * at once or waits for ApplyAll depends on the sequential setting, which many tests fix first.
 * Where a shipped description lacks a needed case, an edited copy of it is made.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "DerivedIodd.h"
#include "MenuPageFixture.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/IolinkMailReply.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"

namespace {

// These roles pick the menu that Open and MenuOfRole show, so their numbers have to agree with the
// numbering those helpers use.
constexpr int kIdentificationRole = 0;
constexpr int kParameterRole = 1;
constexpr int kObservationRole = 2;

// Looks the file up by its example number; at() throws std::out_of_range for a number that is not
// in the table, so a new example needs an entry here first.
std::string Example(const std::string& number) {
    const std::map<std::string, std::string> files{
        {"10", "IO-Link-10-AllComplexDatatypesDevice-20211215-IODD1.1.xml"},
        {"15", "IO-Link-15-VariableAttributeDevice-20211215-IODD1.1.xml"},
        {"17", "IO-Link-17-ComplexProcessDataDevice-20211215-IODD1.1.xml"},
        {"21", "IO-Link-21-ConditionalMenuDevice-20211215-IODD1.1.xml"}};
    return SharedIodd("community-examples/" + files.at(number));
}

std::string HubFile() { return SharedIodd("devices/Balluff-BNI_IOL-727-S51-P012-20220211-IODD1.1.xml"); }

// The ISDU indexes of the mails, in queue order, with their write flag: "w40" or "r40".
std::vector<std::string> Requests(const std::vector<std::string>& mails) {
    std::vector<std::string> requests;
    // A mail is hex text, two digits a byte. The digit at position 4 is 8 for a write, and
    // positions 8 and 9 hold the index: "49538000410001000D" becomes "w41" and "4953000041000000"
    // becomes "r41". The value itself is dropped, so tests that care about it compare the mail
    // text directly.
    for (const std::string& mail : mails) requests.push_back(std::string(mail[4] == '8' ? "w" : "r").append(mail.substr(8, 2)));
    return requests;
}

class MenuPageCasesTest : public MenuPageFixture {
protected:
    // Enters a value by mouse: a click on the set cell opens the editor, and a click on the list's
    // free surface commits it. It suits cells edited as text, not those that open a combo box. A
    // failed ASSERT leaves just this helper, and the calling test carries on.
    void Store(const QString& name, const QString& text) {
        ClickCell(RowNamed(name), kSet);
        ASSERT_TRUE(page->ValueEdit()->isVisible()) << name.toStdString();
        TypeInto(page->ValueEdit(), text);
        CommitByClickOn(List().viewport());
        // The editor may close a little after the click, so the helper waits for that; otherwise
        // the caller could look at the queue before the entry is finished.
        ASSERT_TRUE(WaitUntil([this] { return !page->ValueEdit()->isVisible(); })) << "the editor stays open";
    }
    // Position in the result equals row number, which lets tests compare names by index.
    QStringList Names() {
        QStringList names;
        for (int row = 0; row < List().GetItemCount(); ++row) names << List().GetCellText(row, kName);
        return names;
    }
    DerivedIodd derived;
};

// One change of the selected channel: the value in place when the menu is built, the value that
// replaces it, and the rows expected after each.
struct ChannelCase {
    const char* name;
    uint8_t atBuild;
    uint8_t later;
    QStringList rowsAtBuild;
    QStringList rowsAfter;
};

// Example 21 shows the rows of the channel that V_X_ChannelConfig selects: the rows follow the
// value at every refresh, none lost and none left over. Both channels' items carry the names of
// their shared record; their values tell them apart.
TEST_F(MenuPageCasesTest, ConditionsChooseTheRowsAtEveryRefresh) {
    const QString select = QStringLiteral("Channel Select=");
    const QString teach = QStringLiteral("Teach In Selection=");
    const QString command = QStringLiteral("System Command=");
    const QString status = QStringLiteral("Teach-In Status=");
    // Rows are written as "name=current value". With no channel selected five rows remain; a
    // selected channel adds two behind the first, making seven.
    const QStringList none{select, teach, command, status, command};
    // Adjustment Value 1 stays empty because the test answers subindex 2 alone; the 11 or 22 in
    // Adjustment Value 2 shows which channel the row belongs to.
    const QStringList one{select, "Adjustment Value 1=", "Adjustment Value 2=11", teach, command, status, command};
    const QStringList two{select, "Adjustment Value 1=", "Adjustment Value 2=22", teach, command, status, command};
    const std::vector<ChannelCase> cases{
        {"channel 1, then 2", 1, 2, one, two},
        {"channel 1, then none", 1, 0, one, none},
        {"none, then channel 1", 0, 1, none, one},
    };
    const auto rows = [this] {
        QStringList shown;
        // Row 0 is the selector, whose value differs from case to case, so its value is left out
        // of the comparison.
        for (int row = 0; row < List().GetItemCount(); ++row)
            shown << List().GetCellText(row, kName) + "=" +
                         (row == 0 ? QString() : List().GetCellText(row, kCurrent));
        return shown;
    };
    for (const ChannelCase& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(station.LoadDevice(0, Example("21")));
        ASSERT_TRUE(station.Register(0, "V_X_ChannelConfig"));
        // The selector's value arrives before OpenMenu, so the conditions already have a value
        // when the rows are first built.
        Reply("V_X_ChannelConfig", {test.atBuild});
        OpenMenu(0, MenuOfRole(0, kParameterRole));
        // Both channels get their value in each case, also the hidden one. The two bytes are high
        // byte first: {0, 11} reads as 11 and {0, 22} as 22.
        for (const auto& [variable, item, value] : {std::tuple{"V_X_ParamChannel1", 2, 11}, {"V_X_ParamChannel2", 2, 22}})
            ASSERT_TRUE(DeliverIsduReply(station.hub, IolinkStation::kUnit,
                                         IsduReplyMail(0, 2, 0, 0, {0, static_cast<uint8_t>(value)}),
                                         IndexOf(variable), static_cast<uint8_t>(item)));
        page->UpdateView();
        EXPECT_EQ(rows().join(" | ").toStdString(), test.rowsAtBuild.join(" | ").toStdString());
        // The menu stays open here, so the new rows have to come from UpdateView. Joined into one
        // string, the rows are compared for order, count and content together.
        Reply("V_X_ChannelConfig", {test.later});
        page->UpdateView();
        EXPECT_EQ(rows().join(" | ").toStdString(), test.rowsAfter.join(" | ").toStdString());
    }
}

// A Condition on a value the device never sent holds for no value: its rows wait for the read.
TEST_F(MenuPageCasesTest, ConditionsOnAValueNeverReadHideTheirRows) {
    ASSERT_TRUE(station.LoadDevice(0, Example("21")));
    ASSERT_TRUE(station.Register(0, "V_X_ChannelConfig"));
    OpenMenu(0, MenuOfRole(0, kParameterRole));
    EXPECT_EQ(Names().filter(QStringLiteral("Adjustment Value")), QStringList());
    // Zero is a value really read, but it selects neither channel, so the rows stay hidden for a
    // different reason than before the reply.
    Reply("V_X_ChannelConfig", {0});
    page->UpdateView();
    EXPECT_EQ(Names().filter(QStringLiteral("Adjustment Value")), QStringList());
}

TEST_F(MenuPageCasesTest, ProcessDataExpandsIntoItemsLastSubindexFirstWithoutStatus) {
    // The reference is put straight behind the menu's opening tag, so the process data items take
    // rows 0 to 3 and the menu's own rows come after them.
    const std::string path = derived.Make(
        Example("17"), "pd-items.xml",
        {{"<Menu id=\"M_OMSR_Observe\">", "<Menu id=\"M_OMSR_Observe\"><VariableRef variableId=\"V_ProcessDataInput\"/>"}});
    ASSERT_FALSE(path.empty());
    Open(0, path, kObservationRole);
    const QStringList names = Names();
    std::vector<std::string> subindexes;
    ASSERT_TRUE(station.documents[0]->GetProcessDataSubindexList("P_ProcessData", true, subindexes));
    ASSERT_EQ(subindexes.size(), 4u);
    ASSERT_GE(names.size(), 4);
    QString name;
    for (int item = 0; item < 4; ++item) {
        SCOPED_TRACE(item);
        // With four subindexes, row 0 is checked against entry 3 of the list and row 3 against
        // entry 0, which is the reversed order.
        ASSERT_TRUE(page->GetItemNameText("V_ProcessDataInput", subindexes[3 - item], name));
        EXPECT_EQ(names[item], name);
        EXPECT_EQ(List().GetCellText(item, kStatus), QString());
    }
}

TEST_F(MenuPageCasesTest, DirectParametersAreGreyAndNeverReadWrittenOrEdited_SubindexConditionsHoldByTheirValue) {
    const std::string path = derived.Make(
        Example09(), "direct.xml",
        {{"<Menu id=\"M_MSR_CP_Param_GeneralSettings\">",
          "<Menu id=\"M_MSR_CP_Param_GeneralSettings\"><VariableRef variableId=\"V_DirectParameters_1\"/>"
          "<MenuRef menuId=\"M_OMSR_CP_Diag_DeviceStatusInfo\">"
          "<Condition variableId=\"V_X_ParamU8asEnum\" subindex=\"0\" value=\"2\"/></MenuRef>"}});
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(station.LoadDevice(0, path));
    ASSERT_TRUE(station.Register(0, "V_X_ParamU8asEnum"));
    // The value 2 is what the added Condition asks for, and it has to be known before the menu is
    // built for the device status rows to be there.
    Reply("V_X_ParamU8asEnum", {2});
    OpenMenu(0, MenuOfRole(0, kParameterRole));
    // V_DirectParameters_1 is a record of 16 items: a row each, behind the ten rows of the menu;
    // the Condition on subindex 0 holds, so the two rows of the device status follow.
    EXPECT_EQ(List().GetItemCount(), 28);
    int direct = -1;
    int grey = 0;
    for (int row = 0; row < List().GetItemCount(); ++row) {
        // A row with byActive 0 is a grey one; the loop remembers the first and counts them.
        if (List().RowInfo(row)->byActive != 0) continue;
        if (direct < 0) direct = row;
        ++grey;
    }
    EXPECT_EQ(grey, 16);
    // Sixteen rows in one block from row 9 end at row 24, so Device Status comes at row 25.
    ASSERT_EQ(direct, 9);
    EXPECT_EQ(RowNamed(QStringLiteral("Device Status")), 25);

    ClearRequests();
    // Index 00 belongs to the direct parameters, so neither reading nor applying may queue a
    // request for it.
    page->ReadAll();
    for (const std::string& request : Requests(Queue())) EXPECT_NE(request, "r00");
    ClickCell(direct, kSet);
    EXPECT_FALSE(page->ValueEdit()->isVisible());
    EXPECT_FALSE(page->ValueCombo()->isVisible());
    // An edit row of -1 means that no cell is being edited.
    EXPECT_EQ(page->EditRow(), -1);
    station.hub.ClearCalls();
    ClearRequests();
    page->ApplyAll();
    for (const std::string& request : Requests(Queue())) EXPECT_NE(request, "w00");
}

// A write-only value is a command: stored, it goes out with "Apply allms"; entered again with
// "Sequential writing", it goes out at once.
TEST_F(MenuPageCasesTest, WriteOnlyValuesGoOutAtEachEntry) {
    Open(0, HubFile(), kParameterRole);
    const QString teachIn = QStringLiteral("Event Code Suprression teach-in");
    ASSERT_GE(RowNamed(teachIn), 0);
    EXPECT_EQ(Cell(teachIn, kRights), QStringLiteral("wo"));
    EXPECT_EQ(Cell(teachIn, kCurrent), QString());

    SetSequential(false);
    ClearRequests();
    // With sequential writing off the entry is just kept, so the queue stays empty until ApplyAll.
    Store(teachIn, QStringLiteral("7"));
    EXPECT_TRUE(Queue().empty());
    EXPECT_FALSE(!List().IsCellUnchanged(RowNamed(teachIn), kSet));
    page->ApplyAll();
    // The write stands alone: a write-only value cannot be read back, so no "r72" follows it.
    EXPECT_EQ(Requests(Queue()), std::vector<std::string>{"w72"});

    SetSequential(true);
    ClearRequests();
    // The same 7 as before is entered on purpose. For a readable value an unchanged entry sends
    // nothing, but a command has to go out again.
    Store(teachIn, QStringLiteral("7"));
    EXPECT_EQ(Requests(Queue()), std::vector<std::string>{"w72"});
}

TEST_F(MenuPageCasesTest, AWriteOnlyButtonWritesItsValueWithoutReadBack) {
    Open(0, Example("15"), kParameterRole);
    const int button = RowNamed(QStringLiteral("Teach-In Command"));
    ASSERT_GE(button, 0);
    SetSequential(false);
    ClearRequests();
    // Sequential writing is off, yet the click sends at once: a button does not wait for ApplyAll.
    ClickCell(button, kSet);
    const std::vector<std::string> queue = Queue();
    ASSERT_EQ(queue.size(), 1u);
    // The first 18 digits are nine bytes, the last of them the button's value 01.
    EXPECT_EQ(queue[0].substr(0, 18), "495380005100010001");
}

TEST_F(MenuPageCasesTest, ApplyAllQueuesWriteAndReadPairsInReverseRowOrder) {
    Open(0, Example09(), kIdentificationRole);
    const std::vector<std::string> tags{"V_ApplicationSpecificTag", "V_CP_FunctionTag", "V_CP_LocationTag"};
    // The tags first get a known value of 32 letters, so that "changed" differs from what the
    // device holds.
    for (const std::string& tag : tags) Reply(tag, std::vector<uint8_t>(32, 'a'));
    page->UpdateView();
    SetSequential(false);
    for (int row = 8; row < 11; ++row) {
        SCOPED_TRACE(row);
        ASSERT_EQ(List().GetCellText(row, kRights), QStringLiteral("rw"));
        Store(List().GetCellText(row, kName), QStringLiteral("changed"));
    }
    ClearRequests();
    page->ApplyAll();
    // The bottom row's pair comes first, and each write is directly followed by the read of the
    // same index, which fetches the value the device then holds.
    EXPECT_EQ(Requests(Queue()), (std::vector<std::string>{"w1A", "r1A", "w19", "r19", "w18", "r18"}));
    EXPECT_TRUE(page->Timers().IsRunning(CIoddDeviceList::kFastTimer));
}

TEST_F(MenuPageCasesTest, ReadAllWithNothingReadableStillRefreshesAndRunsTheFastRefresh) {
    ASSERT_TRUE(station.LoadDevice(0, Example09()));
    OpenMenu(0, "M_MSR_CP_Param_GeneralSettings");
    ASSERT_EQ(List().GetItemCount(), 1);
    const QString name = List().GetCellText(0, kName);
    // The name is overwritten by hand as a marker: if the right name comes back, the refresh has
    // really written the row.
    List().SetCellText(0, kName, QStringLiteral("stale"));
    ClearRequests();
    page->ReadAll();
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(List().GetCellText(0, kName), name);
    EXPECT_EQ(page->Timers().PeriodOf(CIoddDeviceList::kFastTimer), 100);
    // The fast refresh is a limited run: with a period of 100 and an end at 6000, it lasts for
    // about sixty ticks.
    EXPECT_EQ(page->Timers().PeriodOf(CIoddDeviceList::kFastEndTimer), 6000);
    // A fast tick writes the row again once its variable changed in the hub.
    List().SetCellText(0, kName, QStringLiteral("stale"));
    ASSERT_TRUE(station.Register(0, "V_SystemCommand"));
    // Fire runs a timer's handler directly, so the test need not wait for real time to pass.
    page->Timers().Fire(CIoddDeviceList::kFastTimer);
    EXPECT_EQ(List().GetCellText(0, kName), name);
    // The end timer stops the fast timer and itself, so nothing of the fast run is left over.
    page->Timers().Fire(CIoddDeviceList::kFastEndTimer);
    EXPECT_FALSE(page->Timers().IsRunning(CIoddDeviceList::kFastTimer));
    EXPECT_FALSE(page->Timers().IsRunning(CIoddDeviceList::kFastEndTimer));
}

TEST_F(MenuPageCasesTest, ApplyAllIsDisabledWhileNotConnected) {
    Open(0, Example09(), kParameterRole);
    Reply("V_X_ParamI32", {0, 0, 0, 1});
    page->UpdateView();
    SetSequential(false);
    // A stored but unsent value gives ApplyAll something to write, so the button's later greying
    // can be put down to the lost connection.
    Store(QStringLiteral("Integer Param"), QStringLiteral("30"));
    QWidget* applyAll = page->GetDlgItem(CIoddDeviceList::kApplyAllButton);
    EXPECT_TRUE(applyAll->isEnabled());
    page->NotifyState(0, 0);
    // The controls are checked after a refresh, since the test relies on UpdateView to carry the
    // new state to them.
    page->UpdateView();
    EXPECT_FALSE(applyAll->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(CIoddDeviceList::kReadAllButton)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(CIoddDeviceList::kSequentialCheck)->isEnabled());
    EXPECT_EQ(page->GetDlgItem(CIoddDeviceList::kReadAllButton)->toolTip(), QStringLiteral("No communication with KS."));
    page->NotifyState(0, 2);
    page->UpdateView();
    // The button comes back with the connection, without a new entry by the user.
    EXPECT_TRUE(applyAll->isEnabled());
}

TEST_F(MenuPageCasesTest, AnItemOfARecordWrittenWholeSendsTheWholeRecord) {
    Open(0, Example("10"), kParameterRole);
    // 0x09 is 1001 in binary, and the bit for Feature 3, worth 4, is clear, so the row reads
    // Disabled and choosing Enabled is a real change.
    Reply("V_X_ParamRecordBool", {0x09});
    page->UpdateView();
    const int feature3 = RowNamed(QStringLiteral("Feature 3"));
    ASSERT_GE(feature3, 0);
    EXPECT_EQ(List().GetCellText(feature3, kCurrent), QStringLiteral("Disabled"));
    ClearRequests();
    ClickCell(feature3, kSet);
    ASSERT_TRUE(page->ValueCombo()->isVisible());
    // Nothing sets the sequential mode or calls ApplyAll here, so the test relies on a freshly
    // opened page that writes an entry at once.
    ChooseItemByClick(page->ValueCombo(), QStringLiteral("Enabled"));
    const std::vector<std::string> queue = Queue();
    ASSERT_EQ(queue.size(), 2u);
    // The data byte is 0D, binary 1101: the 09 last read with the bit worth 4 added. The record's
    // other bits must come from the last reply, or writing one item would change its neighbours.
    EXPECT_EQ(queue[0].substr(0, 18), "49538000410001000D");
    EXPECT_EQ(queue[1], "4953000041000000");
}

// A value longer than a cell holds shows its beginning and an ellipsis; its editor holds the
// whole value: left unchanged it writes nothing, changed it writes the whole value.
TEST_F(MenuPageCasesTest, LongTextsAreCutInTheCellsAndWrittenWhole) {
    // Both pairs search for the same text, so they have to replace successive occurrences: one tag
    // becomes 200 bytes long and another 240.
    const std::string path = derived.Make(
        Example09(), "long.xml",
        {{"fixedLength=\"32\"", "fixedLength=\"200\""}, {"fixedLength=\"32\"", "fixedLength=\"240\""}});
    ASSERT_FALSE(path.empty());
    Open(0, path, kIdentificationRole);
    std::vector<uint8_t> text(200);
    // A repeating alphabet makes a lost or shifted stretch of text visible in the comparison.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>('A' + i % 26);
    Reply("V_CP_FunctionTag", text);
    page->UpdateView();
    const QString whole = QString::fromLatin1(reinterpret_cast<const char*>(text.data()), 200);
    const int row = RowNamed(QStringLiteral("Function Tag"));
    ASSERT_GE(row, 0);
    for (int column : {kCurrent, kSet}) {
        SCOPED_TRACE(column);
        // The cell shows 126 characters and the ellipsis, 127 in all.
        EXPECT_EQ(List().GetCellText(row, column), whole.left(126) + QChar(0x2026));
    }
    ClearRequests();
    ClickCell(row, kSet);
    ASSERT_TRUE(page->ValueEdit()->isVisible());
    EXPECT_EQ(page->ValueEdit()->text(), whole);
    // Committing the untouched text must send nothing, which also proves that the editor did not
    // take over the shortened cell text.
    CommitByClickOn(List().viewport());
    ASSERT_TRUE(WaitUntil([this] { return !page->ValueEdit()->isVisible(); })) << "the editor stays open";
    EXPECT_TRUE(Queue().empty());
    // The last letter was R, as 199 % 26 is 17. The changed one lies far behind the cut at 126, so
    // it can reach the device only if the editor's whole text is used.
    text.back() = 'z';
    ClickCell(row, kSet);
    TypeInto(page->ValueEdit(), QString::fromLatin1(reinterpret_cast<const char*>(text.data()), 200));
    CommitWithEnter(page->ValueEdit());
    ASSERT_TRUE(WaitUntil([this] { return !page->ValueEdit()->isVisible(); })) << "the editor stays open";
    const std::vector<std::string> queue = Queue();
    ASSERT_EQ(queue.size(), 2u);
    std::string hex;
    // Two hex digits and the terminating zero that snprintf adds.
    char pair[3];
    for (uint8_t byte : text) {
        std::snprintf(pair, sizeof(pair), "%02X", byte);
        hex += pair;
    }
    // The value starts at digit 16 of the mail and runs to its end: 200 bytes, so 400 digits.
    EXPECT_EQ(queue[0].substr(16), hex);
}

TEST_F(MenuPageCasesTest, AValueOfMoreThan232BytesIsRefused) {
    const std::string path = derived.Make(
        Example09(), "long.xml",
        {{"fixedLength=\"32\"", "fixedLength=\"200\""}, {"fixedLength=\"32\"", "fixedLength=\"240\""}});
    Open(0, path, kIdentificationRole);
    // Opening the page may already have called the hub, so the log is emptied for the check at the
    // end to concern this entry alone.
    station.hub.ClearCalls();
    ClearRequests();
    CMsgBoxAnswerer boxes;
    // The answer is prepared before Store, because the message box comes up while the entry is
    // being committed.
    boxes.Answer(1);
    // A single letter is refused as well: what counts is the tag's fixed length of 240, above the
    // limit of 232, not the length typed.
    Store(QStringLiteral("Location Tag"), QStringLiteral("x"));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, QStringLiteral("The value was not written: it cannot be sent to the device."));
    EXPECT_TRUE(Queue().empty());
    // Besides sending no mail, the refused value must not be set in the hub either.
    EXPECT_TRUE(station.hub.CallsStartingWith("SetIolinkdevice(1,0,V_CP_LocationTag,2)").empty());
}

// IODD 1.0.1 writes a button as the reference's "buttonValue": each is a button row that shows its
// value's name and writes the value on a click.
TEST_F(MenuPageCasesTest, ButtonsOfIodd101AreButtons) {
    ASSERT_TRUE(station.LoadDevice(0, SharedIodd("devices/Siemens-SIRIUS-3SU1-4DI4DQ-20160602-IODD1.0.1.xml")));
    OpenMenu(0, "ME_System_Command");
    ASSERT_EQ(List().GetItemCount(), 20);
    for (int row = 0; row < List().GetItemCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(List().RowInfo(row)->byButtonRow, 1);
        EXPECT_NE(List().GetCellText(row, kSet), QStringLiteral("Reserved"));
    }
    EXPECT_EQ(List().GetCellText(0, kSet), QStringLiteral("Application reset"));
    ClearRequests();
    ClickCell(0, kSet);
    // A button row offers no list to choose from; the click itself is the command.
    EXPECT_FALSE(page->ValueCombo()->isVisible());
    const std::vector<std::string> queue = Queue();
    ASSERT_EQ(queue.size(), 1u);
    // The write goes to index 02 with the value 81, the command named Application reset in the
    // row, and no read follows.
    EXPECT_EQ(queue[0].substr(0, 18), "495380000200010081");
}

TEST_F(MenuPageCasesTest, TheProcessDataRowOfExample09ShowsThePortsInputWithoutStatus) {
    // Taken as hex bytes with the most significant first, the port's input is 0x10203040, which is
    // 270544960 in decimal.
    Open(0, Example09(), kObservationRole);
    // The input and the output part, each one value of a simple type.
    ASSERT_EQ(List().GetItemCount(), 2);
    // The kit's port 0 delivers 10 20 30 40: a signed 32-bit number.
    EXPECT_EQ(List().GetCellText(0, kCurrent), QStringLiteral("270544960"));
    // Process data is not fetched by a request of its own here, so neither row has a status to
    // show.
    for (int row = 0; row < 2; ++row) EXPECT_EQ(List().GetCellText(row, kStatus), QString());
}

TEST_F(MenuPageCasesTest, TheHandCursorShowsOverRowsAndTheRefreshTimerRunsWhileShown) {
    Open(0, Example09(), kParameterRole);
    EXPECT_EQ(page->Timers().PeriodOf(CDlgTmpTab::kRefreshTimer), 200);
    QTest::mouseMove(List().viewport(), List().GetCellRect(0, kName).center());
    // The cursor changes when the list handles the mouse move, so the test waits for it instead of
    // checking at once.
    EXPECT_TRUE(WaitUntil([this] { return List().viewport()->cursor().shape() == Qt::PointingHandCursor; }));
    // The point lies 30 pixels below the last row, over the list's empty area.
    QTest::mouseMove(List().viewport(),
                     QPoint(5, List().GetItemRect(List().GetItemCount() - 1).bottom() + 30));
    EXPECT_TRUE(WaitUntil([this] { return List().viewport()->cursor().shape() == Qt::ArrowCursor; }));
    // A hidden page must stop its refresh timer, so that it does no work while nobody sees it.
    page->Window()->hide();
    EXPECT_FALSE(page->Timers().IsRunning(CDlgTmpTab::kRefreshTimer));
}

}  // namespace

/*
 * Checks which rows a device's menu page shows, in what order, and what their cells hold as reads
 * go out and answers come in. The page tests share one path: an IODD file, as it is or changed by
 * text edits, is loaded on a port of the test station, one of its menus is opened, answers are fed
 * in as if the device had sent them, and the list is read back cell by cell. After an answer a
 * test calls UpdateView or fires a page timer by hand before it looks at the cells. One test opens
 * no page and asks the loaded document for names directly.
 */
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "DerivedIodd.h"
#include "MenuPageFixture.h"
#include "iodd/IoddInfoItem.h"
#include "ui/kit/CKeptScreen.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/WaitUntil.h"

namespace {

// The file whose rows depend on Conditions; tests that need a row to appear or vanish start from
// it.
std::string Example21() {
    return SharedIodd("community-examples/IO-Link-21-ConditionalMenuDevice-20211215-IODD1.1.xml");
}

// Adds to the page fixture what the tables below need: the names now on screen and files derived
// by edits. GoogleTest builds a new fixture for each test, so the cases of one table share the
// station and page, while different tests do not.
class MenuRowsTableTest : public MenuPageFixture {
protected:
    // Reads the list itself, top to bottom, so the result reflects the order on screen and not the
    // order in the file.
    QStringList Names() {
        QStringList names;
        for (int row = 0; row < List().GetItemCount(); ++row) names << List().GetCellText(row, kName);
        return names;
    }
    // The file as the case names it: a file of ../shared/iodd, changed by the case's edits.
    std::string Fixture(const std::string& path, const std::vector<DerivedIodd::Edit>& edits) {
        // Without edits the given path goes back untouched and nothing is derived. Derived files
        // all ask for the same name, so a case must make and load its own before the next case
        // calls this; the loops below keep that order.
        return edits.empty() ? path : derived.Make(path, "derived.xml", edits);
    }
    DerivedIodd derived;
};

// One page to open and the rows it must then show. The values are in place before the menu is
// opened, so the Conditions are judged against them from the first display.
struct RowsCase {
    const char* construct;
    std::string fixture;
    // Text replacements applied to the fixture before loading; an empty list loads the file as it
    // is.
    std::vector<DerivedIodd::Edit> edits;
    std::string menuId;
    // Variables the device has sent, with their one-byte values.
    std::vector<std::pair<std::string, uint8_t>> values;
    // The expected row names from top to bottom; order and repeats count.
    QStringList rows;
};

// Puts a Condition on the reference to the sub-menu, on top of the Conditions the sub-menu has
// inside. A row in it then needs both: with V_X_TeachinSelect 0 and V_X_ChannelConfig 1 the inner
// Condition holds but the outer one does not, and the row stays hidden.
const DerivedIodd::Edit kNestedConditions{
    "<MenuRef menuId=\"M_MSR_X_Param_DeviceParam\"/>",
    "<MenuRef menuId=\"M_MSR_X_Param_DeviceParam\"><Condition variableId=\"V_X_TeachinSelect\" value=\"1\"/></MenuRef>"};

TEST_F(MenuRowsTableTest, WhichRowsAPageShowsAndInWhatOrder) {
    // The rows that stay whatever the nested Condition yields. "System Command" stands twice on
    // purpose: a variable shown by two entries keeps a row for each.
    const QStringList teachIn{"Teach In Selection", "System Command", "Teach-In Status", "System Command"};
    // The first two cases differ in one value, V_X_TeachinSelect 0 or 1, so the three extra rows
    // of the second can come from the outer Condition alone. The third inserts a RecordItemRef
    // right after the menu's Name, ahead of its variables; subindex 2 shows as "Adjustment Value
    // 2" and must keep that first place.
    const std::vector<RowsCase> cases{
        {"a sub-menu whose Condition is false hides its rows, also those behind a true Condition of their own",
         Example21(), {kNestedConditions}, "M_MSR_Param", {{"V_X_TeachinSelect", 0}, {"V_X_ChannelConfig", 1}},
         teachIn},
        {"a sub-menu whose Condition holds shows the rows whose own Condition holds", Example21(), {kNestedConditions},
         "M_MSR_Param", {{"V_X_TeachinSelect", 1}, {"V_X_ChannelConfig", 1}},
         QStringList{"Channel Select", "Adjustment Value 1", "Adjustment Value 2"} + teachIn},
        {"a record item written before the variables of its menu comes first", Example21(),
         {{"<Name textId=\"TN_M_X_Param_Teachin\"/>",
           "<Name textId=\"TN_M_X_Param_Teachin\"/><RecordItemRef variableId=\"V_X_ParamChannel1\" subindex=\"2\"/>"}},
         "M_MSR_X_Param_Teachin", {},
         {"Adjustment Value 2", "Teach In Selection", "System Command", "Teach-In Status"}},
    };
    for (const RowsCase& test : cases) {
        // Names the case in each failure message, since the checks below are the same lines for
        // all cases.
        SCOPED_TRACE(std::string(test.construct) + " (" + test.fixture + ")");
        const std::string path = Fixture(test.fixture, test.edits);
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(station.LoadDevice(0, path));
        for (const auto& [variable, value] : test.values) {
            // The variable is registered before its answer is fed in, because no page is open yet
            // that could have asked for it.
            ASSERT_TRUE(station.Register(0, variable));
            Reply(variable, {value});
        }
        OpenMenu(0, test.menuId);
        // Comparing one joined text checks names, count and order at once, and a failure prints
        // both lists in full.
        EXPECT_EQ(Names().join(" | ").toStdString(), test.rows.join(" | ").toStdString());
    }
}

// A row a Condition reveals after a read is read at once, no second "Read all" needed.
TEST_F(MenuRowsTableTest, RowsAConditionRevealsAreReadAtOnce) {
    const std::string path = Fixture(Example21(), {});
    ASSERT_TRUE(station.LoadDevice(0, path));
    OpenMenu(0, "M_MSR_X_Param_DeviceParam");
    // Only the row without an unmet Condition is there before V_X_ChannelConfig has a value. The
    // other two must therefore come from the answer below.
    ASSERT_EQ(Names(), QStringList{"Channel Select"});
    page->ReadAll();
    // Drops the requests "Read all" has just queued, so that whatever Queue() returns later was
    // added because of the revealed rows.
    ClearRequests();
    Reply("V_X_ChannelConfig", {2});
    // This refresh does the work under test: it judges the Conditions again with value 2, adds the
    // rows and queues their reads, without another ReadAll.
    page->UpdateView();
    EXPECT_EQ(Names(), (QStringList{"Channel Select", "Adjustment Value 1", "Adjustment Value 2"}));
    std::vector<std::string> reads;
    // Skips the first four characters of the mail and keeps eight: "00004102" is port 00, index
    // 0041, subindex 02. Subindex 2 stands before 1 because the reads leave in reverse row order.
    for (const std::string& mail : Queue()) reads.push_back(mail.substr(4, 8));
    // Reads (port byte 00) of index 0x41 (V_X_ParamChannel2), subindexes 1 and 2, at the front of
    // the queue as "Read all" puts them.
    EXPECT_EQ(reads, (std::vector<std::string>{"00004102", "00004101"}));
    // The new rows have to show that their reads are pending, not just have them queued.
    EXPECT_EQ(List().GetCellText(1, kStatus), QStringLiteral("Sending"));
    EXPECT_EQ(List().GetCellText(2, kStatus), QStringLiteral("Sending"));
}

// 400 variables of one byte, each a row of the Parameter page of example 09.
std::vector<DerivedIodd::Edit> LongPage() {
    // Both strings grow in the same loop, so declarations and menu rows match one to one and in
    // the same order. Row n of the page is therefore V_Long<n>, which the tests rely on when they
    // look at rows 2, 397, 398 and 399.
    std::string variables;
    std::string rows;
    for (int i = 0; i < 400; ++i) {
        const std::string id = "V_Long" + std::to_string(i);
        // Indexes run from 1000 to 1399, one for each variable: V_Long2 has index 1002, or 3EA in
        // hex.
        variables += "<Variable id=\"" + id + "\" index=\"" + std::to_string(1000 + i) +
                     "\" accessRights=\"rw\"><Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/>"
                     "<Name textId=\"TN_V_X_ParamBool\"/></Variable>";
        rows += "<VariableRef variableId=\"" + id + "\"/>";
    }
    // The first edit appends the variables by writing the closing tag again behind them. The
    // second names an end text as well, and its replacement brings its own closing tag; the menu
    // then holds the 400 generated rows and none besides, which the tests assert before or while
    // they use it.
    return {{"</VariableCollection>", variables + "</VariableCollection>"},
            {"<Menu id=\"M_MSR_Param\">", "<Menu id=\"M_MSR_Param\">" + rows + "</Menu>", "</Menu>"}};
}

// A page to open and the steps to run on it. The table test loads and opens first, then calls
// check, so check may use the page and the list at once.
struct StatusCase {
    const char* construct;
    std::string fixture;
    std::vector<DerivedIodd::Edit> edits;
    std::string menuId;
    // Returns void because GoogleTest's ASSERT macros need that. A failed ASSERT leaves the check
    // and not the test around it.
    std::function<void()> check;
};

// Collects the status texts of all rows, so a test can count how many are still "Sending" instead
// of naming 400 cells.
QStringList StatusColumn(IoddDeviceCnfListClass& list) {
    QStringList statuses;
    for (int row = 0; row < list.GetItemCount(); ++row) statuses << list.GetCellText(row, 4);
    return statuses;
}

// Two ways a status could spread too far: a timeout that fails waiting rows along with the one on
// the line, and a command button that marks its neighbours. The counts go 400, 399, 397: one row
// times out, then one is answered and another times out.
TEST_F(MenuRowsTableTest, WhatTheStatusColumnShows) {
    const std::vector<StatusCase> cases{
        {"during Read all of 400 rows a row waiting in the queue waits; only the head of the line fails",
         Example09(), LongPage(), "M_MSR_Param",
         [this] {
             // Bound once because the steps below keep returning to the same list.
             IoddDeviceCnfListClass& list = List();
             ASSERT_EQ(list.GetItemCount(), 400);
             page->ReadAll();
             EXPECT_EQ(StatusColumn(list).count(QStringLiteral("Sending")), 400);
             // The reads leave in reverse row order: the last row's is on the line.
             page->Timers().Fire(CIoddDeviceList::kFastEndTimer);
             // Row 399 was sent first, so the timeout belongs to it. The other 399 have not had
             // their turn and must keep waiting.
             EXPECT_EQ(list.GetCellText(399, kStatus), QStringLiteral("Error"));
             EXPECT_EQ(StatusColumn(list).count(QStringLiteral("Sending")), 399);
             // Still running, because the next read in the queue now needs a time limit of its
             // own.
             EXPECT_TRUE(page->Timers().IsRunning(CIoddDeviceList::kFastEndTimer));
             // An answer gives the next one its full time.
             Reply("V_Long398", {7});
             page->Timers().Fire(CIoddDeviceList::kFastTimer);
             EXPECT_EQ(list.GetCellText(398, kStatus), QStringLiteral("OK"));
             page->Timers().Fire(CIoddDeviceList::kFastEndTimer);
             // With 399 failed and 398 answered, row 397 is at the head, so the second timeout
             // hits it and leaves 397 rows waiting.
             EXPECT_EQ(list.GetCellText(397, kStatus), QStringLiteral("Error"));
             EXPECT_EQ(StatusColumn(list).count(QStringLiteral("Sending")), 397);
         }},
        {"a system-command button marks only its own row", SharedIodd("devices/ifm-000262-20160907-IODD1.1.xml"), {},
         "M_MR_SR_Setup",
         [this] {
             // The button rows are found by their row data, not by fixed positions, so the check
             // does not depend on where the file places them.
             std::vector<int> buttons;
             for (int row = 0; row < List().GetItemCount(); ++row)
                 if (List().RowInfo(row)->byButtonRow != 0) buttons.push_back(row);
             // Guards the index buttons[1] below and makes sure there are enough neighbours for
             // the comparison to mean something.
             ASSERT_GE(buttons.size(), 5u);
             ClickCell(buttons[1], kSet);
             page->UpdateView();
             for (int row : buttons)
                 EXPECT_EQ(List().GetCellText(row, kStatus),
                           row == buttons[1] ? QStringLiteral("Sending") : QStringLiteral("-"))
                     << row;
             // Set up with its answer before the error is delivered, since the error opens a
             // message box that somebody has to close.
             CMsgBoxAnswerer boxes;
             boxes.Answer(1);
             ReplyError("V_SystemCommand", true);
             page->UpdateView();
             // The box may come up after UpdateView has returned, so the test waits for it before
             // it reads Seen()[0].
             ASSERT_TRUE(WaitUntil([&] { return boxes.Seen().size() == 1u; }));
             EXPECT_TRUE(boxes.Seen()[0].text.contains(QStringLiteral("error 0x8023, access denied")));
             for (int row : buttons)
                 EXPECT_EQ(List().GetCellText(row, kStatus),
                           row == buttons[1] ? QStringLiteral("Error") : QStringLiteral("-"))
                     << row;
         }},
    };
    for (const StatusCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + " (" + test.fixture + ")");
        const std::string path = Fixture(test.fixture, test.edits);
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(station.LoadDevice(0, path));
        OpenMenu(0, test.menuId);
        test.check();
    }
}

// A page to open, the device's answers to one "Read all", and the rows that must result. A
// variable without an answer keeps an empty value, as in "Vendor Text, ro, ".
struct StandardRowsCase {
    const char* construct;
    std::string fixture;
    std::vector<DerivedIodd::Edit> edits;
    std::string menuId;
    // The device's answers to the page's reads.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> answers;
    // Each row as "name, access, value".
    QStringList rows;
};

// Takes the characters as they are, without a terminating zero, in the form the answers need.
std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Menu rows of IODD 1.0.1 files that refer to standard variables, read once: each shows the name
// and access the 1.0.1 definitions give and the device's value.
TEST_F(MenuRowsTableTest, RowsOfStandardVariablesInIodd101Files) {
    const std::string ifm = SharedIodd("devices/ifm-000317-20170707-IODD1.0.1.xml");
    const std::string siemens = SharedIodd("devices/Siemens-SIRIUS-3SU1-4DI4DQ-20160602-IODD1.0.1.xml");
    // Shared by the first two cases, which also expect the same rows: leaving out the
    // StdVariableRef of V_SerialNumber must change nothing on the page.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> identity{
        {"V_VendorName", Bytes("ifm electronic gmbh")}, {"V_ProductName", Bytes("IF6123")},
        {"V_ProductText", Bytes("Inductive Sensor")},   {"V_SerialNumber", Bytes("000012345678")},
        {"V_HardwareRevision", Bytes("AB")},            {"V_FirmwareRevision", Bytes("AC")},
        {"V_ApplicationSpecificName", Bytes("Line 4")}};
    const QStringList identityRows{"Vendor Name, ro, ifm electronic gmbh", "Product Name, ro, IF6123",
                                   "Product Text, ro, Inductive Sensor",   "Serial Number, ro, 000012345678",
                                   "Hardware Revision, ro, AB",            "Firmware Revision, ro, AC",
                                   "Application Name, rw, Line 4"};
    // In the last case the numbers are read high byte first: 01 02 is 1 * 256 + 2 = 258.
    // V_LastEvent arrives as one answer of three bytes and fills two rows, F4 as 244 and 18 10 as
    // 24 * 256 + 16 = 6160.
    const std::vector<StandardRowsCase> cases{
        {"VariableRefs to the standard variables the file's StdVariableRefs name", ifm, {}, "M_MR_SR_Ident",
         identity, identityRows},
        {"a file derived from it that leaves out the StdVariableRef of a variable its menu shows", ifm,
         {{"<StdVariableRef id=\"V_SerialNumber\" fixedLengthRestriction=\"12\" />", ""}},
         "M_MR_SR_Ident", identity, identityRows},
        {"VariableRefs to standard variables the file names no StdVariableRef for: a number and a record read whole",
         siemens,
         {{"<Menu id=\"ME_Ide_Full\">",
           "<Menu id=\"ME_Ide_Full\"><VariableRef variableId=\"V_SerialNumber\"/>"
           "<VariableRef variableId=\"V_ErrorCount\"/><VariableRef variableId=\"V_LastEvent\"/>"}},
         "ME_Ide_Full",
         {{"V_SerialNumber", Bytes("SN 42")},
          {"V_ErrorCount", {0x01, 0x02}},
          {"V_LastEvent", {0xF4, 0x18, 0x10}},
          {"V_VendorName", Bytes("Siemens AG")},
          {"V_ApplicationSpecificName", Bytes("Panel 2")}},
         {"Serial Number, ro, SN 42", "Error Count, ro, 258", "Event Qualifier, ro, 244", "Event Code, ro, 6160",
          "Vendor Name, ro, Siemens AG", "Vendor Text, ro, ", "Product Name, ro, ", "Product ID, ro, ",
          "Firmware Revision, ro, ", "Application Name, rw, Panel 2"}},
    };
    // Each case on a port of its own, so that no case sees another's answers.
    uint8_t port = 0;
    for (const StandardRowsCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + " (" + test.fixture + ")");
        const std::string path = Fixture(test.fixture, test.edits);
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(station.LoadDevice(port, path));
        // The port moves on only here, after LoadDevice has used the same number.
        OpenMenu(port++, test.menuId);
        page->ReadAll();
        // The answers follow ReadAll because they stand for replies to its reads; UpdateView then
        // brings them all into the cells.
        for (const auto& [variable, bytes] : test.answers) Reply(variable, bytes);
        page->UpdateView();
        QStringList rows;
        for (int row = 0; row < List().GetItemCount(); ++row)
            rows << List().GetCellText(row, kName) + QStringLiteral(", ") + List().GetCellText(row, kRights) +
                        QStringLiteral(", ") + List().GetCellText(row, kCurrent);
        EXPECT_EQ(rows.join(u'\n').toStdString(), test.rows.join(u'\n').toStdString());
    }
}

// A question put to a loaded document and the text it must return; no page is involved.
struct NameCase {
    const char* construct;
    std::string fixture;
    std::function<std::string(const IoddDocument&)> shown;
    std::string expected;
};

// Names and the 1.0.1 texts, as the document gives them to the pages.
TEST_F(MenuRowsTableTest, NamesAsTheFileGivesThem) {
    const std::string ifm101 = SharedIodd("devices/ifm-000317-20170707-IODD1.0.1.xml");
    // Builds the lookup for one key of variant IF6123. The item found holds a text reference,
    // which GetText turns into the shown text; "none" marks a failed lookup, so it cannot pass for
    // an empty name.
    const auto variant = [](const char* key) {
        return [key](const IoddDocument& document) {
            IoddInfoItem item;
            return document.GetVariantInfoItem("IF6123", key, item) ? document.GetText(item.value.text) : "none";
        };
    };
    // Does the same for an item of a variable. The inner function keeps only the pointers, so
    // callers pass string literals, which outlive it.
    const auto itemName = [](const char* variable, const char* subindex) {
        return [variable, subindex](const IoddDocument& document) {
            std::string name;
            return document.GetVariableItemName(variable, subindex, name) ? name : "none";
        };
    };
    const std::vector<NameCase> cases{
        {"an item of a record that the variable names by DatatypeRef", Example22(),
         itemName("V_X_ParamChannel1", "2"), "Adjustment Value 2"},
        {"process data of a simple type: its one row goes by the part's name", Example09(),
         [](const IoddDocument& document) {
             std::string name;
             return document.GetProcessDataItemName("P_ProcessData", "", true, name) ? name : "none";
         },
         "PD Input"},
        {"IODD 1.0.1: a variant's ProductName", ifm101, variant("Name"), "IF6123"},
        {"IODD 1.0.1: a variant's ProductText", ifm101, variant("Description"), "Inductive sensor"},
    };
    for (const NameCase& test : cases) {
        SCOPED_TRACE(std::string(test.construct) + " (" + test.fixture + ")");
        ASSERT_TRUE(station.LoadDevice(0, test.fixture));
        // Port 0 is loaded anew for each case, so documents[0] is the file of this case.
        EXPECT_EQ(test.shown(*station.documents[0]), test.expected);
    }
}

// A page of 400 rows: idle refresh ticks redraw nothing; a value the device sent reaches the
// screen at the next tick, with only its row redrawn.
TEST_F(MenuRowsTableTest, ATickOfFourHundredRowsRedrawsOnlyTheRowWhoseValueChanged) {
    const std::string path = Fixture(Example09(), LongPage());
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(station.LoadDevice(0, path));
    OpenMenu(0, "M_MSR_Param");
    ASSERT_EQ(List().GetItemCount(), 400);
    // Watches what is painted on the list's viewport. A tick counts as true here when it made the
    // list paint.
    CKeptScreen screen(*List().viewport());
    const auto tick = [this] { page->Timers().Fire(CDlgTmpTab::kRefreshTimer); };
    // Takes up the first painting of the new page, so that the idle ticks below start from a
    // settled screen.
    screen.Tick(tick);
    for (int idle = 0; idle < 3; ++idle) EXPECT_FALSE(screen.Tick(tick)) << "idle tick " << idle;

    Reply("V_Long2", {7});
    EXPECT_TRUE(screen.Tick(tick));
    EXPECT_EQ(List().GetCellText(2, kCurrent), QStringLiteral("7"));
    // Nothing may be left outdated on the screen, while the next check sees that no more than row
    // 2 was painted. Together they rule out painting too little and too much.
    EXPECT_EQ(screen.Stale(), QRect());
    EXPECT_TRUE(List().GetItemRect(2).contains(screen.LastPainted().boundingRect())) << "the value's row alone";
}

// One change to row 2 of the long page, and the cell that must show it after a single tick.
struct TickCase {
    const char* change;
    std::function<void()> make;
    int column;
    QString shown;
    // Message boxes the change tells.
    size_t boxes;
};

// Every row waits for its read; each change the hub takes reaches the screen at the next refresh
// tick, which reads and redraws the changed row alone, and an idle tick asks the hub nothing.
TEST_F(MenuRowsTableTest, EachChangeOfARowReachesTheScreenAtTheNextTickAndAnIdleTickAsksTheHubNothing) {
    const std::string path = Fixture(Example09(), LongPage());
    ASSERT_FALSE(path.empty());
    // The changes differ in their source: the device's answer, the device's refusal, the station's
    // refusal and another page. All of them hit V_Long2, so the same checks fit each. The answer 0
    // in the second case is a valid value and must lead to "OK".
    const std::vector<TickCase> cases{
        {"a value the device sent", [this] { Reply("V_Long2", {7}); }, kCurrent, QStringLiteral("7"), 0},
        {"a read answered: Sending to OK", [this] { Reply("V_Long2", {0}); }, kStatus, QStringLiteral("OK"), 0},
        {"a read the device refused: Sending to Error", [this] { ReplyError("V_Long2", false); }, kStatus,
         QStringLiteral("Error"), 0},
        {"a read the station refused: Sending to Error",
         [this] { ASSERT_TRUE(station.hub.Deliver("CMD=E210,RES=NG,UNIT=1,PORT=0,INDEX=3EA,SUBINDEX=0")); }, kStatus,
         QStringLiteral("Error"), 1},
        {"a set value another page stored",
         [this] {
             uint8_t value = 9;
             DatatypeSizeInfo size;
             // 1002 is 1000 + 2, the index LongPage gives V_Long2. The refused read in the case
             // above names the same index in hex, 3EA.
             size.wIndex = 1002;
             size.byByteLength = 1;
             size.pValue = &value;
             station.hub.SetIolinkdevice(IolinkStation::kUnit, 0, "V_Long2", &size, 2);
         },
         kSet, QStringLiteral("9"), 0},
    };
    const auto tick = [this] { page->Timers().Fire(CDlgTmpTab::kRefreshTimer); };
    for (const TickCase& test : cases) {
        SCOPED_TRACE(test.change);
        // Loading and opening again gives each case a page on which row 2 has its read still
        // pending; the assertion on "Sending" makes sure of it.
        ASSERT_TRUE(station.LoadDevice(0, path));
        OpenMenu(0, "M_MSR_Param");
        page->ReadAll();
        ASSERT_EQ(List().GetCellText(2, kStatus), QStringLiteral("Sending"));
        CKeptScreen screen(*List().viewport());
        // A page just shown may paint once more before it settles.
        for (int settle = 0; settle < 2; ++settle) screen.Tick(tick);
        // Forgets the calls made while the page was opened and read, so that the list must be
        // empty after the idle tick.
        station.hub.ClearCalls();
        EXPECT_FALSE(screen.Tick(tick)) << "an idle tick";
        EXPECT_EQ(station.hub.CallsStartingWith("GetIolinkdevice"), std::vector<std::string>()) << "an idle tick";

        CMsgBoxAnswerer boxes;
        // Queues one answer for each box the change is expected to raise, before the change is
        // made.
        for (size_t box = 0; box < test.boxes; ++box) boxes.Answer(1);
        test.make();
        // Cleared again because the change itself may call the hub, and only the calls of the tick
        // are to be judged.
        station.hub.ClearCalls();
        EXPECT_TRUE(screen.Tick(tick));
        // The commas on both sides matter: ",V_Long2," does not match V_Long20 or V_Long200, which
        // a search for the bare name would accept.
        for (const std::string& call : station.hub.CallsStartingWith("GetIolinkdevice"))
            EXPECT_NE(call.find(",V_Long2,"), std::string::npos) << "only the changed variable's row is read: " << call;
        EXPECT_EQ(List().GetCellText(2, test.column), test.shown);
        EXPECT_EQ(screen.Stale(), QRect());
        EXPECT_TRUE(List().GetItemRect(2).contains(screen.LastPainted().boundingRect())) << "the row alone";
        EXPECT_EQ(boxes.Seen().size(), test.boxes);
        // The change must be used up by one tick; a row that stays marked as changed would paint
        // again here.
        EXPECT_FALSE(screen.Tick(tick)) << "the tick after";
    }
}

// The rows a Condition reveals, and the port's process data, reach the screen at the next tick.
TEST_F(MenuRowsTableTest, RowsAConditionRevealsAndNewProcessDataShowAtTheNextTick) {
    const auto tick = [this] { page->Timers().Fire(CDlgTmpTab::kRefreshTimer); };
    ASSERT_TRUE(station.LoadDevice(0, Fixture(Example21(), {})));
    OpenMenu(0, "M_MSR_X_Param_DeviceParam");
    page->ReadAll();
    CKeptScreen revealed(*List().viewport());
    revealed.Tick(tick);
    ASSERT_EQ(Names(), QStringList{"Channel Select"});
    // No UpdateView follows, unlike in the test above that reads the queue: the refresh timer
    // alone has to reveal the rows.
    Reply("V_X_ChannelConfig", {2});
    EXPECT_TRUE(revealed.Tick(tick));
    EXPECT_EQ(Names(), (QStringList{"Channel Select", "Adjustment Value 1", "Adjustment Value 2"}));
    EXPECT_EQ(List().GetCellText(1, kStatus), QStringLiteral("Sending"));
    EXPECT_EQ(revealed.Stale(), QRect());

    ASSERT_TRUE(station.LoadDevice(0, Example09()));
    OpenMenu(0, "M_OMSR_Observe");
    // A new watcher for the newly opened page, settled by one tick as before.
    CKeptScreen processData(*List().viewport());
    processData.Tick(tick);
    ASSERT_EQ(List().GetCellText(0, kCurrent), QStringLiteral("270544960"));
    EXPECT_FALSE(processData.Tick(tick));
    // The row shows the first four bytes as one number, high byte first. 10 20 30 40 is 270544960,
    // and 41 in the last place makes it 270544961, so a change of one has to reach the screen.
    ASSERT_TRUE(station.DeliverInput(0x4F, {0x10, 0x20, 0x30, 0x41, 0x0A, 0x0B, 0x0C}));
    EXPECT_TRUE(processData.Tick(tick));
    EXPECT_EQ(List().GetCellText(0, kCurrent), QStringLiteral("270544961"));
    EXPECT_EQ(processData.Stale(), QRect());
}

}  // namespace

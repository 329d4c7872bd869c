/*
 * Drives the real process data page in a window and checks what its list shows: a heading row for
 * the input and its values, then the same for the output. The station supplies the port sizes, the
 * raw bytes and the device description; the page turns them into rows when UpdateView is called or
 * its refresh timer is fired by hand. Several tests put an altered copy of an example description
 * in place to get the record they need. Others watch painting, accessibility events or a text
 * planted in the list, to show that a tick without a change does nothing.
 */
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>

#include "DerivedIodd.h"
#include "IolinkStation.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/iolink/device/DeviceProcessDataDlg.h"
#include "ui/kit/CKeptScreen.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/texts/CLanguage.h"

namespace {

std::string Example17() {
    return SharedIodd("community-examples/IO-Link-17-ComplexProcessDataDevice-20211215-IODD1.1.xml");
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    // Two digits and the closing zero that snprintf writes.
    char pair[3];
    for (uint8_t byte : bytes) {
        std::snprintf(pair, sizeof(pair), "%02X", byte);
        text += pair;
    }
    return text;
}

// A record of count one-bit items, each named by a text of its own, "<prefix> <subindex>".
std::string BitRecord(const std::string& element, const std::string& id, int count, const std::string& prefix) {
    // Item i takes bit i - 1 and refers to the text TN_<prefix><i>, so BitTexts must be called
    // with the same prefix and count. The element itself is named by TN_PI_PDin whichever
    // direction it has, so an output built here is also headed "PD Input".
    std::string xml = "<" + element + " id=\"" + id + "\" bitLength=\"" + std::to_string(count) +
                      "\"><Datatype xsi:type=\"RecordT\" bitLength=\"" + std::to_string(count) +
                      "\" subindexAccessSupported=\"false\">";
    for (int i = 1; i <= count; ++i)
        xml += "<RecordItem subindex=\"" + std::to_string(i) + "\" bitOffset=\"" + std::to_string(i - 1) +
               "\"><SimpleDatatype xsi:type=\"BooleanT\"/><Name textId=\"TN_" + prefix +
               std::to_string(i) + "\"/></RecordItem>";
    return xml + "</Datatype><Name textId=\"TN_PI_PDin\"/></" + element + ">";
}

std::string BitTexts(int count, const std::string& prefix) {
    // Supplies the texts that BitRecord refers to: for the prefix "In", item 3 gets the id TN_In3
    // and the text "In 3".
    std::string xml;
    for (int i = 1; i <= count; ++i)
        xml += "<Text id=\"TN_" + prefix + std::to_string(i) + "\" value=\"" + prefix + " " + std::to_string(i) + "\"/>";
    return xml;
}

class ProcessDataPageTest : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    void SetUp() override {
        GuiTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(600, 400);
    }
    void TearDown() override {
        // The page goes before its host and before the station: its window lies inside the host,
        // and it was given pointers to the hub and the documents.
        page.reset();
        host->hide();
        GuiTest::TearDown();
    }
    // An empty path loads nothing, so port 0 keeps what it has: no document, or one the test
    // loaded itself. An ASSERT that fails in here ends Open but not the calling test.
    void Open(const std::string& path) {
        if (!path.empty()) {
            ASSERT_TRUE(station.LoadDevice(0, path)) << path;
        }
        page = std::make_unique<DeviceProcessDataDlg>(nullptr);
        // Documents, hub, unit and port are all set before the window is created, so the page has
        // its sources from its first fill on.
        page->SetIoddDocuments(station.Documents(), 8);
        page->SetDataIF(hub);
        page->SetUnit(IolinkStation::kUnitWord, IolinkStation::kUnit);
        page->SetPort(0);
        ASSERT_TRUE(page->CreateWindow(host.get()));
        page->Window()->setGeometry(host->rect());
        host->show();
        page->Window()->show();
        QApplication::processEvents();
        // Fills the list directly, so a test can read rows at once without firing the timer.
        page->UpdateView();
    }
    QStringList Column(int column) {
        QStringList texts;
        for (int row = 0; row < page->List()->GetItemCount(); ++row) texts << page->List()->GetItemText(row, column);
        return texts;
    }
    void Select(uint8_t value) {
        IsduItemInfo info;
        // The index is looked up in the loaded document, so this works for a description that has
        // V_X_PDSelect; the variable must also be registered before a reply is delivered for it.
        station.documents[0]->GetVariableSize("V_X_PDSelect", std::string(), info);
        ASSERT_TRUE(station.ReplyRead(0, info.index, {value}));
    }

    IolinkStation station;
    // Open hands this hub to the page. A test that needs another one must change the pointer
    // before it calls Open; the documents still come from the station.
    CFakeHub* hub = &station.hub;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<DeviceProcessDataDlg> page;
    DerivedIodd derived;
};

TEST_F(ProcessDataPageTest, ARecordOfThreeItemsInTwoInputBytesGivesFourRows) {
    // Each replacement gives a start text, the new text and, if present, an end text; everything
    // from the start through the end text is replaced. The new text therefore brings its own
    // closing tag.
    const std::string path = derived.Make(
        Example17(), "three-items.xml",
        {{"<ProcessDataIn id=\"PI_PDin\"",
          "<ProcessDataIn id=\"PI_PDin\" bitLength=\"16\"><Datatype xsi:type=\"RecordT\" bitLength=\"16\" "
          "subindexAccessSupported=\"false\"><RecordItem subindex=\"1\" bitOffset=\"8\"><SimpleDatatype "
          "xsi:type=\"UIntegerT\" bitLength=\"8\"/><Name textId=\"TN_PI_X_PDin_DetectionValue\"/></RecordItem>"
          "<RecordItem subindex=\"2\" bitOffset=\"4\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"4\"/>"
          "<Name textId=\"TN_PI_X_PDin_TemperatureValue\"/></RecordItem><RecordItem subindex=\"3\" bitOffset=\"0\">"
          "<SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"4\"/><Name textId=\"TN_PI_X_PDin_StatusSig1\"/>"
          "</RecordItem></Datatype><Name textId=\"TN_PI_PDin\"/></ProcessDataIn>",
          "</ProcessDataIn>"}});
    // Without this check an empty path would make Open skip the loading, and the test would run on
    // a port without a document.
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(station.DeliverPorts({{1, 2, 0, 0xFFFF, 17}}));
    // The record reads AB CD as one 16-bit number. Item 1, at bit 8, is AB or 171, shown as 1.71
    // by the gradient 0.01; the two four-bit items are C and D, 12 and 13. The port has no output
    // bytes, so the output part adds no rows.
    ASSERT_TRUE(station.DeliverInput(0, {0xAB, 0xCD, 0, 0, 0, 0, 0}));
    Open(path);
    EXPECT_EQ(Column(0).size(), 4);
    EXPECT_EQ(Column(0).value(0), QStringLiteral("PD Input"));
    // Item 1 keeps the example's display information: gradient 0.01, Dec.2.
    EXPECT_EQ(Column(1).mid(1), (QStringList{"1.71", "12", "13"}));
}

TEST_F(ProcessDataPageTest, InputComesBeforeOutputAndValuesAreScaledAndFormatted) {
    const std::string path = derived.Make(
        Example17(), "scaled.xml",
        {{"<ProcessDataRecordItemInfo subindex=\"1\" displayFormat=\"Dec.2\" gradient=\"0.01\" offset=\"0\"",
          "<ProcessDataRecordItemInfo subindex=\"1\" displayFormat=\"Dec.1\" gradient=\"0.1\" offset=\"-40\""}});
    // The detection value is the first two bytes, 0x028A or 650: 650 * 0.1 - 40 gives 25.0.
    ASSERT_TRUE(station.DeliverInput(0, {0x02, 0x8A, 0x00, 0x00, 0, 0, 0}));
    Open(path);
    const QStringList names = Column(0);
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names.first(), QStringLiteral("PD Input"));
    EXPECT_TRUE(names.indexOf(QStringLiteral("PD Output")) > names.indexOf(QStringLiteral("PD Input")));
    // The input heading with four values, then the output heading with three.
    EXPECT_EQ(names.size(), 1 + 4 + 1 + 3);
    const int detection = names.indexOf(QStringLiteral("Detection Value"));
    ASSERT_GT(detection, 0);
    EXPECT_EQ(page->List()->GetItemText(detection, 1), QStringLiteral("25.0"));
}

TEST_F(ProcessDataPageTest, TheConditionChoosesTheProcessDataAndNothingHoldingKeepsTheRows) {
    Open(Example22());
    ASSERT_TRUE(station.Register(0, "V_X_PDSelect"));
    std::string name1, name2;
    station.documents[0]->GetProcessDataName("P_ProcessData1", true, name1);
    station.documents[0]->GetProcessDataName("P_ProcessData2", true, name2);
    // With equal names the headings below could not tell the two entries apart.
    ASSERT_NE(name1, name2);
    Select(1);
    page->UpdateView();
    EXPECT_EQ(Column(0).value(0), QString::fromStdString(name1));
    Select(2);
    page->UpdateView();
    const QStringList shown = Column(0);
    EXPECT_EQ(shown.value(0), QString::fromStdString(name2));
    // No entry has a Condition for 7, so there is nothing new to show and the rows of entry 2
    // stay.
    Select(7);
    page->UpdateView();
    EXPECT_EQ(Column(0), shown);
    // Puts the selector back to a value that holds, so that the kept rows below are due to the
    // port's mode alone.
    Select(2);
    ASSERT_TRUE(station.DeliverPorts({{2, 0, 0, 0, 0}}));
    page->UpdateView();
    EXPECT_EQ(Column(0), shown);
}

TEST_F(ProcessDataPageTest, Example09ShowsTheInputBytesAsASignedNumber) {
    // The four bytes form one number with the highest byte first: 0x10203040 is 270544960. Input
    // and output have one value each, which with the headings makes four rows.
    Open(Example09());
    // The kit's port 0 delivers 10 20 30 40 and 55 66.
    ASSERT_EQ(Column(0).size(), 4);
    EXPECT_EQ(Column(0)[0], QStringLiteral("PD Input"));
    EXPECT_EQ(Column(1)[1], QStringLiteral("270544960"));
}

// An idle port's refresh ticks redraw nothing; a new input value reaches the screen at the next
// tick, with only its row redrawn.
TEST_F(ProcessDataPageTest, ATickRedrawsOnlyTheRowWhoseValueChanged) {
    Open(Example09());
    CKeptScreen screen(*page->List()->viewport());
    const auto tick = [this] { page->Timers().Fire(CDlgTmpTab::kRefreshTimer); };
    // The first tick may still paint something, so its result is not checked; the idle ticks are
    // counted from here.
    screen.Tick(tick);
    for (int idle = 0; idle < 3; ++idle) EXPECT_FALSE(screen.Tick(tick)) << "idle tick " << idle;

    // The kit's validity byte as its station holds it, and the input's last byte one higher.
    ASSERT_TRUE(station.DeliverInput(0x4F, {0x10, 0x20, 0x30, 0x41, 0x0A, 0x0B, 0x0C}));
    EXPECT_TRUE(screen.Tick(tick));
    EXPECT_EQ(Column(1)[1], QStringLiteral("270544961"));
    EXPECT_EQ(screen.Stale(), QRect());
    // Row 0 is the heading, so the input's value is row 1. Everything painted last must lie inside
    // that row.
    EXPECT_TRUE(page->List()->GetItemRect(1).contains(screen.LastPainted().boundingRect())) << "the value's row alone";
}

// The list as a screen reader reads it: its headings and rows as shown, the row the keys move to,
// a new input value told at the tick that shows it, an idle tick told nothing.
TEST_F(ProcessDataPageTest, TheProcessDataReadAsATableAndANewValueTold) {
    Open(Example09());
    CListCtrl_Base* list = page->List();
    QStringList headings;
    for (int column = 0; column < list->GetColumnCount(); ++column) headings << list->GetColumnHeading(column);
    EXPECT_EQ(CScreenReader::Headings(list), headings);
    for (int column = 0; column < list->GetColumnCount(); ++column)
        EXPECT_EQ(CScreenReader::CellText(list, 1, column), list->GetItemText(1, column).trimmed()) << column;

    // Listening starts after the table itself has been compared, so events from opening the page
    // are not mixed with those checked below.
    CScreenReader reader;
    list->viewport()->repaint();
    host->activateWindow();
    ASSERT_TRUE(WaitUntilActive(host.get()));
    TabTo(list);
    // Moves from the heading in row 0 to the value in row 1, the row whose new value is expected
    // to be announced later.
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_TRUE(reader.WaitToHear([list](const CScreenReader::Heard& heard) {
        return heard.type == QAccessible::Focus && heard.object == list && heard.row == 1;
    }));
    // Drops the focus events, so that whatever is heard after the idle tick was caused by it. The
    // repaint after the tick paints at once, not at some later event, and so falls before the
    // check.
    reader.Forget();
    const auto tick = [this] { page->Timers().Fire(CDlgTmpTab::kRefreshTimer); };
    tick();
    list->viewport()->repaint();
    EXPECT_TRUE(reader.HeardSoFar().empty());
    ASSERT_TRUE(station.DeliverInput(0x4F, {0x10, 0x20, 0x30, 0x41, 0x0A, 0x0B, 0x0C}));
    tick();
    ASSERT_TRUE(reader.WaitToHear([list](const CScreenReader::Heard& heard) {
        return heard.type == QAccessible::NameChanged && heard.object == list && heard.row == 1 && heard.column == 1;
    }));
    EXPECT_EQ(reader.HeardSoFar().back().text, QStringLiteral("270544961"));
}

// Example 22 whose first two process data entries also have Japanese names.
std::string Example22WithJapaneseNames(DerivedIodd& derived) {
    // The closing tag is put back, and the new language follows it. Only these two texts are
    // translated.
    return derived.Make(Example22(), "japanese.xml",
                        {{"</PrimaryLanguage>",
                          "</PrimaryLanguage><Language xml:lang=\"ja\"><Text id=\"TN_PI_PDin1\" value=\"PD入力 1\"/>"
                          "<Text id=\"TN_PI_PDin2\" value=\"PD入力 2\"/></Language>"}});
}

// The kit's port 0 has 4 input bytes (10 20 30 40) and 2 output bytes (55 66); process data 1 of
// Example 22 shows them as: its heading, Detection Value, Temperature Value, two status signals,
// the output's heading, Control Value.
TEST_F(ProcessDataPageTest, EachChangeOfWhatTheListShowsReachesItAtTheNextTick) {
    const std::string path = Example22WithJapaneseNames(derived);
    ASSERT_FALSE(path.empty());
    Open(path);
    ASSERT_TRUE(station.Register(0, "V_X_PDSelect"));
    Select(1);
    const auto tick = [this] { page->Timers().Fire(CDlgTmpTab::kRefreshTimer); };
    tick();
    ASSERT_EQ(Column(0).value(0), QStringLiteral("PD Input - Set1"));
    // One step: make alters a source of the page, and the cell at row and column must show the
    // text after the next tick. Nothing is undone between steps, so each builds on the ones
    // before.
    struct Change {
        const char* what;
        std::function<void()> make;
        int row;
        int column;
        QString shown;
    };
    // 0x31 is 49 and 0x56 is 86. The output's mail also carries the input, so it repeats the 31 of
    // the step before. Its byte F2 is 4F with the bits in reverse order and marks the same ports,
    // 1, 4, 5, 6 and 7, as not IO-Link. The language comes last because its text belongs to entry
    // 2, chosen just before; the document's own language has to be switched too, or the names
    // would stay English.
    const std::vector<Change> changes{
        {"an input byte", [this] { ASSERT_TRUE(station.DeliverInput(0x4F, {0x10, 0x20, 0x31, 0x40, 0x0A, 0x0B, 0x0C})); },
         2, 1, "49"},
        {"an output byte",
         [this] { ASSERT_TRUE(hub->Deliver("CMD=6000,DATA=0000566677,DATA2=000000F20000102031400A0B0C")); }, 6, 1,
         "86"},
        {"the Condition's variable choosing another process data", [this] { Select(2); }, 0, 0, "PD Input - Set 2"},
        {"the language",
         [this] {
             GetLanguageHolder().SetUiLanguage(0x0011);
             station.documents[0]->SetTextLanguage("ja");
             page->NotifyState(1, 0x0011);
         },
         0, 0, "PD入力 2"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Proves that the text is not there beforehand, so its appearance comes from this change.
        ASSERT_NE(page->List()->GetItemText(change.row, change.column), change.shown);
        change.make();
        tick();
        EXPECT_EQ(page->List()->GetItemText(change.row, change.column), change.shown);
    }
    // The language holder is shared by the whole program, so later tests would otherwise see
    // Japanese headings.
    GetLanguageHolder().SetUiLanguage(0x0009);
}

// The page alone writes its list: a text put in a value cell stays there through idle ticks, and
// gives way to the value at the first tick after the value changed.
TEST_F(ProcessDataPageTest, AnIdleTickWritesNothing) {
    Open(Example09());
    const auto tick = [this] { page->Timers().Fire(CDlgTmpTab::kRefreshTimer); };
    tick();
    const QString value = page->List()->GetItemText(1, 1);
    // A page that wrote its cells at every tick would wipe this text out. It is planted after a
    // first tick, so that nothing is left to be written.
    page->List()->SetItemText(1, 1, QStringLiteral("marker"));
    for (int idle = 0; idle < 2; ++idle) {
        tick();
        EXPECT_EQ(page->List()->GetItemText(1, 1), QStringLiteral("marker")) << "idle tick " << idle;
    }
    ASSERT_TRUE(station.DeliverInput(0x4F, {0x10, 0x20, 0x30, 0x41, 0x0A, 0x0B, 0x0C}));
    tick();
    EXPECT_EQ(page->List()->GetItemText(1, 1), QStringLiteral("270544961"));
    // Makes sure the delivered bytes really changed the value; otherwise the marker would have had
    // no reason to go.
    EXPECT_NE(value, QStringLiteral("270544961"));
}

TEST_F(ProcessDataPageTest, APortWithoutIoddShowsNothing) {
    Open(std::string());
    // The port does deliver bytes, but without a description there is not even a heading.
    EXPECT_EQ(page->List()->GetItemCount(), 0);
}

TEST_F(ProcessDataPageTest, APartWithoutANameHasAnEmptyHeadingAndEveryValueRow) {
    // The search text includes the line break and the indentation, so it matches the name of the
    // whole part and not that of an item.
    const std::string path = derived.Make(Example17(), "no-name.xml",
                                          {{"<Name textId=\"TN_PI_PDin\"/>\n          </ProcessDataIn>",
                                            "</ProcessDataIn>"}});
    ASSERT_FALSE(path.empty());
    Open(path);
    const QStringList names = Column(0);
    ASSERT_EQ(names.size(), 1 + 4 + 1 + 3);
    EXPECT_EQ(names[0], QString());
    // The unnamed heading keeps its row: row 0 is empty, rows 1 to 4 are the input's values, and
    // the output starts at row 5.
    EXPECT_EQ(names[5], QStringLiteral("PD Output"));
    EXPECT_FALSE(names.last().isEmpty());
}

// 150 input and 150 output values: every row is written once, in order.
TEST_F(ProcessDataPageTest, ThreeHundredValuesGiveThreeHundredAndTwoRows) {
    // The new text replaces everything from the input's start tag through the output's end tag, so
    // both parts become records of 150 bits. That takes 19 bytes, since 18 hold just 144 bits.
    const std::string path = derived.Make(
        Example17(), "many.xml",
        {{"<ProcessDataIn id=\"PI_PDin\"",
          BitRecord("ProcessDataIn", "PI_PDin", 150, "In") + BitRecord("ProcessDataOut", "PO_PDout", 150, "Out"),
          "</ProcessDataOut>"},
         {"<Text id=\"TN_PI_PDin\" value=\"PD Input\"/>",
          "<Text id=\"TN_PI_PDin\" value=\"PD Input\"/>" + BitTexts(150, "In") + BitTexts(150, "Out")}});
    ASSERT_FALSE(path.empty());
    // A station whose master has 6 + 19 input and 2 + 19 output bytes, port 0 taking 19 of each.
    CFakeHub bigHub;
    // The end of the mail gives the master's sizes in hex: 19 is 25 input bytes and 15 is 21
    // output bytes.
    ASSERT_TRUE(bigHub.Deliver("CMD=2000,CNT=01,DATA=0007000000;01D3001915"));
    std::vector<uint8_t> settings(256, 0);
    // These two entries are port 0's sizes, 19 bytes each way.
    settings[13] = 19;
    settings[15] = 19;
    settings[33] = 1;
    ASSERT_TRUE(bigHub.Deliver("CMD=3010,UNIT=01,LEN=FF,POS=00,RES=OK,DATA=" + Hex(settings)));
    std::vector<uint8_t> input(6 + 19, 0x55);
    std::vector<uint8_t> output(2 + 19, 0xFF);
    // Clears the marks for ports that do not talk IO-Link. The fill value 0x55 would set four of
    // them, port 0's included, and the page would not treat it as an IO-Link port.
    input[3] = 0;
    ASSERT_TRUE(bigHub.Deliver("CMD=6000,DATA=" + Hex(output) + ",DATA2=" + Hex(input)));
    ASSERT_TRUE(station.LoadDevice(0, path));
    // Must come before Open, which passes the pointer on. Open then gets an empty path because the
    // document has already been loaded.
    hub = &bigHub;
    Open(std::string());
    const QStringList names = Column(0);
    ASSERT_EQ(names.size(), 302);
    EXPECT_EQ(names[0], QStringLiteral("PD Input"));
    // Row 151 follows the input heading and its 150 values. It reads "PD Input" because BitRecord
    // gives both parts the same name.
    EXPECT_EQ(names[151], QStringLiteral("PD Input"));
    QStringList expected;
    for (int i = 1; i <= 150; ++i) expected << QStringLiteral("In %1").arg(i);
    QStringList got = names.mid(1, 150);
    // Sorted as text, "In 10" comes before "In 2", on both sides alike. Equal lists then mean that
    // each name occurs exactly once.
    got.sort();
    expected.sort();
    EXPECT_EQ(got, expected);
    QStringList outputs;
    for (int i = 1; i <= 150; ++i) outputs << QStringLiteral("Out %1").arg(i);
    QStringList gotOutputs = names.mid(152);
    gotOutputs.sort();
    outputs.sort();
    EXPECT_EQ(gotOutputs, outputs);
    const QStringList values = Column(1);
    // Each output byte is FF, so all 150 bits are set and must show the same text, which may not
    // be empty.
    for (const QString& value : values.mid(152)) EXPECT_EQ(value, values[152]);
    EXPECT_FALSE(values[152].isEmpty());
}

TEST_F(ProcessDataPageTest, ALanguageChangeRetitlesOnlyTheHeadings) {
    Open(Example17());
    const QStringList names = Column(0);
    const QString heading = page->List()->GetColumnHeading(1);
    // Only the program's language changes here, not the document's, so the column heading is
    // translated while the row names, which come from the document, stay.
    GetLanguageHolder().SetUiLanguage(0x0011);
    page->NotifyState(1, 0);
    const QString japanese = page->List()->GetColumnHeading(1);
    const QStringList namesAfter = Column(0);
    // Switching back is part of the test, as the heading must return to its first text, and it
    // also leaves the shared language as later tests expect it.
    GetLanguageHolder().SetUiLanguage(0x0009);
    page->NotifyState(1, 0);
    EXPECT_NE(japanese, heading);
    EXPECT_EQ(page->List()->GetColumnHeading(1), heading);
    EXPECT_EQ(namesAfter, names);
}

}  // namespace

/*
 * Tests the page that shows a unit's present state: its detail table, information list, version
 * and forcing labels, flashing LEDs and reset buttons. A fake hub loads a recorded station; tests
 * feed it further replies through Deliver, which change its model, and the page picks them up when
 * it is opened or refreshed. In the other direction, clicks on the page end in hub calls that the
 * fake records, and the tests compare those calls in order. Open clears the record after showing a
 * page, so what a test sees afterwards comes from its own actions.
 */
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "ui/dialogs/CSelectCHDlg.h"
#include "ui/dialogs/CSelectCHList.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/RunMode.h"
#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CKeptScreen.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/WhenOpen.h"
#include "ui/pages/CNowUnit.h"
#include "ui/pages/CUnitPosList.h"
#include "ui/pages/ShownPage.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/CUIDataCnv.h"
#include "ui/units/UnitCatalogue.h"

// Stays in the global namespace because googletest finds PrintTo by argument-dependent lookup, and
// QString lives there; inside the unnamed namespace below it would not be found. It makes failed
// comparisons print readable text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The units of the current-status station, by index.
constexpr uint8_t kTerminal = 0;
constexpr uint8_t kInput16 = 1;
constexpr uint8_t kInOut8 = 2;
constexpr uint8_t kAnalogIn2 = 3;
constexpr uint8_t kIolinkMaster = 4;
constexpr uint8_t kEndUnit = 5;
// Indexed by the unit constants above, and Open passes both the index and its word to the page, so
// the order here must match the station's units.
constexpr uint32_t kWords[] = {0x07010000, 0x2C080200, 0x2B180101, 0x51080400, 0xD3000C04, 0xE0000000};

QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

// A hub that refuses every unit mail, as it does one it cannot build.
class CMailRefusingHub : public CFakeHub {
public:
    // The base class is called first so that the attempt is still recorded; the 0 returned
    // afterwards is what tells the page that the mail was refused.
    uint16_t SetUnitMail(int32_t index, UnitMailKind kind, UnitMailParams params) override {
        CFakeHub::SetUnitMail(index, kind, params);
        return 0;
    }
};

class CurrentStatusTest : public GuiTest {
protected:
    // Declared before the hub, so it is in force before the hub exists and until after it is gone.
    // Refresh ticks are fired by hand where a test needs them.
    CPausedTimersScope pausedTimers;
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(hub.LoadStation("current_status"));
    }

    using Page = ShownPage<CNowUnit>;
    // Shows the page for one station unit; connection 0 means none, 1 USB and 2 the web. The
    // exposure check is an EXPECT because ASSERT macros cannot be used in a function that returns
    // a value. Showing a digital page already queues requests, hence the cleared calls. In the
    // tests, **page goes through the pointer and then ShownPage to reach the CNowUnit.
    std::unique_ptr<Page> Open(uint8_t unit, int connection = 1) {
        auto page = std::make_unique<Page>(hub, kWords[unit], unit, connection);
        EXPECT_TRUE(page->exposed);
        hub.ClearCalls();
        return page;
    }

    static std::vector<std::vector<QString>> Rows(CNowUnit& page) {
        COwnerDrw_List* list = page.DetailList();
        std::vector<std::vector<QString>> rows;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            rows.emplace_back();
            for (int column = 0; column < list->GetColumnCount(); ++column)
                rows.back().push_back(list->GetItemText(row, column));
        }
        return rows;
    }
    static std::vector<QString> Headings(CNowUnit& page) {
        std::vector<QString> headings;
        for (int column = 0; column < page.DetailList()->GetColumnCount(); ++column)
            headings.push_back(page.DetailList()->GetColumnHeading(column));
        return headings;
    }
    // isVisibleTo asks whether a button would show if the window did, so the answer depends on the
    // page's choice of buttons and not on the window's own state.
    static std::vector<int> VisibleButtons(CNowUnit& page) {
        std::vector<int> shown;
        for (int id :
             {CNowUnit::kResetOnCountsButton, CNowUnit::kClearPortStorageButton, CNowUnit::kLatchResetButton})
            if (page.GetDlgItem(id)->isVisibleTo(page.Window())) shown.push_back(id);
        return shown;
    }
    // Keeps mails and send commands in one list, so a test can check how they interleave; each
    // mail has to precede the command that sends it. rfind with position 0 matches only at the
    // start of the call.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const std::string& call : hub.Calls())
            if (call.rfind("SetUnitMail", 0) == 0 || call.rfind("ComSendData", 0) == 0) sent.push_back(call);
        return sent;
    }
    // Presses the reset button and, in the channel-selection dialog, does what choose does and
    // ends it with the button.
    void ResetThrough(CNowUnit& page, int buttonId, std::function<void(CSelectCHDlg&)> choose, int endId) {
        CSelectCHDlg& dialog = page.SelectDialog();
        // Registered before the click below, since that click is what opens the dialog. The dialog
        // is captured by reference because the page owns it, while choose and endId are copied
        // into the callback.
        WhenOpen(dialog, [&dialog, choose, endId] {
            // repaint draws at once instead of waiting for the event loop, so the list has been
            // drawn before choose looks up its hit areas.
            dialog.List()->repaint();
            choose(dialog);
            UserClick(dialog.Button(endId));
        });
        UserClick(page.GetDlgItem(buttonId));
    }
    // Clicks the centre of the channel's area. A channel without an area gets no click and raises
    // no failure here; the test notices only through the missing calls.
    static void ClickChannel(CSelectCHDlg& dialog, int channel) {
        for (const CSelectCHList::HitArea& area : dialog.List()->HitAreas())
            if (area.channel == channel)
                QTest::mouseClick(dialog.List(), Qt::LeftButton, {}, area.rect.center());
    }

    CFakeHub hub;
};

TEST_F(CurrentStatusTest, EachUnitKindShowsItsButtonAndDetailRows) {
    const QString in = QStringLiteral("IN");
    const QString out = QStringLiteral("OUT");
    {
        auto page = Open(kTerminal);
        EXPECT_EQ(VisibleButtons(**page), std::vector<int>{CNowUnit::kLatchResetButton});
        // The address row agrees with the rotary switches above it: ×16 at 00 and ×1 at 05 go with
        // the final 5 of 192.168.1.5.
        EXPECT_EQ(Rows(**page), (std::vector<std::vector<QString>>{{"1", Text(283), "12345678"},
                                                                   {"2", Text(284), "00-11-22-AA-BB-CC"},
                                                                   {"3", "Dip SW (0)", "40"},
                                                                   {"4", "Rotary dip SW (×16)", "00"},
                                                                   {"5", "Rotary dip SW (×1)", "05"},
                                                                   {"6", "IP Address", "192.168.1.5"},
                                                                   {"7", Text(238), ""}}));
        EXPECT_EQ(Headings(**page), (std::vector<QString>{"NO.", Text(399), Text(561)}));
    }
    {
        auto page = Open(kInput16);
        EXPECT_EQ(VisibleButtons(**page), std::vector<int>{CNowUnit::kResetOnCountsButton});
        const auto rows = Rows(**page);
        ASSERT_EQ(rows.size(), 17u) << "16 points and the whole unit";
        EXPECT_EQ(rows[16], (std::vector<QString>{Text(962), "", "", "", ""}));
        for (int point = 0; point < 16; ++point) {
            EXPECT_EQ(rows[point][0], QString::asprintf("%2d", point));
            EXPECT_EQ(rows[point][1], in);
            // The station's counts start at 100 for point 0 and rise by one, so a row showing
            // another point's count is caught.
            EXPECT_EQ(rows[point][2], QString::number(100 + point)) << point;
        }
    }
    {
        auto page = Open(kInOut8);
        EXPECT_EQ(VisibleButtons(**page), std::vector<int>{CNowUnit::kResetOnCountsButton});
        const auto rows = Rows(**page);
        ASSERT_EQ(rows.size(), 9u);
        for (int point = 0; point < 8; ++point) {
            // Inputs and outputs keep separate counts: points 0 to 3 show 11 to 14, and point 4,
            // the first output, starts again at 21 (21 + 4 - 4).
            EXPECT_EQ(rows[point][1], point < 4 ? in : out) << point;
            EXPECT_EQ(rows[point][2], QString::number(point < 4 ? 11 + point : 21 + point - 4)) << point;
        }
    }
    {
        auto page = Open(kAnalogIn2);
        EXPECT_TRUE(VisibleButtons(**page).empty());
        EXPECT_EQ(Headings(**page), (std::vector<QString>{"CH", Text(256), Text(237), Text(238)}));
        EXPECT_EQ(Rows(**page), (std::vector<std::vector<QString>>{
                                    {" 0", in, "", ""}, {" 1", in, "", ""}, {Text(962), "", "", ""}}));
    }
    {
        auto page = Open(kIolinkMaster);
        EXPECT_EQ(VisibleButtons(**page), std::vector<int>{CNowUnit::kClearPortStorageButton});
        const auto rows = Rows(**page);
        // Eight port rows come first, then two summary rows and the whole-unit row. Row 8 shows 6
        // and 2, which is what ports 0 and 1 add up to (2 + 4 and 2 + 0); row 9 carries the byte
        // sizes and is the highlighted one.
        ASSERT_EQ(rows.size(), 11u);
        EXPECT_EQ(rows[0][2], "2");
        EXPECT_EQ(rows[0][3], "2");
        EXPECT_EQ(rows[1][2], "4");
        EXPECT_EQ(rows[1][3], "0");
        EXPECT_EQ(rows[2][2], "0") << "a port in mode 2 counts no bytes";
        EXPECT_EQ(rows[0][1], page->page.GetItemValueName(1, 0));
        EXPECT_EQ(rows[2][1], page->page.GetItemValueName(2, 2));
        // Guards the name comparisons above, which would also hold if both sides were empty.
        EXPECT_FALSE(rows[0][1].isEmpty());
        EXPECT_EQ(rows[8][1], Text(368));
        EXPECT_EQ(rows[8][2], "6");
        EXPECT_EQ(rows[8][3], "2");
        EXPECT_EQ(rows[9][1], Text(468));
        EXPECT_EQ(rows[9][2], "12byte");
        EXPECT_EQ(rows[9][3], "4byte");
        EXPECT_EQ(page->page.DetailList()->HighlightRow(), 9);
        EXPECT_EQ(rows[10][0], Text(962));
    }
    {
        auto page = Open(kEndUnit);
        EXPECT_TRUE(VisibleButtons(**page).empty());
        EXPECT_EQ(page->page.DetailList()->GetColumnCount(), 0);
        EXPECT_EQ(page->page.DetailList()->GetItemCount(), 0);
    }
}

TEST_F(CurrentStatusTest, TerminalRowsFollowTheTerminalKindAndItsSwitches) {
    // The switches string is read in bytes: 400F0F00 gives 40 for the DIP switch, then 0F for ×16
    // and 0F for ×1. Both rotaries at F show DHCP in place of an address, and a class 5 EtherCAT
    // terminal drops the switch rows altogether.
    const struct {
        const char* name;
        const char* order;
        const char* switches;
        std::vector<std::vector<QString>> rows;
    } cases[] = {
        {"EtherCAT: one read-only item, one DIP and two rotary switches",
         "0007000000",
         "40000500",
         {{"1", Text(283), "12345678"},
          {"2", "Dip SW (0)", "40"},
          {"3", "Rotary dip SW (×16)", "00"},
          {"4", "Rotary dip SW (×1)", "05"},
          {"5", Text(238), ""}}},
        {"EtherCAT of class 5: no switches",
         "0007050000",
         "40000500",
         {{"1", Text(283), "12345678"}, {"2", Text(238), ""}}},
        {"EtherNet/IP, rotary F and F",
         "0007010000",
         "400F0F00",
         {{"1", Text(283), "12345678"},
          {"2", Text(284), "00-11-22-AA-BB-CC"},
          {"3", "Dip SW (0)", "40"},
          {"4", "Rotary dip SW (×16)", "0F"},
          {"5", "Rotary dip SW (×1)", "0F"},
          {"6", "IP Address", "DHCP"},
          {"7", Text(238), ""}}},
        {"EtherNet/IP, rotary 0 and 0",
         "0007010000",
         "40000000",
         {{"1", Text(283), "12345678"},
          {"2", Text(284), "00-11-22-AA-BB-CC"},
          {"3", "Dip SW (0)", "40"},
          {"4", "Rotary dip SW (×16)", "00"},
          {"5", "Rotary dip SW (×1)", "00"},
          {"6", "IP Address", "192.168.0.10"},
          {"7", Text(238), ""}}},
    };
    for (const auto& c : cases) {
        // Each case gets its own hub, so that the order and switches delivered for one terminal
        // cannot show up in the next.
        CFakeHub station;
        ASSERT_TRUE(station.LoadStation("current_status"));
        ASSERT_TRUE(station.Deliver(std::string("CMD=2000,CNT=01,DATA=") + c.order));
        ASSERT_TRUE(station.Deliver(std::string("CMD=0004,DATA=") + c.switches));
        // The data is an address in hex: C0 A8 00 0A is 192.168.0.10. It is delivered in every
        // case, but only the one with both rotary switches at 0 is expected to show it.
        ASSERT_TRUE(station.Deliver("CMD=3010,UNIT=00,LEN=03,POS=2F,RES=OK,DATA=C0A8000A"));
        uint32_t word = 0;
        // Builds the unit word from the eight hex digits after the first two, four bits at a time:
        // 0007050000 becomes 0x07050000. It has to agree with the order delivered above, as the
        // page receives the word separately.
        for (int i = 0; i < 8; ++i) word = word << 4 | QString(QChar(c.order[2 + i])).toUInt(nullptr, 16);
        ShownPage<CNowUnit> page(station, word, 0);
        EXPECT_EQ(Rows(*page), c.rows) << c.name;
    }
}

TEST_F(CurrentStatusTest, StatusWordsVersionAndForcingLabel) {
    auto page = Open(kInput16);
    std::vector<StatusItem> items;
    CUIDataCnv().GetActiveStatusItems(kWords[kInput16], 0xA000, items);
    // 0xA000 has two bits set, 0x8000 and 0x2000, and each gives one item. The page joins their
    // texts with a space after each, the last included.
    ASSERT_EQ(items.size(), 2u);
    const auto rows = Rows(**page);
    EXPECT_EQ(rows[3][3], "0xA000");
    EXPECT_EQ(rows[3][4], items[0].text + " " + items[1].text + " ");
    EXPECT_EQ(rows[2][3], "");
    EXPECT_EQ(static_cast<QLabel*>(page->page.GetDlgItem(CNowUnit::kVersionLabel))->text(),
              "Version 0102-0304-0506");

    QWidget* forced = page->page.GetDlgItem(CNowUnit::kForcedLabel);
    EXPECT_FALSE(forced->isVisible());
    ASSERT_TRUE(hub.Deliver("CMD=5021,UNIT=01,DATA=0000,DATA2=0100"));
    // Deliver changes only the hub's model; the label follows at the page's next update, both when
    // forcing starts and when it ends.
    page->page.UpdateView();
    EXPECT_TRUE(forced->isVisible());
    EXPECT_EQ(static_cast<QLabel*>(forced)->text(), Text(113));
    ASSERT_TRUE(hub.Deliver("CMD=5021,UNIT=01,DATA=0000,DATA2=0000"));
    page->page.UpdateView();
    EXPECT_FALSE(forced->isVisible());

    auto terminal = Open(kTerminal);
    EXPECT_EQ(static_cast<QLabel*>(terminal->page.GetDlgItem(CNowUnit::kVersionLabel))->text(),
              "Version 000A-10FF-0001");
}

// The last row holds the items the error page lists for the unit as a whole (channel 255): the
// unit's own bits that no point reports, an unnamed bit as "Unknown error" among them.
TEST_F(CurrentStatusTest, TheLastRowShowsTheWholeUnitItemsOfTheErrorPage) {
    ASSERT_TRUE(hub.Deliver("CMD=1010,UNIT=01,DATA=8800"));
    ASSERT_TRUE(hub.Deliver("CMD=1010,UNIT=00,DATA=0010"));
    // A copy taken after both deliveries. The lambda below refers to it, and it serves as the
    // independent source that the last rows are checked against.
    const std::vector<UnitErrorEntry> errors = hub.Model().GetErrorList();
    const auto wholeUnit = [&errors](uint8_t unit) {
        for (const UnitErrorEntry& entry : errors)
            if (entry.byUnitIndex == unit && entry.byChannel == UnitErrorEntry::kWholeUnit)
                return entry.wErrorBits;
        // Typed as uint16_t to match the other return, because a lambda without a declared return
        // type needs both to deduce the same one. 0 stands for a unit with no entry of its own.
        return uint16_t{0};
    };
    // Point 3 reports 0xA000, so 0x8000 is the point's and 0x0800 alone is the unit's.
    ASSERT_EQ(wholeUnit(kInput16), 0x0800);
    ASSERT_EQ(wholeUnit(kTerminal), 0x0010);
    const auto texts = [](uint32_t word, uint16_t bits) {
        std::vector<StatusItem> items;
        CUIDataCnv().GetActiveStatusItems(word, bits, items);
        QString joined;
        for (const StatusItem& item : items) joined += item.text + " ";
        return joined;
    };
    // Makes sure the bit really is an unnamed one, whose text consists of the general wording and
    // its hex value.
    ASSERT_EQ(texts(kWords[kInput16], 0x0800), Text(940) + " 0x0800 ");
    {
        auto page = Open(kInput16);
        const auto rows = Rows(**page);
        const std::vector<QString> wholeUnit{Text(962), "", "", "0x0800", texts(kWords[kInput16], 0x0800)};
        EXPECT_EQ(rows.back(), wholeUnit);
        EXPECT_EQ(rows[3][3], "0xA000") << "the point keeps its own";
    }
    {
        auto page = Open(kTerminal);
        // The terminal's table has only three columns, so the status word and its texts share the
        // value cell instead of taking one each.
        EXPECT_EQ(Rows(**page).back(),
                  (std::vector<QString>{"7", Text(238), "0x0010 " + texts(kWords[kTerminal], 0x0010)}));
    }
    // Cleared again: the row empties on the next refresh.
    ASSERT_TRUE(hub.Deliver("CMD=1010,UNIT=01,DATA=0000"));
    auto page = Open(kInput16);
    page->page.UpdateView();
    EXPECT_EQ(Rows(**page).back(), (std::vector<QString>{Text(962), "", "", "", ""}));
}

TEST_F(CurrentStatusTest, UnitInformationRows) {
    auto page = Open(kInOut8);
    CUnitPosList* list = page->page.UnitList();
    ASSERT_EQ(list->GetItemCount(), 6);
    EXPECT_EQ(list->RowLabel(0), Text(229));
    EXPECT_EQ(list->RowLabel(4), Text(233) + "(byte)");
    EXPECT_EQ(list->RowValue(0), " 2");
    EXPECT_EQ(list->RowValue(2), MakeUnitTitle(kWords[kInOut8]));
    EXPECT_EQ(list->RowValue(4), "IN :  1 , OUT :  1");
    CUIDataCnv displays;
    EXPECT_EQ(list->RowValue(5), QString::asprintf("%3.0f mA", displays.GetUnitExpectedPow(kWords[kInOut8])));
    // In run mode 3 the last row shows the factory's minimum and maximum values instead of a
    // single current. The list works this out when asked, so no refresh is needed after the
    // switch.
    SetRunMode(3);
    const ExpectedPowFactory factory = displays.GetUnitExpectedPowFactory(kWords[kInOut8]);
    EXPECT_EQ(list->RowValue(5), QString::asprintf("PS(%d-%d) PO(%d-%d)", factory.psMin, factory.psMax,
                                                   factory.poMin, factory.poMax));
    // The run mode is not part of the fixture, so it is put back here. The checks before it are
    // EXPECTs, which let the test get this far even when one fails.
    SetRunMode(0);
    // A word of 0 stands for no unit: the values go blank while the labels stay.
    list->SetUnit(0, 0);
    for (int row = 0; row < 6; ++row) EXPECT_TRUE(list->RowValue(row).isEmpty()) << row;
    EXPECT_FALSE(list->RowLabel(5).isEmpty());
}

TEST_F(CurrentStatusTest, ResetActionsQueueTheirMailsAndCommands) {
    const std::string oc = "SetUnitMail(1,10,";
    // Each case lists the full exchange in order. Selecting all points takes a single reset mail,
    // (1,10,0,0), rather than sixteen. Every ON-count reset then ends with the three calls that
    // fetch the counts again, while clearing port storage ends with its own send.
    const struct {
        const char* name;
        uint8_t unit;
        int button;
        std::function<void(CSelectCHDlg&)> choose;
        int endId;
        std::vector<std::string> sent;
    } cases[] = {
        {"all 16 points",
         kInput16,
         CNowUnit::kResetOnCountsButton,
         [](CSelectCHDlg& d) { UserClick(d.Button(CSelectCHDlg::kSelectAllId)); },
         CSelectCHDlg::kOkId,
         {"SetUnitMail(1,10,0,0)", "ComSendData(E210,8,1,0,0,0)", "SetUnitMail(1,9,1,0)",
          "ComSendData(E210,8,1,1,0,1)", "ComSendData(3010,0,1,0,0,1)"}},
        {"points 0 and 3",
         kInput16,
         CNowUnit::kResetOnCountsButton,
         [](CSelectCHDlg& d) {
             // Single points get one mail each, with 1 as the third argument and the point as the
             // fourth, and each mail is sent before the next is set. The counts are fetched only
             // once, after the last.
             ClickChannel(d, 0);
             ClickChannel(d, 3);
         },
         CSelectCHDlg::kOkId,
         {"SetUnitMail(1,10,1,0)", "ComSendData(E210,8,1,0,0,0)", "SetUnitMail(1,10,1,3)",
          "ComSendData(E210,8,1,0,0,0)", "SetUnitMail(1,9,1,0)", "ComSendData(E210,8,1,1,0,1)",
          "ComSendData(3010,0,1,0,0,1)"}},
        {"cancelled",
         kInput16,
         CNowUnit::kResetOnCountsButton,
         [](CSelectCHDlg& d) { UserClick(d.Button(CSelectCHDlg::kSelectAllId)); },
         CSelectCHDlg::kCancelId,
         {}},
        {"ports 1 and 3",
         kIolinkMaster,
         CNowUnit::kClearPortStorageButton,
         [](CSelectCHDlg& d) {
             // Ports travel together in one mail as a bit mask: ports 1 and 3 give 2 + 8 = 10, the
             // last argument expected below.
             ClickChannel(d, 1);
             ClickChannel(d, 3);
         },
         CSelectCHDlg::kOkId,
         {"SetUnitMail(4,16,0,10)", "ComSendData(E210,8,4,0,0,0)"}},
    };
    for (const auto& c : cases) {
        // Opening a page clears the recorded calls, so nothing queued by the previous case's page
        // is counted here.
        auto page = Open(c.unit);
        ResetThrough(**page, c.button, c.choose, c.endId);
        EXPECT_EQ(Sent(), c.sent) << c.name;
    }
}

TEST_F(CurrentStatusTest, LatchResetAsksFirst) {
    auto page = Open(kTerminal);
    CMsgBoxAnswerer answerer;
    // The answers are used in order: the first click is declined and must send nothing, the second
    // is confirmed and sends the one command.
    answerer.Answer(IDNO).Answer(IDYES);
    UserClick(page->page.GetDlgItem(CNowUnit::kLatchResetButton));
    EXPECT_TRUE(Sent().empty());
    UserClick(page->page.GetDlgItem(CNowUnit::kLatchResetButton));
    EXPECT_EQ(Sent(), std::vector<std::string>{"ComSendData(1100,0,0,0,0,0)"});
    ASSERT_EQ(answerer.Seen().size(), 2u);
    const SeenMsgBox& box = answerer.Seen()[0];
    EXPECT_EQ(box.caption, "KSVTools");
    EXPECT_EQ(box.text, Text(379));
    EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO}));
    // No is the default, so confirming the box without choosing does not reset the latch.
    EXPECT_EQ(box.defaultButton, IDNO);
    EXPECT_EQ(box.icon, QMessageBox::Question);
}

TEST_F(CurrentStatusTest, ShowingAndHidingADigitalPageAsksForTheOnCounts) {
    auto page = Open(kInput16);
    // Setting mail 9, sending it and reading the unit back belong together, and the same three
    // calls are expected at hiding and at showing.
    const std::vector<std::string> request = {"SetUnitMail(1,9,1,0)", "ComSendData(E210,8,1,1,0,1)",
                                              "ComSendData(3010,0,1,0,0,1)"};
    page->page.Window()->hide();
    EXPECT_EQ(Sent(), request);
    hub.ClearCalls();
    page->page.Window()->show();
    EXPECT_EQ(Sent(), request);
    hub.ClearCalls();
    // An analog unit has no ON counts to ask for, so hiding its page stays silent.
    auto analog = Open(kAnalogIn2);
    analog->page.Window()->hide();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CurrentStatusTest, ARefusedMailIsNotSent) {
    CMailRefusingHub refusing;
    ASSERT_TRUE(refusing.LoadStation("current_status"));
    // Built directly because Open is tied to the fixture's hub; the calls made by showing the page
    // therefore have to be cleared by hand. The hub is declared first so that it outlives the
    // page.
    ShownPage<CNowUnit> page(refusing, kWords[kInput16], kInput16);
    refusing.ClearCalls();
    ResetThrough(
        *page, CNowUnit::kResetOnCountsButton,
        [](CSelectCHDlg& d) { UserClick(d.Button(CSelectCHDlg::kSelectAllId)); }, CSelectCHDlg::kOkId);
    // Two mails are attempted, the reset and the count request. As both are refused, neither may
    // be followed by its E210 command, which would send a mail that was never set. The 3010 read
    // does not depend on a mail and still goes out once.
    EXPECT_TRUE(refusing.CallsStartingWith("ComSendData(E210").empty());
    EXPECT_EQ(refusing.CallsStartingWith("ComSendData(3010"),
              std::vector<std::string>{"ComSendData(3010,0,1,0,0,1)"});
    EXPECT_EQ(refusing.CallsStartingWith("SetUnitMail").size(), 2u);
}

// A refresh tick redraws the page only where an LED changed: nothing while the unit's LEDs keep
// their colours, the flashing LED alone while one flashes (the input unit's point 3 reports an
// error, the terminal's access LED tells the link: slowly over USB, at every refresh over the
// web), for a real display copies every pixel a paint covers; one LED is about a hundredth of the
// picture. What the paints leave on the screen is what a whole drawing shows. The lists fit their
// columns to the texts their first drawings measured, so the refresh after the kept screen's
// first drawing is left out.
TEST_F(CurrentStatusTest, ATickRedrawsOnlyTheLedsThatChanged) {
    const auto tick = [](CNowUnit& page) { page.Timers().Fire(CDlgTmpTab::kRefreshTimer); };
    {
        auto steady = Open(kInOut8);
        CKeptScreen screen(*steady->page.Window());
        screen.Tick([&] { tick(**steady); });
        // Tick reports whether anything was painted. This unit has no flashing LED, so eight
        // refreshes in a row must leave the screen untouched.
        for (int idle = 0; idle < 8; ++idle) EXPECT_FALSE(screen.Tick([&] { tick(**steady); })) << "idle tick " << idle;
    }
    const struct {
        const char* name;
        uint8_t unit;
        int connection;
    } flashingLeds[] = {
        {"the input unit's point in error", kInput16, 1},
        {"the terminal's access LED over USB", kTerminal, 1},
        {"the terminal's access LED over the web", kTerminal, 2},
    };
    for (const auto& flashing : flashingLeds) {
        auto shown = Open(flashing.unit, flashing.connection);
        CNowUnit& page = **shown;
        const QRegion lists = QRegion(page.UnitList()->geometry()) + page.DetailList()->geometry();
        const QRect frame = page.GetDlgItem(CNowUnit::kPictureFrame)->geometry();
        // A rough size for the picture, taken from the frame's height alone. Painting must stay
        // under a twentieth of it: a frame 200 high gives 20000, so fewer than 1000 pixels may be
        // painted.
        const int pictureArea = frame.height() * frame.height() / 2;
        CKeptScreen screen(*page.Window());
        screen.Tick([&] { tick(page); });
        int flashes = 0;
        for (int phase = 0; phase < 8; ++phase) {
            // A slowly flashing LED keeps its colour over some ticks, so a tick without a paint is
            // allowed. The count of flashes is checked after the loop, since otherwise a page that
            // never painted would pass.
            if (!screen.Tick([&] { tick(page); })) continue;
            ++flashes;
            int painted = 0;
            for (const QRect& rect : screen.LastPainted()) painted += rect.width() * rect.height();
            EXPECT_LT(painted * 20, pictureArea) << flashing.name << ", phase " << phase;
            EXPECT_FALSE(screen.LastPainted().intersects(lists)) << flashing.name << ", phase " << phase;
            // Nothing may be left out of date either: a small paint is right only if the screen
            // then equals a whole drawing.
            EXPECT_EQ(screen.Stale(), QRect()) << flashing.name << ", phase " << phase;
        }
        EXPECT_GT(flashes, 0) << flashing.name;
    }
}

TEST_F(CurrentStatusTest, WithoutAConnectionTheButtonsAreDisabledWithTheTip) {
    auto page = Open(kInput16, 0);
    // All three buttons are checked, although this unit shows only one: the state and the tip are
    // set on the hidden ones too.
    for (int id :
         {CNowUnit::kResetOnCountsButton, CNowUnit::kClearPortStorageButton, CNowUnit::kLatchResetButton}) {
        EXPECT_FALSE(page->page.GetDlgItem(id)->isEnabled()) << id;
        EXPECT_EQ(page->page.GetDlgItem(id)->toolTip(), Text(463)) << id;
    }
    // The connection changes from none to 2, the web, while the page is open. The button must
    // follow without a reopening, and its tip must go.
    page->page.NotifyState(0, 2);
    EXPECT_TRUE(page->page.GetDlgItem(CNowUnit::kResetOnCountsButton)->isEnabled());
    EXPECT_TRUE(page->page.GetDlgItem(CNowUnit::kResetOnCountsButton)->toolTip().isEmpty());
}

}  // namespace

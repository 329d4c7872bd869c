/*
 * Checks what the main window shows for a given state of the hub: the two status lines, both
 * lamps, the refresh timer, and the message boxes for refused writes, closing and the version. The
 * tests feed the hub by hand, with reply strings or by setting its error list, and then fire a
 * window timer to make the window read it. Two tables cover the status lines and the web lamp,
 * while the other behaviours have a test each. Answers to message boxes are queued before the
 * action that opens the box.
 */
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <ostream>
#include <string>
#include <vector>

#include "app/MainWindowFixture.h"
#include "ui/units/CUIDataCnv.h"
#include "ui/units/UnitCatalogue.h"

namespace {

using Main = CUIModShowDlg;

// The unit word of every entry in the summary table; the title and the status items are both
// looked up by it.
constexpr uint32_t kAnalogInput = 0x51080400;

// A diagnosis bit of the unit that makes exactly one active status item.
uint16_t OneItemBit(uint32_t word) {
    // Tries the masks 0x0001 to 0x8000 in rising order and returns the first that yields exactly
    // one item. The list is new for each mask, so items of an earlier one cannot add to the count.
    CUIDataCnv displays;
    for (int bit = 0; bit < 16; ++bit) {
        std::vector<StatusItem> items;
        displays.GetActiveStatusItems(word, static_cast<uint16_t>(1u << bit), items);
        if (items.size() == 1) return static_cast<uint16_t>(1u << bit);
    }
    // No such bit exists; the test asserts against this value, as the table's rows would otherwise
    // hold entries without an error.
    return 0;
}

struct SummaryCase {
    const char* name;
    // An entry starts with its diagnosis bits, the channel and the unit word. Channel 255 stands
    // for the whole unit, and the expected line then has no channel number.
    std::vector<UnitErrorEntry> errors;
    // Takes precedence over read: even while diagnoses are still being read, the lines show the
    // error and not the reading text.
    bool unknownUnit;
    const char* first;
    QString second;
    // The window's own colour constant, which differs from the RGB value the label finally gets.
    uint32_t color;
    // Every unit's diagnosis has been read since the connect.
    bool read = true;
};

void PrintTo(const SummaryCase& c, std::ostream* out) { *out << c.name; }

std::vector<SummaryCase> SummaryCases() {
    // Rows that combine this bit with 0x0004 expect two errors, so the bit found must be a
    // different one. With 0x0001, for instance, the combined value would be 0x0005.
    const uint16_t bit = OneItemBit(kAnalogInput);
    const QString title = MakeUnitTitle(kAnalogInput);
    // A single error is named by its unit; from two on there is just a count. The wording depends
    // on the entries: two errors in one entry give the line with "Currently", while errors spread
    // over two entries give the other line. The spaces are compared exactly.
    return {
        {"NoEntry", {}, false, "No error", QString(), Main::kBlack},
        {"NoEntryYetWhileReading", {}, false, "Reading the diagnoses...", QString(), Main::kBlack, false},
        {"FirstEntriesWhileReading",
         {{bit, 3, kAnalogInput, 3}, {bit, 1, kAnalogInput, 3}},
         false,
         "Reading the diagnoses...",
         QString(),
         Main::kBlack,
         false},
        {"UnknownUnitWhileReading",
         {},
         true,
         "In error",
         QStringLiteral("Previous software version. Please update."),
         Main::kRed,
         false},
        {"OneItemOnChannel3",
         {{bit, 3, kAnalogInput, 3}},
         false,
         "In error",
         title + QStringLiteral("   3"),
         Main::kRed},
        {"OneItemOnTheWholeUnit", {{bit, 255, kAnalogInput, 3}}, false, "In error", title, Main::kRed},
        // Bit 0x0004 names no status item of the unit, and is one error all the same.
        {"UnnamedBitOnChannel1",
         {{0x0004, 1, kAnalogInput, 3}},
         false,
         "In error",
         title + QStringLiteral("   1"),
         Main::kRed},
        {"NamedAndUnnamedBits",
         {{static_cast<uint16_t>(bit | 0x0004), 1, kAnalogInput, 3}},
         false,
         "In error",
         QStringLiteral(" Currently  2 errors are occurred."),
         Main::kRed},
        // Two entries, one of them with two items: three rows on the error page, three errors.
        {"TwoEntriesThreeItems",
         {{bit, 0, kAnalogInput, 3}, {static_cast<uint16_t>(bit | 0x0004), 1, kAnalogInput, 3}},
         false,
         "In error",
         QStringLiteral("  3  errors are occurred."),
         Main::kRed},
        {"TwoEntries",
         {{bit, 0, kAnalogInput, 3}, {bit, 1, kAnalogInput, 3}},
         false,
         "In error",
         QStringLiteral("  2  errors are occurred."),
         Main::kRed},
        {"UnknownUnit",
         {},
         true,
         "In error",
         QStringLiteral("Previous software version. Please update."),
         Main::kRed},
    };
}

class ErrorSummary : public MainWindowFixture, public testing::WithParamInterface<SummaryCase> {};

TEST_P(ErrorSummary, ShowsTheStationsCurrentErrorsInTwoLines) {
    const SummaryCase& c = GetParam();
    ASSERT_NE(OneItemBit(kAnalogInput), 0);
    OpenConnected();
    m_hub.SetErrorList(c.errors);
    m_hub.SetUnknownUnit(c.unknownUnit);
    m_hub.SetDiagnosesRead(c.read);
    // The lines are computed on this tick, so the hub has to be filled before it.
    Fire(Main::kStatusTimer);
    EXPECT_EQ(m_main->Control(Main::kStatusLine1Id)->text(), QString::fromUtf8(c.first));
    EXPECT_EQ(m_main->Control(Main::kStatusLine2Id)->text(), c.second);
    EXPECT_EQ(m_main->StatusColor(), c.color);
    const QColor shown = m_main->Control(Main::kStatusLine1Id)->palette().color(QPalette::WindowText);
    // The mask drops the alpha byte that QColor puts in front: 0xFFFF3D00 becomes 0xFF3D00. This
    // checks the colour really set on the label, beside the value the window reports.
    EXPECT_EQ(shown.rgb() & 0xFFFFFF, c.color == Main::kRed ? 0xFF3D00u : 0x000000u);
}

INSTANTIATE_TEST_SUITE_P(Table, ErrorSummary, testing::ValuesIn(SummaryCases()),
                         [](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

struct WebLampCase {
    const char* name;
    int connection;  // 1 over USB, 2 over the web API
    uint32_t terminal;
    // Zero means that the error list stays empty, not that it holds an entry without bits.
    uint16_t terminalErrorBits;
    const char* text;
    uint32_t color;
};

void PrintTo(const WebLampCase& c, std::ostream* out) { *out << c.name; }

// Bit10 in the names is the hexadecimal mask 0x10. Over the web, 0x07000000 stays grey whatever
// the bits, while 0x07010000 is black and turns red just for that mask; 0x01 leaves it black. Over
// USB the lamp is grey in both rows.
const WebLampCase kWebLampCases[] = {
    {"ClassZeroStaysGreyEvenWithBit10", 2, 0x07000000, 0x10, "―", Main::kGrey},
    {"NetworkTerminalWithoutErrorIsBlack", 2, 0x07010000, 0x00, "―", Main::kBlack},
    {"NetworkTerminalWithBit10IsRed", 2, 0x07010000, 0x10, "●", Main::kRed},
    {"NetworkTerminalWithOtherBitsIsBlack", 2, 0x07010000, 0x01, "―", Main::kBlack},
    {"OverUsbStaysGrey", 1, 0x07010000, 0x00, "―", Main::kGrey},
    {"OverUsbStaysGreyEvenWithBit10", 1, 0x07010000, 0x10, "―", Main::kGrey},
};

class WebLamp : public MainWindowFixture, public testing::WithParamInterface<WebLampCase> {};

TEST_P(WebLamp, FollowsTheTerminalsClassAndItsErrorBit10) {
    const WebLampCase& c = GetParam();
    char reply[80];
    // Eight digits with leading zeros keep the field's width: 0x07010000 becomes DATA=0007010000.
    // The whole reply has 42 characters, so it fits the buffer with its terminator.
    std::snprintf(reply, sizeof reply, "CMD=2000,CNT=01,DATA=00%08X;012B080100", c.terminal);
    ASSERT_TRUE(m_hub.Deliver(reply));
    OpenConnected(c.connection);
    std::vector<UnitErrorEntry> errors;
    // Entered for channel 255, the whole unit, under the terminal's own unit word.
    if (c.terminalErrorBits != 0) errors.push_back({c.terminalErrorBits, 255, c.terminal, 0});
    m_hub.SetErrorList(errors);
    Fire(Main::kStatusTimer);
    EXPECT_EQ(m_main->Control(Main::kWebLampId)->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(m_main->WebLampColor(), c.color);
}

INSTANTIATE_TEST_SUITE_P(Table, WebLamp, testing::ValuesIn(kWebLampCases),
                         [](const testing::TestParamInfo<WebLampCase>& info) { return std::string(info.param.name); });

class MainWindow : public MainWindowFixture {};

// How often a label was given another colour.
class ColourChanges : public QObject {
public:
    // The filter sees events from here on, so changes made earlier are not counted. Qt drops the
    // filter by itself when this object is destroyed.
    explicit ColourChanges(QWidget* label) { label->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) ++count;
        // Lets the event go on to the label, which still handles its change of palette.
        return false;
    }
};

// Refreshes that find the station as it was leave the red lamp alone; the next change shows at
// the next refresh.
TEST_F(MainWindow, AStatusRefreshChangesTheLampOnlyWhenItsStateChanged) {
    ASSERT_TRUE(m_hub.Deliver("CMD=2000,CNT=01,DATA=0007010000;012B080100"));
    OpenConnected(2);
    m_hub.SetErrorList({{0x10, 255, 0x07010000, 0}});
    Fire(Main::kStatusTimer);
    ASSERT_EQ(m_main->WebLampColor(), Main::kRed);
    // Installed after the first refresh, so that the lamp's turning red is not part of the count.
    ColourChanges lamp(m_main->Control(Main::kWebLampId));
    for (int tick = 0; tick < 3; ++tick) Fire(Main::kStatusTimer);
    EXPECT_EQ(lamp.count, 0);
    EXPECT_EQ(m_main->Control(Main::kWebLampId)->text(), QStringLiteral("●"));

    m_hub.SetErrorList({});
    Fire(Main::kStatusTimer);
    // One change in all: the three idle ticks added none, and going from red to black added one.
    EXPECT_EQ(lamp.count, 1);
    EXPECT_EQ(m_main->Control(Main::kWebLampId)->text(), QStringLiteral("―"));
    EXPECT_EQ(m_main->WebLampColor(), Main::kBlack);
    EXPECT_EQ(m_main->Control(Main::kStatusLine1Id)->text(), QStringLiteral("No error"));
}

TEST_F(MainWindow, WebLampGoesOutWhenTheWebConnectionEnds) {
    ASSERT_TRUE(m_hub.Deliver("CMD=2000,CNT=01,DATA=0007010000;012B080100"));
    OpenConnected(2);
    Fire(Main::kStatusTimer);
    ASSERT_EQ(m_main->WebLampColor(), Main::kBlack);
    m_main->Disconnect();
    EXPECT_EQ(m_main->WebLampColor(), Main::kGrey);
    // One more refresh after the disconnect must not bring the lamp back to black, although the
    // terminal's word was delivered earlier.
    Fire(Main::kStatusTimer);
    EXPECT_EQ(m_main->WebLampColor(), Main::kGrey);
}

TEST_F(MainWindow, ConnectionLampIsGreenWhileConnectedAndRedAfterADisconnect) {
    OpenConnected();
    EXPECT_EQ(m_main->Control(Main::kConnLampId)->text(), QStringLiteral("●"));
    EXPECT_EQ(m_main->ConnLampColor(), Main::kGreen);
    m_main->Disconnect();
    EXPECT_EQ(m_main->ConnLampColor(), Main::kRed);
    EXPECT_EQ(m_main->Control(Main::kStatusLine1Id)->text(), QStringLiteral("Off-line"));
    // The unit or count line is emptied, so no error text stays beside the off-line state.
    EXPECT_EQ(m_main->Control(Main::kStatusLine2Id)->text(), QString());
}

// The refresh follows the connection's state, whoever made the connection.
TEST_F(MainWindow, StatusRefreshRunsExactlyWhileConnected) {
    OpenConnected();
    EXPECT_TRUE(m_main->Timers().IsRunning(Main::kStatusTimer));
    m_main->Disconnect();
    EXPECT_FALSE(m_main->Timers().IsRunning(Main::kStatusTimer));
    // Announces the web connection's state directly instead of going through OpenConnected; the
    // timer has to start all the same.
    m_main->NotifyState(0, 2);
    EXPECT_TRUE(m_main->Timers().IsRunning(Main::kStatusTimer));
}

struct RefusalBoxCase {
    int languageIndex;
    const char* text;
};

// The writes refused in one analysis come in one box, each named once, in the user's language;
// the link stays up.
TEST_F(MainWindow, WritesRefusedTogetherAreNamedInOneBoxInTheUsersLanguage) {
    const RefusalBoxCase cases[] = {
        {0, "The KS refused the forced I/O of unit NO.\u206003.\nThe KS refused the settings of unit NO.\u206012."},
        {1,
         "KSがユニットNO.\u206003の強制入出力を受け付けませんでした。\nKSがユニットNO."
         "\u206012の設定を受け付けませんでした。"},
        {2, "KS拒绝了单元NO.\u206003的强制输入输出。\nKS拒绝了单元NO.\u206012的设定。"},
    };
    OpenConnected();
    for (const RefusalBoxCase& c : cases) {
        GetLanguageHolder().SetUiLanguage(static_cast<int32_t>(LanguageIdFromIndex(c.languageIndex)));
        m_hub.AddRefusedWrite({RefusedWrite::What::ForcedIo, 3});
        m_hub.AddRefusedWrite({RefusedWrite::What::Settings, 12});
        // The same refusal as the first one: three entries must give a box with two lines.
        m_hub.AddRefusedWrite({RefusedWrite::What::ForcedIo, 3});
        m_boxes.Answer(IDOK);
        Fire(Main::kAnalysisTimer);
        // The second tick must not open another box for the same refusals: six ticks in all lead
        // to three boxes.
        Fire(Main::kAnalysisTimer);
    }
    // Each box comes once its tick has returned, in the language of that tick.
    ASSERT_TRUE(WaitUntil([&] { return m_boxes.Seen().size() == 3u; }));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m_boxes.Seen()[i].text, QString::fromUtf8(cases[i].text));
        EXPECT_EQ(m_boxes.Seen()[i].icon, QMessageBox::Warning);
        EXPECT_EQ(m_boxes.Seen()[i].buttons, std::vector<int>{IDOK});
    }
    // Still the USB connection's state, so refused writes did not end it.
    EXPECT_EQ(m_main->ConnState(), 1);
}

TEST_F(MainWindow, RefusesSizesBelowItsMinimum) {
    OpenConnected();
    // Smaller than the minimum in both directions; the window must stop at 720 by 680 or above.
    m_main->Window()->resize(400, 300);
    EXPECT_GE(m_main->Window()->width(), 720);
    EXPECT_GE(m_main->Window()->height(), 680);
    m_subs.At(0).Window()->resize(300, 200);
    EXPECT_GE(m_subs.At(0).Window()->width(), 640);
    EXPECT_GE(m_subs.At(0).Window()->height(), 640);
}

TEST_F(MainWindow, ClosingWithoutForcedBitsAsksNothing) {
    // Both replies carry just zeros. The next test opens the window without them, and there the
    // same close brings up the question.
    ASSERT_TRUE(m_hub.Deliver("CMD=5021,UNIT=01,DATA=00,DATA2=00"));
    ASSERT_TRUE(m_hub.Deliver("CMD=5022,UNIT=05,DATA=0000000000000000,DATA2=0000000000000000"));
    OpenConnected();
    RunStartUp(6);
    m_main->Window()->close();
    EXPECT_FALSE(m_main->Window()->isVisible());
    EXPECT_TRUE(m_boxes.Seen().empty());
}

TEST_F(MainWindow, ClosingWithForcedBitsInTwoUnitsAsksOnceAndCancelKeepsTheWindow) {
    OpenConnected();
    RunStartUp(6);
    // The answers are used in order: the first close is cancelled and leaves the window open, the
    // second is confirmed. Each close asks anew, but with one box for both units together.
    m_boxes.Answer(IDCANCEL).Answer(IDOK);
    m_main->Window()->close();
    ASSERT_EQ(m_boxes.Seen().size(), 1u);
    EXPECT_TRUE(m_main->Window()->isVisible());
    const SeenMsgBox& box = m_boxes.Seen().front();
    EXPECT_EQ(box.text, QStringLiteral("There is a unit with forced I/O status. Exit KSVTools?"));
    EXPECT_EQ(box.caption, QStringLiteral("KSVTools"));
    EXPECT_EQ(box.buttons, (std::vector<int>{IDOK, IDCANCEL}));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    m_main->Window()->close();
    EXPECT_EQ(m_boxes.Seen().size(), 2u);
    EXPECT_FALSE(m_main->Window()->isVisible());
}

TEST_F(MainWindow, AboutBoxShowsTheVersion) {
    OpenConnected();
    m_boxes.Answer(IDOK);
    ASSERT_FALSE(m_main->Window()->actions().isEmpty());
    // The test takes the window's first action, so one inserted before it would be triggered
    // instead.
    QAction* about = m_main->Window()->actions().first();
    EXPECT_EQ(about->text(), QStringLiteral("KSVTools version:"));
    about->trigger();
    ASSERT_EQ(m_boxes.Seen().size(), 1u);
    EXPECT_EQ(m_boxes.Seen().front().text, QStringLiteral("KSVTools version: 2.0.2"));
}

}  // namespace

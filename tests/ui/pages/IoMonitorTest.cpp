#include <QFontMetrics>
#include <QStyle>
#include <QTest>
#include <memory>
#include <vector>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/CDrawnTexts.h"
#include "ui/kit/CFakeClockScope.h"
#include "ui/kit/CKeptScreen.h"
#include "ui/kit/StationLines.h"
#include "ui/pages/CIOList.h"
#include "ui/pages/CTabIOMntr.h"
#include "ui/texts/CLanguage.h"
#include "ui/texts/LoadStringById.h"
#include "PageStations.h"
#include "IoMonitorFixture.h"

namespace {

using namespace PageStations;

QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

class IoMonitorTest : public IoMonitorFixture {};

TEST_F(IoMonitorTest, RowsOfTerminalInputUnitAndIolinkMaster) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput16, Iolink(10, 2)}),
                      SettingsLine(2, IolinkSettings({{0, 1, 2, 0}, {2, 1, 2, 0}, {1, 2, 8, 8}})),
                      ProcessDataLine({0x00, 0x00}, {0x01, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x12, 0x34,
                                                     0x56, 0x78})}));
    CIOList& list = ShowList();
    ASSERT_EQ(list.GetItemCount(), 8);
    const std::vector<std::vector<QString>> expected = {
        {"0", "", ""},
        {"1", "", "IN"},
        {"2", "", "IN|IN"},
        {"", "", "IN|IN"},
        {"", "", "IN|IN"},
        {"", "0 Port", "IN"},
        {"", "2 Port", "IN"},
        {"", "", "OUT|OUT"},
    };
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(list, row, 0), expected[row][0]);
        if (row > 2) {
            EXPECT_EQ(Cell(list, row, 2), expected[row][1]);
        }
        EXPECT_EQ(Cell(list, row, 3), expected[row][2]);
    }
    EXPECT_TRUE(Cell(list, 2, 4).startsWith("DI 1|")) << Cell(list, 2, 4).toStdString();
    EXPECT_TRUE(Cell(list, 2, 4).contains("DI 2"));
    EXPECT_TRUE(Cell(list, 3, 4).startsWith("Port Error Flag|"));
    EXPECT_TRUE(Cell(list, 3, 4).contains("IO-Link Error"));
    EXPECT_TRUE(Cell(list, 4, 4).startsWith("Event Flag|"));
    EXPECT_TRUE(Cell(list, 4, 4).contains("ProcData valid"));
    EXPECT_TRUE(Cell(list, 7, 4).startsWith("DO Mode|"));
    EXPECT_TRUE(Cell(list, 7, 4).contains("Event Flag Clear "));
    EXPECT_EQ(list.Row(5).parts[0].data[0], 0x12);
    EXPECT_EQ(list.Row(6).parts[0].data[1], 0x78);
}

TEST_F(IoMonitorTest, PortSizesModesAndLimits) {
    struct Case {
        const char* name;
        std::vector<PortSetting> ports;
        int inputBytes;
        int expectedPortRows;
        std::vector<int> partBytes;  // of the first port row: part 0, part 1
    };
    const Case cases[] = {
        {"20 bytes are two lines", {{0, 1, 20, 0}}, 26, 1, {16, 4}},
        {"mode 2 has no row whatever its size", {{0, 2, 4, 0}}, 10, 0, {}},
        {"a port past the data ends the side", {{0, 1, 4, 0}, {1, 1, 8, 0}, {2, 1, 2, 0}}, 12, 1, {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub = std::make_unique<CFakeHub>();
        SettingsBytes settings{};
        for (const PortSetting& port : c.ports) {
            const SettingsBytes one = IolinkSettings({port});
            for (int i = 0; i < 256; ++i) settings[i] |= one[i];
        }
        ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, Iolink(c.inputBytes, 2)}), SettingsLine(1, settings),
                          ProcessDataLine({0, 0}, std::vector<uint8_t>(c.inputBytes, 0x11))}));
        CIOList& list = ShowList();
        // The terminal, three input status rows, the port rows, one output status row.
        EXPECT_EQ(list.GetItemCount(), 1 + 3 + c.expectedPortRows + 1);
        if (c.expectedPortRows > 0) {
            EXPECT_EQ(list.Row(4).parts[0].wByteCount, c.partBytes[0]);
            EXPECT_EQ(list.Row(4).parts[1].wByteCount, c.partBytes[1]);
        }
        page->DestroyWindow();
    }
}

TEST_F(IoMonitorTest, WaitingMasterIsOneRowOfText441) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, Iolink(10, 2)}),
                      SettingsLine(1, IolinkSettings({{0, 1, 2, 0}})), UnitStatusLine(1, 0x0100),
                      ProcessDataLine({0, 0}, std::vector<uint8_t>(10, 0))}));
    CIOList& list = ShowList();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(Cell(list, 1, 4), Text(441));
}

TEST_F(IoMonitorTest, UnitInErrorHasRedNumberCellWithWhiteNumber) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8}), UnitStatusLine(1, 0x0001), "CMD=1020,UNIT=01,CH=00,DATA=0001",
                      ProcessDataLine({}, {0x00})}));
    CIOList& list = ShowList();
    CDrawnTexts drawn(list.viewport()->size());
    drawn.Render(*list.viewport());
    const QRect cell = list.GetCellRect(1, 0);
    const CDrawnTexts::Text* number = nullptr;
    for (const CDrawnTexts::Text& text : drawn.Texts())
        if (text.text == "1" && cell.contains(text.position.toPoint())) number = &text;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->colour, QColor(Qt::white));
    bool red = false;
    for (const CDrawnTexts::Fill& fill : drawn.Fills())
        red |= fill.colour == QColor(255, 61, 0) && fill.rect.toRect().intersects(cell);
    EXPECT_TRUE(red);
}

// The hub drops its units as a reconnect does; a paint before the next refresh (here one that
// a resize brings) draws nothing of them and reads none of their freed bytes.
TEST_F(IoMonitorTest, PaintAfterTheUnitsWereDroppedDrawsNoneOfThem) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8}), ProcessDataLine({}, {0x80})}));
    CIOList& list = ShowList();
    EXPECT_EQ(Cell(list, 1, 0), "1");
    hub->Model().ClearUnits();
    list.resize(list.width() - 20, list.height());
    QApplication::processEvents();
    EXPECT_EQ(Cell(list, 1, 0), "");
    EXPECT_EQ(Cell(list, 1, 4), "");
}

// Whether the values cell of the row is washed out as old.
bool WashedOut(CIOList& list, int row) {
    CDrawnTexts drawn(list.viewport()->size());
    drawn.Render(*list.viewport());
    const QRect cell = list.GetCellRect(row, CIOList::kValuesColumn);
    for (const CDrawnTexts::Fill& fill : drawn.Fills())
        if (fill.colour == CIOList::kOldValuesWash && fill.rect.toRect() == cell) return true;
    return false;
}

// Values the station has not refreshed for longer than the hub's limit are washed out on every
// refresh until a readable process-data reply comes again.
TEST_F(IoMonitorTest, ValuesNotRefreshedForAWhileAreWashedOutUntilTheNextReading) {
    CFakeClockScope clock(5000);
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8}), ProcessDataLine({}, {0x80})}));
    CIOList& list = ShowList();
    EXPECT_FALSE(list.AreValuesOld());
    EXPECT_FALSE(WashedOut(list, 1));

    clock.Advance(DataFreshness::kStaleAfterMs + 1);
    page->UpdateView();
    EXPECT_TRUE(list.AreValuesOld());
    EXPECT_TRUE(WashedOut(list, 1));

    ASSERT_TRUE(Load({ProcessDataLine({}, {0x80})}));
    page->UpdateView();
    EXPECT_FALSE(list.AreValuesOld());
    EXPECT_FALSE(WashedOut(list, 1));
}

// An idle station's refresh ticks redraw nothing; a changed input reaches the screen at the next
// tick, with only its unit's row redrawn, and a new display mode redraws the whole list.
TEST_F(IoMonitorTest, ATickRedrawsOnlyTheRowsWhoseValuesChanged) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput16, kOutput16}), ProcessDataLine({0x00, 0x00}, {0x01, 0x02})}));
    CIOList& list = ShowList();
    CKeptScreen screen(*list.viewport());
    const auto tick = [this] { page->Timers().Fire(CDlgTmpTab::kRefreshTimer); };
    for (int idle = 0; idle < 3; ++idle) EXPECT_FALSE(screen.Tick(tick)) << "idle tick " << idle;

    ASSERT_TRUE(Load({ProcessDataLine({0x00, 0x00}, {0x81, 0x02})}));
    EXPECT_TRUE(screen.Tick(tick));
    EXPECT_EQ(screen.Stale(), QRect());
    EXPECT_TRUE(list.GetItemRect(1).contains(screen.LastPainted().boundingRect())) << "the input unit's row alone";
    EXPECT_FALSE(screen.Tick(tick));

    EXPECT_TRUE(screen.Tick([this] { ChooseMode(CIOList::kModeHex); }));
    EXPECT_EQ(screen.Stale(), QRect());
}

class IoListRowsTest : public GuiTest {};

TEST_F(IoListRowsTest, RowIndex431IsStoredAnd432IsNot) {
    CIOList list;
    IoListRow row;
    row.dwUnitId = kInput8;
    row.byUnitNumber = 7;
    list.SetRow(row, 431);
    list.SetRow(row, 432);
    EXPECT_EQ(list.Row(431).byUnitNumber, 7);
    EXPECT_EQ(list.Row(430).byUnitNumber, 0);
}

}  // namespace

namespace {

// The kit's full station: every IO-Link port in IO-Link mode gives its own row on both sides.
TEST_F(IoMonitorTest, FullStationRowsAndMarks) {
    ASSERT_TRUE(hub->LoadStation("station18"));
    CIOList& list = ShowList();
    // The terminal and 15 units one row each; each master 3 + 8 input rows, 1 + 8 output rows.
    EXPECT_EQ(list.GetItemCount(), 16 + 2 * 20);
    // Rows 5 to 7 the first master's input status, 8 to 15 its input ports, 16 its output status.
    EXPECT_EQ(list.Row(8).byPortPlusOne, 1);
    EXPECT_EQ(list.Row(8).parts[0].wByteCount, 2);
    EXPECT_EQ(list.Row(8).parts[0].nKind, kIoPartInputData);
    EXPECT_EQ(list.Row(16).parts[0].nKind, kIoPartDoMode);
    EXPECT_EQ(list.Row(16).byPortPlusOne, 0);
    EXPECT_EQ(list.Row(17).parts[0].nKind, kIoPartOutputData);
    for (int mode = 0; mode < 3; ++mode) {
        ChooseMode(mode);
        EXPECT_FALSE(Drawn(list)->Texts().empty());
    }
}

// The last point of each line of bit cells, 15 and 31, is drawn whole inside the list, at the
// page's opening size and at the main window's minimum size.
TEST_F(IoMonitorTest, TheLastPointsOfALineShowWholeAtTheOpeningAndMinimumSizes) {
    ASSERT_TRUE(hub->LoadStation("station18"));
    for (const QSize size : {kMainWindowPageSize, kMainWindowMinimumPageSize}) {
        CIOList& list = ShowList();
        host->resize(size);
        page->Window()->resize(size);
        QApplication::processEvents();
        page->UpdateView();
        const std::unique_ptr<CDrawnTexts> drawn = Drawn(list);
        const int values = list.GetColumnCount() - 1;
        const QRect column = list.GetCellRect(0, values);
        int seen = 0;
        for (const CDrawnTexts::Text& text : drawn->Texts()) {
            const bool lastPoint = text.text == QStringLiteral("15") || text.text == QStringLiteral("31");
            if (!lastPoint || text.position.x() < column.left()) continue;
            ++seen;
            const QRectF drawnAt(text.position.x(), text.position.y() - 1, text.width, 1);
            EXPECT_LE(drawnAt.right(), column.right() + 1) << size.width() << ": point " << text.text.toStdString();
            EXPECT_LE(drawnAt.right(), list.viewport()->width()) << size.width() << ": point " << text.text.toStdString();
            if (!text.clip.isNull()) {
                EXPECT_TRUE(text.clip.contains(drawnAt)) << size.width() << ": point " << text.text.toStdString();
            }
        }
        EXPECT_GT(seen, 2) << size.width();
    }
}

// Every column heading fits its column at the page's own size, in each language.
TEST_F(IoMonitorTest, HeadingsFitTheirColumnsInEveryLanguage) {
    Show();
    CIOList& list = *page->List();
    const QFontMetrics metrics(list.font());
    for (const int language : {0x0009, 0x0011, 0x20004}) {
        GetLanguageHolder().SetUiLanguage(language);
        page->NotifyState(1, language);
        int total = 0;
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            EXPECT_LT(metrics.horizontalAdvance(list.GetColumnHeading(column)), list.GetColumnWidth(column))
                << language << " heading " << column;
            total += list.GetColumnWidth(column);
        }
        // Room is left for the vertical scroll bar that more units bring.
        EXPECT_LE(total, list.ClientWidth() - list.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }
    GetLanguageHolder().SetUiLanguage(0x0009);
}

}  // namespace

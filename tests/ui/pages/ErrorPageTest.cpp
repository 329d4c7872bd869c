/*
 * Checks the error page: the list of current errors with its remedy text, the error log list, and
 * the labels and buttons around them. The fixture fills the hub with a station, two log records
 * and a set of current errors, and each test then shows the page itself. Tests act through mouse
 * clicks, through NotifyState for the connection, or by delivering new lines and updating the
 * view. They then compare cell texts, widget states, pixels or the calls the hub received. In
 * NotifyState's second argument 0 stands for no connection, while 1 and 2 are both used as
 * connected.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "ui/framework/lists/CEventHook.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/ErrorLogFixture.h"
#include "ui/kit/ExportStation.h"
#include "ui/pages/CErrDrow.h"
#include "ui/pages/CTabErr.h"
#include "ui/pages/ErrorDetailList.h"
#include "ui/pages/PageFixture.h"
#include "ui/units/UnitCatalogue.h"

namespace {

// The index into the station's words is also the unit number the rows show: 1 for the digital unit
// and 3 for the analog one.
constexpr uint32_t kDigitalInput = ExportStation::kWords[1];
constexpr uint32_t kAnalogInput = ExportStation::kWords[3];
const QColor kRed(255, 61, 0);
const QColor kYellow(242, 231, 0);
const QColor kBlue(0, 120, 215);

class ErrorPageTest : public PageFixture {
protected:
    // The page is not shown here, so each test has to call Show before it clicks or reads rows.
    void SetUp() override {
        PageFixture::SetUp();
        ASSERT_TRUE(ExportStation::Load(hub, 4));
        ASSERT_TRUE(ErrorLogFixture::DeliverLog(hub, ErrorLogFixture::TwoRecords()));
        ASSERT_TRUE(ErrorLogFixture::DeliverCurrentErrors(hub));
    }

    CErrDrow& Errors() { return *page.CurrentErrorList(); }
    // Joins the six cells in column order: level, unit number, unit title, channel, code and text.
    QStringList Row(int row) {
        QStringList texts;
        for (int column = 0; column < 6; ++column) texts << Errors().GetItemText(row, column);
        return texts;
    }
    // The point is in the viewport's coordinates, the same ones GetItemRect is used with, so the
    // list's headings are not part of it.
    void ClickRow(const QPoint& point) { QTest::mouseClick(Errors().viewport(), Qt::LeftButton, {}, point); }
    void ClickRow(int row) { ClickRow(Errors().GetItemRect(row).center()); }
    // Asks the page's own converter, so the expected remedy is looked up by unit word and bit, as
    // the detail should be.
    QString Remedy(uint32_t word, uint16_t mask) {
        QString text;
        return page.DataCnv().GetStatusRemedyText(text, word, mask);
    }
    std::vector<int> ColumnWidths(CListCtrl_Base& list) {
        std::vector<int> widths;
        for (int column = 0; column < list.GetColumnCount(); ++column) widths.push_back(list.GetColumnWidth(column));
        return widths;
    }
    QStringList Headings(CListCtrl_Base& list) {
        QStringList headings;
        for (int column = 0; column < list.GetColumnCount(); ++column) headings << list.GetColumnHeading(column);
        return headings;
    }

    CTabErr page;
};

// Counts the pixels of the colour in the rectangle.
int CountColour(const QImage& image, const QRect& rect, const QColor& colour, int tolerance = 0) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= tolerance &&
                std::abs(pixel.green() - colour.green()) <= tolerance &&
                std::abs(pixel.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

TEST_F(ErrorPageTest, EveryActiveBitIsARowOfItsUnitWithItsOwnLevelCodeTextAndRemedy) {
    Show(page);
    const QString digital = MakeUnitTitle(kDigitalInput);
    const QString analog = MakeUnitTitle(kAnalogInput);
    // One row for the digital unit and three for the analog channel. Within the channel the rows
    // go from the highest bit down (0x4000, 0x0200, 0x0100), not by level, which runs 2, 3, 1.
    ASSERT_EQ(Errors().GetItemCount(), 4);
    // The whole digital unit, then channel 2 of the analog input with three bits.
    EXPECT_EQ(Row(0), QStringList({"3", "1", digital, "255", "0x8000", Text(185)}));
    EXPECT_EQ(Row(1), QStringList({"2", "3", analog, "2", "0x4000", Text(151)}));
    EXPECT_EQ(Row(2), QStringList({"3", "3", analog, "2", "0x0200", Text(384)}));
    EXPECT_EQ(Row(3), QStringList({"1", "3", analog, "2", "0x0100", Text(383)}));
    const struct {
        int row;
        uint32_t word;
        uint16_t mask;
    } remedies[] = {{0, kDigitalInput, 0x8000}, {1, kAnalogInput, 0x4000}, {2, kAnalogInput, 0x0200},
                    {3, kAnalogInput, 0x0100}};
    for (const auto& r : remedies) {
        ClickRow(r.row);
        EXPECT_EQ(page.DetailList()->DetailText(), Remedy(r.word, r.mask)) << r.row;
        // Needed as well as the comparison, because two empty remedies would be equal.
        EXPECT_FALSE(page.DetailList()->DetailText().isEmpty()) << r.row;
        EXPECT_EQ(Errors().SelectedRow(), r.row);
    }
    // However many rows were clicked, the detail list holds a single item whose text is replaced.
    EXPECT_EQ(page.DetailList()->GetItemCount(), 1);
}

TEST_F(ErrorPageTest, LevelsColourTheFirstCellAndTheClickedRowIsWhiteOnBlue) {
    Show(page);
    ClickRow(1);
    const QImage image = Grab(*Errors().viewport());
    // Leaves out a margin of one pixel at the left and top and two at the right and bottom, so
    // that grid lines and neighbouring cells are not counted.
    const auto inner = [&](int row, int column) { return Errors().GetCellRect(row, column).adjusted(1, 1, -2, -2); };
    // Level 3: red with white text; the clicked level-2 row: blue with white text in every cell;
    // level 3 again red; level 1 not filled, black text.
    const QRect level3 = inner(0, 0);
    // Half the area is enough to prove a fill, since the text covers some of it.
    EXPECT_GT(CountColour(image, level3, kRed), level3.width() * level3.height() / 2);
    EXPECT_GT(CountColour(image, level3, Qt::white, 60), 0);
    EXPECT_EQ(CountColour(image, level3, Qt::black, 100), 0);
    for (int column = 0; column < 6; ++column) {
        const QRect cell = inner(1, column);
        EXPECT_GT(CountColour(image, cell, kBlue), cell.width() * cell.height() / 2) << column;
        // The blue fill itself does not count as black here: its green of 120 and blue of 215 are
        // both beyond the tolerance of 100.
        EXPECT_EQ(CountColour(image, cell, Qt::black, 100), 0) << column;
        EXPECT_EQ(CountColour(image, cell, kYellow), 0) << column;
    }
    EXPECT_GT(CountColour(image, inner(1, 2), Qt::white, 60), 0);
    const QRect level1 = inner(3, 0);
    EXPECT_GT(CountColour(image, level1, Qt::white), level1.width() * level1.height() / 2);
    EXPECT_GT(CountColour(image, level1, Qt::black, 100), 0);

    // Moves the highlight to another row, so that row 1 shows its own level-2 colours in the
    // second picture.
    ClickRow(2);
    const QImage unselected = Grab(*Errors().viewport());
    const QRect level2 = inner(1, 0);
    EXPECT_GT(CountColour(unselected, level2, kYellow), level2.width() * level2.height() / 2);
    EXPECT_GT(CountColour(unselected, level2, Qt::black, 100), 0);
    // Yellow has no blue part, so it is far from white, and any near-white pixel would have to
    // come from the text or a wrong fill.
    EXPECT_EQ(CountColour(unselected, level2, Qt::white, 30), 0);
    // The other cells of a level-2 row stay white.
    EXPECT_EQ(CountColour(unselected, inner(1, 1), kYellow), 0);
}

TEST_F(ErrorPageTest, AClickBelowTheRowsClearsTheHighlightAndTheDetail) {
    Show(page);
    ClickRow(0);
    ASSERT_FALSE(page.DetailList()->DetailText().isEmpty());
    const QRect last = Errors().GetItemRect(Errors().GetItemCount() - 1);
    // Four pixels under the last row. The assertion after it makes sure that the point is still
    // inside the list, where the click can be received.
    const QPoint below(last.center().x(), last.bottom() + 4);
    ASSERT_LT(below.y(), Errors().viewport()->height());
    ClickRow(below);
    EXPECT_EQ(Errors().SelectedRow(), -1);
    EXPECT_TRUE(page.DetailList()->DetailText().isEmpty());
}

TEST_F(ErrorPageTest, ANewConnectionClearsTheDetailOnTheScreen) {
    Show(page);
    ClickRow(0);
    ASSERT_FALSE(page.DetailList()->DetailText().isEmpty());
    // Lets paint events that are already waiting run first, so the counter sees only those caused
    // by the new connection.
    QCoreApplication::processEvents();
    int paints = 0;
    CEventHook counter(nullptr, [&paints](QObject*, QEvent* event) {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    });
    // A scrolling view paints on its viewport, so that is the widget to watch, not the list.
    counter.Watch(page.DetailList()->viewport());
    page.NotifyState(0, 2);
    // Repaints asked for by update() are delivered from the event loop, so they have to be
    // processed before they can be counted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.DetailList()->DetailText().isEmpty());
    EXPECT_GT(paints, 0) << "the old remedy text stays on the screen";
}

TEST_F(ErrorPageTest, TheDetailFollowsTheSelectedIndexAsTheErrorsShrinkAndGrowBack) {
    Show(page);
    // The last of the four rows, so its index is gone once unit 3 reports no errors.
    ClickRow(3);
    const QString remedy = page.DetailList()->DetailText();
    ASSERT_FALSE(remedy.isEmpty());
    // Zeroes the unit's own word here and its channels' words on the next line, which leaves only
    // the digital unit's row.
    ASSERT_TRUE(hub.Deliver("CMD=1010,UNIT=03,DATA=0000"));
    ASSERT_TRUE(hub.Deliver("CMD=1020,UNIT=03,CH=00,DATA=0000;0000;0000;0000"));
    page.UpdateView();
    EXPECT_EQ(Errors().GetItemCount(), 1);
    EXPECT_TRUE(page.DetailList()->DetailText().isEmpty());
    ASSERT_TRUE(ErrorLogFixture::DeliverCurrentErrors(hub));
    page.UpdateView();
    EXPECT_EQ(page.DetailList()->DetailText(), remedy);
    // The list kept index 3 while only one row existed, so the remedy comes back without a new
    // click.
    EXPECT_EQ(Errors().SelectedRow(), 3);
}

TEST_F(ErrorPageTest, TheCountLabelAndTheButtonsFollowTheLogAndTheConnection) {
    // In these cases Save needs only records, while Clear needs records and a connection. The
    // tooltip that gives the reason appears only without a connection.
    const struct {
        const char* name;
        int records;
        int connection;
        const char* label;
        bool save;
        bool clear;
    } cases[] = {
        {"two records, connected", 2, 1, "2 (saving)", true, true},
        {"empty log, connected", 0, 2, "0 (saving)", false, false},
        {"two records, no connection", 2, 0, "2 (saving)", true, false},
        {"a full log", 255, 1, "255 (saving)", true, true},
    };
    Show(page);
    // All cases run on the same page in turn, so the buttons must also come back on: Save is off
    // in the second case and on again in the third.
    for (const auto& c : cases) {
        ASSERT_TRUE(ErrorLogFixture::DeliverLog(hub, c.records == 2 ? ErrorLogFixture::TwoRecords()
                                                                    : ErrorLogFixture::ManyRecords(c.records)));
        page.NotifyState(0, c.connection);
        EXPECT_EQ(page.CountLabel()->text(), QString::fromLatin1(c.label)) << c.name;
        EXPECT_EQ(page.ErrorLogList()->GetItemCount(), c.records) << c.name;
        EXPECT_EQ(page.SaveButton()->isEnabled(), c.save) << c.name;
        EXPECT_EQ(page.ClearButton()->isEnabled(), c.clear) << c.name;
        EXPECT_EQ(page.ClearButton()->toolTip(), c.connection == 0 ? Text(463) : QString()) << c.name;
    }
    // Spells the text out once, so that the tooltip comparison cannot pass with an empty or wrong
    // table entry.
    EXPECT_EQ(Text(463), QStringLiteral("No communication with KS."));
}

// Off-line the rows stay as they were last read, and the page says so; a connection removes the
// note, and with nothing to show there is nothing to note.
TEST_F(ErrorPageTest, OffLineTheRowsAreMarkedAsTheLastOnesRead) {
    // isVisible is true only when the parents are visible too, so the page has to be on the screen
    // before the note is tested.
    Show(page);
    QLabel& note = *page.OfflineLabel();
    EXPECT_FALSE(note.isVisible()) << "connected";
    page.NotifyState(0, 0);
    EXPECT_TRUE(note.isVisible());
    EXPECT_EQ(note.text(), QStringLiteral("Off-line: the rows are the last ones read."));
    EXPECT_GT(Errors().GetItemCount(), 0);
    EXPECT_EQ(page.ErrorLogList()->GetItemCount(), 2);
    // geometry() is relative to the parent widget, so these comparisons mean something only while
    // the note, the list and the count label share the page window as their parent.
    const QRect area = note.geometry();
    EXPECT_TRUE(page.Window()->rect().contains(area)) << "inside the page";
    EXPECT_FALSE(area.intersects(page.ErrorLogList()->geometry()));
    EXPECT_FALSE(area.intersects(page.CountLabel()->geometry()));
    page.NotifyState(0, 1);
    EXPECT_FALSE(note.isVisible());

    // Empties the log, and the station lines after it empty the current errors, so that neither
    // list has a row left to mark.
    ASSERT_TRUE(ErrorLogFixture::DeliverLog(hub, {}));
    // The station byte is set while units report errors; its drop to 00 clears them.
    ASSERT_TRUE(hub.Deliver("CMD=1000,DATA=0100"));
    ASSERT_TRUE(hub.Deliver("CMD=1000,DATA=0000"));
    page.NotifyState(0, 0);
    ASSERT_EQ(Errors().GetItemCount(), 0);
    EXPECT_FALSE(note.isVisible()) << "no rows to mark";
}

TEST_F(ErrorPageTest, TheLogListShowsTheDecodedRecordsInTheHubsOrder) {
    Show(page);
    COwnerDrw_List& log = *page.ErrorLogList();
    ASSERT_EQ(log.GetItemCount(), 2);
    // Row 0 is the hub's first record. The error text keeps its leading blank in the list too.
    const QStringList first = {"2024/01/01", "12:34:56.78", "0x1001", " " + Text(383), MakeUnitTitle(kDigitalInput),
                               "01", "00"};
    const QStringList second = {"2024/01/02", "08:00:05.00", "0x2003", " " + Text(384),
                                MakeUnitTitle(kDigitalInput), "01", "02"};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(log.GetItemText(0, column), first[column]) << column;
        EXPECT_EQ(log.GetItemText(1, column), second[column]) << column;
    }
}

TEST_F(ErrorPageTest, ClearAsksFirstAndOnOkQueuesTheClearThenTheReadBack) {
    Show(page);
    CMsgBoxAnswerer answerer;
    // Answers are used up in order: 2 cancels the first box and 1 confirms the second.
    answerer.Answer(2).Answer(1);
    QTest::mouseClick(page.ClearButton(), Qt::LeftButton);
    // Checked between the two clicks, because after the second one the hub has calls either way.
    EXPECT_TRUE(hub.CallsStartingWith("ComSendData").empty());
    QTest::mouseClick(page.ClearButton(), Qt::LeftButton);
    // The order matters: a log read back before it was cleared would return the old records.
    EXPECT_EQ(hub.CallsStartingWith("ComSendData"),
              (std::vector<std::string>{"ComSendData(4100,0,0,0,0,0)", "ComSendData(4000,0,0,0,0,1)"}));
    ASSERT_EQ(answerer.Seen().size(), 2u);
    for (const SeenMsgBox& box : answerer.Seen()) {
        EXPECT_EQ(box.caption, QStringLiteral("KSVTools"));
        EXPECT_EQ(box.text, QStringLiteral("Clear the log."));
        EXPECT_EQ(box.buttons, (std::vector<int>{1, 2}));
        EXPECT_EQ(box.icon, QMessageBox::Warning);
    }
}

TEST_F(ErrorPageTest, ALanguageSwitchRetitlesListsAndButtonsAndKeepsTheWidths) {
    Show(page);
    // Taken before the switch, as the widths the lists have to keep whatever the length of the new
    // headings.
    const std::vector<int> errorWidths = ColumnWidths(Errors());
    const std::vector<int> logWidths = ColumnWidths(*page.ErrorLogList());
    SwitchLanguage(page, 0x0011);
    EXPECT_EQ(Headings(Errors()), QStringList({Text(239), "NO.", Text(231), "CH/" + Text(386), Text(241), Text(242)}));
    EXPECT_EQ(Headings(*page.ErrorLogList()),
              QStringList({Text(235), Text(236), Text(237), Text(238), Text(231), "NO.", "CH"}));
    // Headings and Text() would also agree if the language had never changed. The literal Japanese
    // words here and for the Save button prove that it did.
    EXPECT_EQ(Text(235), QString::fromUtf8("日付"));
    EXPECT_EQ(page.ClearButton()->text(), Text(120));
    EXPECT_EQ(page.SaveButton()->text(), Text(121));
    EXPECT_EQ(page.SaveButton()->text(), QString::fromUtf8("保存"));
    EXPECT_EQ(ColumnWidths(Errors()), errorWidths);
    EXPECT_EQ(ColumnWidths(*page.ErrorLogList()), logWidths);
}

}  // namespace

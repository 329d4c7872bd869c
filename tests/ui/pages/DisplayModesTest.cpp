/*
 * Checks what the I/O list draws in its cell of column 4 when the data is shown as binary,
 * hexadecimal or decimal. Each test feeds text lines to a fake hub, shows the list, and then reads
 * the recorded drawing (texts, fills and images with their positions) instead of pixels. BitLooks
 * turns a drawing into one character per bit, while ShownIn and ColourOf pick out texts and their
 * colours. The lines have to be delivered before the list is shown, and the first reading is made
 * in binary mode, before any mode is chosen.
 */
#include <gmock/gmock.h>

#include <QAbstractItemView>
#include <QString>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "IoMonitorFixture.h"
#include "PageStations.h"

namespace {

using namespace PageStations;

// Both colours are compared for exact equality with the recorded ones, so a changed shade in the
// list has to be changed here too.
const QColor kLit(0, 176, 107);
const QColor kGrey(225, 225, 225);

// Each bit's look, by its number drawn in the area: '.' off, 'o' lit, 'F' marked forced ON,
// 'f' marked forced OFF, '?' no number drawn.
QString BitLooks(const CDrawnTexts& drawn, const QRect& area, int bits) {
    // Position in the result is the drawn number, not the bit's weight: the character at index 7
    // tells how the number 7 looks.
    QString looks;
    for (int bit = 0; bit < bits; ++bit) {
        const CDrawnTexts::Text* number = nullptr;
        // The first matching text wins. The area test matters because the same numbers are drawn
        // again in the cells of other rows.
        for (const CDrawnTexts::Text& text : drawn.Texts())
            if (text.text == QString::number(bit) && area.contains(text.position.toPoint()) && number == nullptr)
                number = &text;
        if (number == nullptr) {
            looks += '?';
            continue;
        }
        // The probe lies 2 right of and 3 above the number's text position, which puts it within
        // the digit, so a fill or image behind the number contains it.
        const QPointF probe = number->position + QPointF(2, -3);
        bool marked = false;
        for (const QRectF& image : drawn.Images()) marked |= image.contains(probe);
        bool lit = false;
        for (const CDrawnTexts::Fill& fill : drawn.Fills()) lit |= fill.colour == kLit && fill.rect.contains(probe);
        // A mark is looked at before the fill, so a forced bit is reported as forced even when a
        // lit fill lies under it. Its number's colour tells the direction: white for ON, anything
        // else for OFF.
        if (marked) {
            looks += number->colour == QColor(Qt::white) ? 'F' : 'f';
        } else {
            looks += lit ? 'o' : '.';
        }
    }
    return looks;
}

// The height is divided as an integer, so a cell 41 high gives a top half of 20.
QRect TopHalf(const QRect& cell) { return QRect(cell.left(), cell.top(), cell.width(), cell.height() / 2); }

// The station sends each byte of a digital unit or an IO-Link status byte with its bits reversed
// and a 16-point unit's force halves byte-reversed from what the hub hands the pages; the lines
// are what the station sends for the bytes each case names.
struct ModeCase {
    // One unit with the three readings expected of the same cell. The texts of hex and dec are
    // compared whole, including the blank that follows each decimal byte.
    const char* name;
    std::vector<std::string> lines;
    int row;
    bool topLine;      // read only the row's first line
    int bits;          // BIN: bit looks of this many bits; 0: BIN is read as text
    QString bin;
    QString hex;
    QString dec;
};

class DisplayModesTest : public IoMonitorFixture {
protected:
    // Takes the cell's rectangle from the shown list, so it is called after ShowList. A row with
    // two lines is cut to its top half to keep the second line's texts out of the reading.
    QRect Area(CIOList& list, const ModeCase& c) {
        const QRect cell = list.GetCellRect(c.row, 4);
        return c.topLine ? TopHalf(cell) : cell;
    }
};

// The 2 and the 9 match the byte counts that the two port cases expect. In their 17 input bytes,
// six come first, then 12 34 for row 4, then the nine bytes 01 to 09 for row 5.
const std::string kIolinkPorts = SettingsLine(1, IolinkSettings({{0, 1, 2, 0}, {1, 1, 9, 0}}));

TEST_F(DisplayModesTest, ColumnFourByMode) {
    // In the 8-point case the delivered 0x80 lights number 7, so number 0 is the lowest bit. In
    // the port case number 0 is the highest bit of the first byte: 0x12 lights 3 and 6, and 0x34
    // lights 10, 11 and 13. For the 16-point output the second byte is written first, so 0x80 with
    // point 9 forced ON reads 0x0280. Nine bytes of port data read the same in all three modes.
    const ModeCase cases[] = {
        {"8-point input, byte 01",
         {UnitOrderLine({kEtherCat, kInput8}), ProcessDataLine({}, {0x80})},
         1, false, 8, ".......o", "0x80", "128 "},
        {"8-point input forced, mask FF values 0F",
         {UnitOrderLine({kEtherCat, kInput8}), ProcessDataLine({}, {0x80}), ForceLine(1, true, {0x0F}, {0xFF})},
         1, false, 8, "FFFFffff", "0x0F", "015 "},
        {"16-point output 01 00, point 9 forced ON",
         {UnitOrderLine({kEtherCat, kOutput16}), ProcessDataLine({0x80, 0x00}, {}),
          ForceLine(1, false, {0x00, 0x02}, {0x00, 0x02})},
         1, false, 16, ".......o.F......", "0x0280", "002 128 "},
        {"IO-Link status byte DI 1 = 01",
         {UnitOrderLine({kEtherCat, Iolink(6, 2)}), ProcessDataLine({0, 0}, {0x80, 0, 0, 0, 0, 0})},
         1, true, 8, ".......o", "DI 1|0x80", "DI 1|128 "},
        {"IO-Link port data 12 34",
         {UnitOrderLine({kEtherCat, Iolink(17, 2)}), kIolinkPorts,
          ProcessDataLine({0, 0}, {0, 0, 0, 0, 0, 0, 0x12, 0x34, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
         4, false, 16, "...o..o...oo.o..", "0x1234", "018 052 "},
        {"IO-Link port data of 9 bytes",
         {UnitOrderLine({kEtherCat, Iolink(17, 2)}), kIolinkPorts,
          ProcessDataLine({0, 0}, {0, 0, 0, 0, 0, 0, 0x12, 0x34, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
         5, false, 0, "0x010203040506070809", "0x010203040506070809", "0x010203040506070809"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new hub for each case keeps the units, settings and forces of the case before from
        // showing up in this one.
        hub = std::make_unique<CFakeHub>();
        for (const std::string& line : c.lines) ASSERT_TRUE(hub->Deliver(line)) << line;
        CIOList& list = ShowList();
        const QRect area = Area(list, c);
        // Zero bits means there are no numbered bits to probe, so the binary reading is compared
        // as text.
        if (c.bits > 0) {
            EXPECT_EQ(BitLooks(*Drawn(list), area, c.bits), c.bin);
        } else {
            EXPECT_EQ(Drawn(list)->JoinedIn(area), c.bin);
        }
        ChooseMode(1);
        EXPECT_EQ(Drawn(list)->JoinedIn(area), c.hex);
        ChooseMode(2);
        EXPECT_EQ(Drawn(list)->JoinedIn(area), c.dec);
        // The window is closed before the next pass replaces the hub and shows the list again.
        page->DestroyWindow();
    }
}

// The texts in the cell, in any order, and their colours.
struct Shown {
    // The vectors run in parallel: colours[i] belongs to texts[i], so both have to be filled
    // together.
    std::vector<QString> texts;
    std::vector<QColor> colours;
};

Shown ShownIn(const CDrawnTexts& drawn, const QRect& cell) {
    Shown shown;
    for (const CDrawnTexts::Text& text : drawn.Texts())
        if (cell.contains(text.position.toPoint())) {
            shown.texts.push_back(text.text);
            shown.colours.push_back(text.colour);
        }
    return shown;
}

// Gives the colour of the first text that matches. When none does, the invalid QColor equals no
// real colour, so a comparison with one fails instead of passing by chance.
QColor ColourOf(const Shown& shown, const QString& text) {
    for (size_t i = 0; i < shown.texts.size(); ++i)
        if (shown.texts[i] == text) return shown.colours[i];
    return QColor();
}

using ::testing::IsSupersetOf;
using ::testing::Not;
using ::testing::Contains;

TEST_F(DisplayModesTest, AnalogChannelsByMode) {
    // 0x0800 is 2048, half of 4096, so between the limits 4 and 20 it gives 4 + 16 / 2 = 12.00.
    // The second channel's word 0x0FFF is 4095 and shows as 10.00.
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kAnalogIn2}), SettingsLine(0, TerminalSettings(0)),
                      SettingsLine(1, AnalogSettings({{0, 11, 1}, {0, 0, 0}})),
                      ProcessDataLine({}, {0x08, 0x00, 0x0F, 0xFF})}));
    CIOList& list = ShowList();
    const QRect cell = list.GetCellRect(1, 4);
    Shown bin = ShownIn(*Drawn(list), cell);
    EXPECT_THAT(bin.texts, IsSupersetOf({QString("0 CH"), QString("12.00"), QString("[0x0800]"), QString("↑20"),
                                         QString("↓4"), QString("1 CH"), QString("10.00"), QString("[0x0FFF]")}));
    EXPECT_EQ(ColourOf(bin, "↑20"), QColor(Qt::black));
    // Channel 1's limits are the second pair drawn.
    int limits = 0;
    for (size_t i = 0; i < bin.texts.size(); ++i) {
        if (!bin.texts[i].startsWith(QString::fromUtf8("↑")) && !bin.texts[i].startsWith(QString::fromUtf8("↓")))
            continue;
        EXPECT_EQ(bin.colours[i], limits < 2 ? QColor(Qt::black) : kGrey) << bin.texts[i].toStdString();
        ++limits;
    }
    // Without this count the loop would also pass if no limits were drawn at all.
    EXPECT_EQ(limits, 4);
    ChooseMode(1);
    // Hexadecimal mode drops values and limits and joins the words of both channels behind a
    // single 0x.
    EXPECT_EQ(Drawn(list)->JoinedIn(cell), "0x08000FFF");
    ChooseMode(2);
    const Shown dec = ShownIn(*Drawn(list), cell);
    EXPECT_THAT(dec.texts, IsSupersetOf({QString("12.00"), QString("[2048]"), QString("10.00"), QString("[4095]")}));
}

TEST_F(DisplayModesTest, LittleEndianAnalogDataIsSwappedForTheValueOnly) {
    // The bytes 00 08 are swapped to 0x0800 for the value, hence 12.00, while the bracket keeps
    // them as delivered, [0x0008].
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kAnalogIn2}), SettingsLine(0, TerminalSettings(1)),
                      SettingsLine(1, AnalogSettings({{0, 11, 1}, {0, 11, 1}})),
                      ProcessDataLine({}, {0x00, 0x08, 0x00, 0x08})}));
    CIOList& list = ShowList();
    const Shown bin = ShownIn(*Drawn(list), list.GetCellRect(1, 4));
    EXPECT_THAT(bin.texts, IsSupersetOf({QString("12.00"), QString("[0x0008]")}));
}

TEST_F(DisplayModesTest, AnalogInputOutputUnitReadsItsOutputChannelFromTheOutputPart) {
    // ProcessDataLine takes the output bytes first and the input bytes second. Channel 0 therefore
    // reads 0x0400 from the input part and channel 1 reads 0x0800 from the output part.
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kAnalogInOut}), SettingsLine(0, TerminalSettings(0)),
                      SettingsLine(1, AnalogSettings({{0, 11, 1}, {0, 11, 1}})),
                      ProcessDataLine({0x08, 0x00}, {0x04, 0x00})}));
    CIOList& list = ShowList();
    const QRect cell = list.GetCellRect(1, 4);
    const Shown bin = ShownIn(*Drawn(list), cell);
    EXPECT_THAT(bin.texts, IsSupersetOf({QString("0 CH"), QString("[0x0400]"), QString("1 CH"), QString("[0x0800]")}));
    ChooseMode(1);
    EXPECT_EQ(Drawn(list)->JoinedIn(cell), "0x04000800");
}

TEST_F(DisplayModesTest, ForcedAnalogChannelShowsItsForcedWordInACircle) {
    // The force mask covers only the second word, so 0x1234 replaces 0x0FFF there and channel 0 is
    // left alone.
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kAnalogIn2}), SettingsLine(0, TerminalSettings(0)),
                      SettingsLine(1, AnalogSettings({{0, 11, 1}, {0, 11, 1}})),
                      ProcessDataLine({}, {0x08, 0x00, 0x0F, 0xFF}),
                      ForceLine(1, true, {0x00, 0x00, 0x12, 0x34}, {0x00, 0x00, 0xFF, 0xFF})}));
    CIOList& list = ShowList();
    const QRect cell = list.GetCellRect(1, 4);
    // Held in a variable because the texts, the found number and the images below must all come
    // from one drawing.
    const auto drawnPtr = Drawn(list);
    const CDrawnTexts& drawn = *drawnPtr;
    const Shown bin = ShownIn(drawn, cell);
    EXPECT_THAT(bin.texts, Contains(QString("[0x1234]")));
    EXPECT_THAT(bin.texts, Not(Contains(QString("[0x0FFF]"))));
    const CDrawnTexts::Text* raw = drawn.Find("[0x1234]");
    ASSERT_NE(raw, nullptr);
    bool circled = false;
    // The same probe as in BitLooks: the circle is an image that contains a point within the
    // digits.
    for (const QRectF& image : drawn.Images()) circled |= image.contains(raw->position + QPointF(2, -3));
    EXPECT_TRUE(circled);
}

TEST_F(DisplayModesTest, ChoosingHexTakesEffectWhenThePopUpCloses) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8}), ProcessDataLine({}, {0x01})}));
    CIOList& list = ShowList();
    OpenPopup(page->ModeBox());
    // Moving the highlight in the open list must not change the mode yet, so it is still binary on
    // the next line.
    QTest::keyClick(page->ModeBox()->view(), Qt::Key_Down);
    EXPECT_EQ(list.DisplayMode(), CIOList::kModeBin);
    ChooseItemByKeys(page->ModeBox(), 0);
    EXPECT_EQ(list.DisplayMode(), CIOList::kModeHex);
}

// Channels past what the unit's part holds show no value and read nothing past it.
TEST_F(DisplayModesTest, FourChannelUnitsAndShortPartsStayInsideTheirBytes) {
    // Both stations configure four channels, but the second delivers two bytes, enough for channel
    // 0 only. All four channel labels are still expected there.
    const std::vector<std::vector<std::string>> stations = {
        {UnitOrderLine({kEtherCat, kAnalogIn4}), SettingsLine(0, TerminalSettings(0)),
         SettingsLine(1, AnalogSettings({{0, 11, 1}, {0, 11, 1}, {0, 11, 1}, {0, 11, 1}})),
         ProcessDataLine({}, {0x08, 0x00, 0x04, 0x00, 0x02, 0x00, 0x01, 0x00})},
        {UnitOrderLine({kEtherCat, 0x52080200}), SettingsLine(0, TerminalSettings(0)),
         SettingsLine(1, AnalogSettings({{0, 11, 1}, {0, 11, 1}, {0, 11, 1}, {0, 11, 1}})),
         ProcessDataLine({}, {0x08, 0x00})},
    };
    const QString hex[] = {"0x0800040002000100", "0x0800"};
    for (size_t s = 0; s < stations.size(); ++s) {
        SCOPED_TRACE(s);
        hub = std::make_unique<CFakeHub>();
        for (const std::string& line : stations[s]) ASSERT_TRUE(hub->Deliver(line)) << line;
        CIOList& list = ShowList();
        const Shown bin = ShownIn(*Drawn(list), list.GetCellRect(1, 4));
        EXPECT_THAT(bin.texts, IsSupersetOf({QString("0 CH"), QString("3 CH"), QString("[0x0800]")}));
        // 0x0100 is channel 3's word in the first station. In the second, finding it would mean
        // that bytes beyond the unit's own were read.
        EXPECT_EQ(std::count(bin.texts.begin(), bin.texts.end(), QString("[0x0100]")), s == 0 ? 1 : 0);
        ChooseMode(1);
        EXPECT_EQ(Drawn(list)->JoinedIn(list.GetCellRect(1, 4)), hex[s]);
        page->DestroyWindow();
    }
}

}  // namespace

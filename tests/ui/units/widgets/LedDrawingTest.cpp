/*
 * Checks how the LEDs of a unit picture are coloured, placed and drawn. The fill colour comes from
 * an LED state and one of eight blink phases, the rectangle from the picture size, the unit code
 * and a spot of the layout. The drawing tests load a station into a fake hub, let the page paint
 * into an image and compare its pixels with what those functions give. The blink phase belongs to
 * the page, so the tests step it there to run through the cycle.
 */
#include <QImage>
#include <QPainter>
#include <optional>
#include <set>
#include <vector>

#include "WidgetsTestSupport.h"
#include "ui/kit/GuiTest.h"
#include "ui/units/widgets/LedFill.h"
#include "ui/units/widgets/LedRect.h"

namespace {

// The phases in which each step of a colour is lit: steady, fast, slow, fast within slow.
const std::set<int> kAllPhases{0, 1, 2, 3, 4, 5, 6, 7};
// Phases run from 0 to 7. Fast lights every second phase, slow the second half of the cycle, and
// the combination is their overlap, 5 and 7.
const std::set<int> kOddPhases{1, 3, 5, 7};
const std::set<int> kLatePhases{4, 5, 6, 7};
const std::set<int> kLateOddPhases{5, 7};

struct FillCase {
    LedState state;
    std::optional<QColor> colour;
    std::set<int> litPhases;
};

std::vector<FillCase> FillCases() {
    return {
        {0, kLedRed, kAllPhases},     {1, kLedRed, kOddPhases},   {2, kLedRed, kLatePhases},
        {3, kLedRed, kLateOddPhases}, {4, kLedAmber, kAllPhases}, {5, kLedAmber, kOddPhases},
        {6, kLedAmber, kLatePhases},  {7, kLedGreen, kAllPhases}, {8, kLedGreen, kOddPhases},
        {9, kLedGreen, kLatePhases},  {10, std::nullopt, {}},     {11, std::nullopt, {}},
        {12, std::nullopt, {}},       {-1, std::nullopt, {}},     {255, std::nullopt, {}},
    };
}

TEST(LedFillTest, EveryStateInEveryPhase) {
    for (const FillCase& fill : FillCases()) {
        for (uint8_t phase = 0; phase < 8; ++phase) {
            const bool lit = fill.litPhases.count(phase) != 0;
            EXPECT_EQ(LedFillColor(fill.state, phase), lit ? fill.colour : std::nullopt)
                << "state " << fill.state << " phase " << int(phase);
        }
    }
}

TEST(LedRectTest, RoundsHalfAwayFromZeroOnTheUnitAndValvePictures) {
    // The spot's centre falls on (230, 525), and half of the 35 pixel side is 17.5. The corner is
    // then at 212.5 and 507.5, which rounds away from zero to 213 and 508.
    EXPECT_EQ(LedRect(QSize(460, 1050), 0x2B080000, LedSpot(9, 23.0, 52.5, 0)), QRect(213, 508, 35, 35));
    EXPECT_EQ(LedRect(QSize(100, 253), 0x6C010000, LedSpot(11, 7.6, 15.0, 0)), QRect(13, 32, 8, 8));
    // The valve picture is 45 units wide, not 46: for the spot above, 7.6 / 45 * 100 is 16.9, and
    // taking off half of the 7.8 pixel side gives 13.
    EXPECT_EQ(PictureWidthUnits(0x6D830000), 45.0);
    EXPECT_EQ(PictureWidthUnits(0xD3000000), 46.0);
}

// The basic fixture station: terminal, 8-point input, 16-point output, 2-channel analog input,
// valve interface, IO-Link master.
const uint32_t kBasicCodes[] = {0x07000000, 0x2B080100, 0x2C100002, 0x51080400, 0x6D000004, 0xD3000208};

class LedDrawingTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(hub.LoadStation("basic"));
        // Station diagnosis arrived: the terminal's LEDs light.
        ASSERT_TRUE(hub.Deliver("CMD=1000,DATA=00"));
    }

    QImage Drawn(uint32_t code, uint8_t unit, const QBrush& brush, const QSize& size = QSize(460, 1050)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setBrush(brush);
        page.DrawUnitLeds(painter, QRect(QPoint(0, 0), size), code, unit);
        return image;
    }

    CFakeHub hub;
    CTestBitmapPage page{&hub};
};

TEST_F(LedDrawingTest, EachLedHasItsStateColourInsideABlackOutlineOrThePaintersBrush) {
    const QColor brush(Qt::blue);
    for (int phase = 0; phase < 8; ++phase) {
        for (uint8_t unit = 0; unit < std::size(kBasicCodes); ++unit) {
            // The position in kBasicCodes doubles as the unit number, so the array has to follow
            // the unit order of the loaded station.
            const uint32_t code = kBasicCodes[unit];
            const QImage image = Drawn(code, unit, brush);
            std::vector<LedSpot> spots;
            page.DataCnv().GetLedLayout(code, spots);
            // An empty layout would let the loop below pass without checking anything.
            ASSERT_FALSE(spots.empty()) << std::hex << code;
            for (const LedSpot& spot : spots) {
                const QRect rect = LedRect(image.size(), code, spot);
                const LedState state = page.GetSpotLedState(spot.index, spot.ledId, code, unit);
                // An unlit LED has no colour of its own and shows the painter's blue brush
                // instead.
                const QColor expected = LedFillColor(state, page.BlinkPhase()).value_or(brush);
                EXPECT_EQ(image.pixelColor(rect.center()), expected)
                    << std::hex << code << std::dec << " LED " << spot.ledId << " index " << spot.index
                    << " phase " << phase;
                EXPECT_EQ(image.pixelColor(rect.left(), rect.center().y()), QColor(Qt::black));
                EXPECT_EQ(image.pixelColor(rect.center().x(), rect.top()), QColor(Qt::black));
            }
        }
        page.AdvanceBlinkPhase();
    }
    // Eight steps bring the phase back to 0, so the loop covered the full cycle.
    EXPECT_EQ(page.BlinkPhase(), 0);
}

TEST_F(LedDrawingTest, AForcedOnInputIsGreenInEveryPhase) {
    // The fixture forces input point 0 of the 8-point input unit ON.
    std::vector<LedSpot> spots;
    // Unit 1 is the 8-point input unit, and its first spot is input point 0.
    page.DataCnv().GetLedLayout(kBasicCodes[1], spots);
    const QRect point0 = LedRect(QSize(460, 1050), kBasicCodes[1], spots.at(0));
    for (int phase = 0; phase < 8; ++phase, page.AdvanceBlinkPhase())
        EXPECT_EQ(Drawn(kBasicCodes[1], 1, Qt::white).pixelColor(point0.center()), kLedGreen);
}

// A page repaints one flashing LED: given the part being painted, every LED that reaches it is
// drawn, its smoothed outline included, and the LEDs well away from it are left out. The picture
// is drawn scaled and moved, as a page draws it.
TEST_F(LedDrawingTest, OnlyTheLedsReachingThePaintedPartAreDrawn) {
    const uint32_t terminal = kBasicCodes[0];
    const QSize picture(460, 1050);
    const auto draw = [&](const std::optional<QRegion>& exposed) {
        QImage image(120, 240, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(7, 5);
        painter.scale(0.22, 0.21);
        painter.setBrush(Qt::white);
        page.DrawUnitLeds(painter, QRect(QPoint(), picture), terminal, 0, exposed);
        return image;
    };
    const QImage whole = draw(std::nullopt);
    // Repeats the painter's translation and scaling, so that rectangles of the picture can be
    // found in the image: x = 100 becomes 100 * 0.22 + 7 = 29.
    const QTransform toImage = QTransform::fromTranslate(7, 5).scale(0.22, 0.21);
    std::vector<LedSpot> spots;
    page.DataCnv().GetLedLayout(terminal, spots);
    ASSERT_GT(spots.size(), 2u);
    for (const LedSpot& spot : spots) {
        const QRect led = toImage.mapRect(QRectF(LedRect(picture, terminal, spot))).toAlignedRect();
        // The first row above the LED that its drawing changed: the outer edge of its outline.
        int edgeRow = led.top();
        // Smoothing can spread the outline beyond the mapped rectangle. The search goes up row by
        // row until the next row is wholly white or the top of the image is reached, and edgeRow
        // ends on the topmost changed row.
        QImage blankRow(led.width(), 1, QImage::Format_RGB32);
        blankRow.fill(Qt::white);
        while (edgeRow > 0 && whole.copy(led.left(), edgeRow - 1, led.width(), 1) != blankRow) --edgeRow;
        const QRect edge(led.left(), edgeRow, led.width(), 1);
        const QImage drawn = draw(QRegion(edge));
        EXPECT_EQ(drawn.copy(edge), whole.copy(edge)) << "LED " << spot.ledId << " index " << spot.index;
        for (const LedSpot& other : spots) {
            const QRect otherLed = toImage.mapRect(QRectF(LedRect(picture, terminal, other))).toAlignedRect();
            // LEDs within four pixels of the strip, the tested one included, may be drawn and are
            // not checked.
            if (otherLed.adjusted(-4, -4, 4, 4).intersects(edge)) continue;
            EXPECT_EQ(drawn.pixelColor(otherLed.center()), QColor(Qt::white))
                << "LED " << other.ledId << " drawn for LED " << spot.ledId;
        }
    }
}

TEST_F(LedDrawingTest, ACodeWithoutADisplayObjectDrawsNothing) {
    const QImage image = Drawn(0x80000000, 0, Qt::blue);
    // Has the size and format of the drawn image, since the comparison covers the whole image;
    // anything filled with the blue brush would show up in it.
    QImage blank(image.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(image, blank);
}

}  // namespace

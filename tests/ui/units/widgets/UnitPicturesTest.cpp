/*
 * Checks the drawn unit pictures and icons against the catalogue of unit codes. The fixture
 * registers the pictures with the shared provider; the tests then map a code to a picture id and
 * fetch the image by that id. They compare sizes, LED positions and pixels, require different
 * images for different ids and unit families, and paint icons into an image to see which pixels
 * change.
 */
#include <QImage>
#include <QPainter>
#include <map>
#include <typeindex>
#include <vector>

#include "WidgetsTestSupport.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/kit/CatalogueCodes.h"
#include "ui/kit/GuiTest.h"
#include "ui/units/TerminalUnitForUIDisplay.h"
#include "ui/units/widgets/LedRect.h"
#include "ui/units/widgets/UnitPictures.h"

namespace {

QSize ExpectedPictureSize(uint32_t code) {
    // The top three bits pick the group and bits 16 to 22 the series: 0x60010000 gives 3 and 1, so
    // 100 x 253, while 0x52080000 gives 2 and takes the default size, as does an unlisted series.
    if ((code >> 29) == 3) {
        const uint32_t series = (code >> 16) & 0x7F;
        if (series == 1) return QSize(100, 253);
        if (series == 3) return QSize(193, 639);
    }
    return QSize(98, 212);
}

class UnitPicturesTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        RegisterUnitPictures();
    }

    static QImage Picture(int id) { return CPictureProvider::Instance().Picture(id); }

    CUIDataCnv displays;
};

TEST_F(UnitPicturesTest, EveryCataloguePictureHasItsSizeAndAWindowUnderEveryLed) {
    int drawn = 0;
    for (const uint32_t code : kCatalogueCodes) {
        const int id = displays.GetPictureBitmapId(code);
        // Id 0 stands for no picture; skipped codes are not counted, and the final check on drawn
        // keeps the test from passing when nearly nothing was compared.
        if (id == 0) continue;
        ++drawn;
        const QImage picture = Picture(id);
        ASSERT_FALSE(picture.isNull()) << "picture " << id;
        EXPECT_EQ(picture.size(), ExpectedPictureSize(code)) << "picture " << id;
        std::vector<LedSpot> spots;
        displays.GetLedLayout(code, spots);
        EXPECT_FALSE(spots.empty()) << std::hex << code;
        for (const LedSpot& spot : spots) {
            const QRect led = LedRect(picture.size(), code, spot);
            EXPECT_TRUE(picture.rect().contains(led)) << std::hex << code << std::dec << " LED at " << spot.x;
            // The picture must carry the window colour at the centre of the LED's rectangle, so a
            // layout that drifts from the artwork fails here.
            EXPECT_EQ(picture.pixelColor(led.center()), kLedWindowColour)
                << std::hex << code << std::dec << " LED " << spot.ledId << " index " << spot.index;
        }
    }
    EXPECT_GT(drawn, 40);
}

TEST_F(UnitPicturesTest, EveryPictureAndIconDiffersFromTheOthers) {
    std::map<int, QImage> images;
    for (const int id : UnitPictureIds()) images[id] = Picture(id);
    for (const int id : UnitIconIds()) images[id] = Picture(id);
    // The map's operator[] adds a null image for an id that neither list holds, so a missing id
    // fails here too.
    for (const int id : {165, 166, 175, 176}) EXPECT_FALSE(images[id].isNull()) << id;
    for (auto first = images.begin(); first != images.end(); ++first)
        for (auto second = std::next(first); second != images.end(); ++second)
            EXPECT_NE(first->second, second->second) << first->first << " and " << second->first;
}

TEST_F(UnitPicturesTest, KindsOfDifferentFamiliesDrawDifferentPictures) {
    // A family is the display class that answers for the unit; the terminals of every fieldbus
    // and the end units share the terminal's.
    const auto family = [this](uint32_t code) {
        const CUnitBaseClassForUIDisplay* display = displays.FindDisplay(code);
        EXPECT_NE(display, nullptr) << std::hex << code;
        // The null check must come first, since typeid on a dereferenced null pointer throws; the
        // cast also gathers classes derived from the terminal's into one family.
        if (display == nullptr || dynamic_cast<const TerminalUnitForUIDisplay*>(display) != nullptr)
            return std::type_index(typeid(TerminalUnitForUIDisplay));
        return std::type_index(typeid(*display));
    };
    for (const uint32_t first : kCatalogueCodes) {
        const QImage firstPicture = Picture(displays.GetPictureBitmapId(first));
        if (firstPicture.isNull()) continue;
        for (const uint32_t second : kCatalogueCodes) {
            // Also skips a code paired with itself. A second code without a picture passes,
            // because a null image differs from a real one.
            if (family(first) == family(second)) continue;
            EXPECT_NE(firstPicture, Picture(displays.GetPictureBitmapId(second)))
                << std::hex << first << " and " << second;
        }
    }
}

TEST_F(UnitPicturesTest, AnalogAndInputOutputUnitsHavePicturesOfTheirOwn) {
    // 4-channel analog input and output, 8-point digital input/output (K and S), 2-channel analog
    // input/output.
    for (const uint32_t code : {0x52080000u, 0x52100000u, 0x2B180000u, 0x2B1C0000u, 0x51180000u})
        EXPECT_FALSE(Picture(displays.GetPictureBitmapId(code)).isNull()) << std::hex << code;
    EXPECT_NE(displays.GetPictureBitmapId(0x52080000), displays.GetPictureBitmapId(0x52100000));
    EXPECT_NE(displays.GetPictureBitmapId(0x52080000), displays.GetPictureBitmapId(0x51080000));
    EXPECT_NE(displays.GetPictureBitmapId(0x52100000), displays.GetPictureBitmapId(0x51100000));
}

TEST_F(UnitPicturesTest, IconsAreSquaresOf32ButThePROFINETIconOf16) {
    for (const int id : UnitIconIds())
        EXPECT_EQ(Picture(id).size(), id == 179 ? QSize(16, 16) : QSize(32, 32)) << id;
}

TEST_F(UnitPicturesTest, DrawUnitIconFillsThe32SquareEvenFromThe16Icon) {
    CFakeHub hub;
    CTestBitmapPage page(&hub);
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Only the rectangle's top-left corner counts: the 5 x 5 request still gives a 32 x 32 icon,
    // covering 10 to 41 in both directions.
    page.DrawUnitIcon(&painter, QRect(10, 10, 5, 5), 0x07060000);
    painter.end();
    const QColor white(Qt::white);
    // The middle of each edge of the 32 x 32 square is covered, the pixel past it is not.
    for (const QPoint inside : {QPoint(10, 26), QPoint(41, 26), QPoint(26, 10), QPoint(26, 41)})
        EXPECT_NE(image.pixelColor(inside), white) << inside.x() << "," << inside.y();
    for (const QPoint outside : {QPoint(9, 26), QPoint(42, 26), QPoint(26, 9), QPoint(26, 42)})
        EXPECT_EQ(image.pixelColor(outside), white) << outside.x() << "," << outside.y();
    // Nothing is compared here: the call with a null painter just has to return.
    page.DrawUnitIcon(nullptr, QRect(0, 0, 32, 32), 0x07060000);
}

TEST_F(UnitPicturesTest, IdZeroAndAnUnknownIdGiveNoPicture) {
    EXPECT_TRUE(Picture(0).isNull());
    EXPECT_TRUE(Picture(999).isNull());
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    // QImage shares its pixels until one copy is written to, so before keeps the white image when
    // painting starts.
    QImage before = image;
    QPainter painter(&image);
    CFakeHub hub;
    CTestBitmapPage page(&hub);
    page.DrawUnitIcon(&painter, QRect(0, 0, 32, 32), 0x80000000);
    CDlgTmpTab::DrawBitmapStretched(painter, QRect(0, 0, 40, 40), 999);
    painter.end();
    EXPECT_EQ(image, before);
}

}  // namespace

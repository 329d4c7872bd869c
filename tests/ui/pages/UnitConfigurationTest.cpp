#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <utility>

#include "data/DataBlock.h"
#include "ui/framework/RunMode.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CDrawnTexts.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/StationLines.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/pages/CUnitPosList.h"
#include "ui/texts/LoadStringById.h"
#include "ui/texts/ThreadUiLanguage.h"
#include "ui/units/widgets/UnitPictures.h"
#include "PageStations.h"
#include "UnitConfigurationFixture.h"

namespace {

using namespace PageStations;

QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

std::vector<uint32_t> Station(int units, uint32_t second = kInput8M8) {
    std::vector<uint32_t> codes{kEtherCat};
    for (int i = 1; i < units; ++i) codes.push_back(i == 1 ? second : kInput8M8);
    return codes;
}

class UnitConfigurationTest : public UnitConfigurationFixture {};

struct LayoutCase {
    const char* name;
    std::vector<uint32_t> units;
    bool zoomOut;
    int unitWidth, unitHeight;
    int valveWidth, valveHeight;  // 0: no valve mode
    int strip;
    bool barShown;
    bool buttonsEnabled;
};

TEST_F(UnitConfigurationTest, SizesStripScrollBarAndZoomButtonsByStationAndView) {
    const LayoutCase cases[] = {
        {"4 units zoom in", Station(4), false, 92, 193, 0, 0, 368, false, false},
        {"8 units zoom in", Station(8), false, 92, 193, 0, 0, 736, true, true},
        {"8 units zoom out", Station(8), true, 75, 163, 0, 0, 600, false, true},
        {"3 units zoom out", Station(3), true, 92, 200, 0, 0, 276, false, true},
        {"valve class 1", Station(8, kValve16Class1), true, 72, 158, 75, 189, 579, false, true},
        {"valve class 3", Station(8, kValve16Class3), true, 81, 177, 60, 200, 627, true, true},
        {"valve class 2", Station(8, kValve16Class2), true, 75, 163, 0, 0, 600, false, true},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        hub = std::make_unique<CPositionHub>();
        ASSERT_TRUE(Load({UnitOrderLine(c.units)}));
        Show();
        if (c.zoomOut) {
            ZoomOut();
            SetArea(600, 200);
        }
        EXPECT_EQ(page->UnitWidth(), c.unitWidth);
        EXPECT_EQ(page->UnitHeight(), c.unitHeight);
        EXPECT_EQ(page->ValveMode(), c.valveWidth != 0);
        if (c.valveWidth != 0) {
            EXPECT_EQ(page->ValveWidth(), c.valveWidth);
            EXPECT_EQ(page->ValveHeight(), c.valveHeight);
        }
        EXPECT_EQ(page->StripWidth(), c.strip);
        QScrollBar* bar = page->ScrollBar();
        EXPECT_EQ(bar->isVisible(), c.barShown);
        if (c.barShown) {
            EXPECT_EQ(bar->minimum(), 0);
            EXPECT_EQ(bar->maximum() + bar->pageStep(), c.strip);
            EXPECT_EQ(bar->pageStep(), 600);
        }
        EXPECT_EQ(page->Button(CTabPosi::kZoomInId)->isEnabled(), c.buttonsEnabled);
        EXPECT_EQ(page->Button(CTabPosi::kZoomOutId)->isEnabled(), c.buttonsEnabled);
        if (!c.buttonsEnabled) {
            EXPECT_FALSE(page->Button(CTabPosi::kZoomInId)->isChecked());
        }
        page.reset();
    }
}

TEST_F(UnitConfigurationTest, LineStepsMoveOnePixelPageStepsTenNeverBelowZero) {
    ASSERT_TRUE(Load({UnitOrderLine(Station(8))}));
    Show();
    QScrollBar* bar = page->ScrollBar();
    Grab();
    const int secondLeft = page->PictureAreas().at(1).left;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 1);
    Grab();
    EXPECT_EQ(page->PictureAreas().at(1).left, secondLeft - 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 11);
    Grab();
    EXPECT_EQ(page->PictureAreas().at(1).left, secondLeft - 11);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(bar->value(), 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(bar->value(), 0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar->value(), 0);
}

// Each channel of the colour blended over the base at 50/255, within 1.
void ExpectBlended(QRgb shown, QRgb base, const QColor& over, const char* what) {
    const double alpha = 50.0 / 255.0;
    const int expected[] = {static_cast<int>(qRed(base) * (1 - alpha) + over.red() * alpha + 0.5),
                            static_cast<int>(qGreen(base) * (1 - alpha) + over.green() * alpha + 0.5),
                            static_cast<int>(qBlue(base) * (1 - alpha) + over.blue() * alpha + 0.5)};
    EXPECT_LE(std::abs(qRed(shown) - expected[0]), 1) << what;
    EXPECT_LE(std::abs(qGreen(shown) - expected[1]), 1) << what;
    EXPECT_LE(std::abs(qBlue(shown) - expected[2]), 1) << what;
}

QRgb Blend(QRgb base, const QColor& over) {
    const double alpha = 50.0 / 255.0;
    return qRgb(static_cast<int>(qRed(base) * (1 - alpha) + over.red() * alpha + 0.5),
                static_cast<int>(qGreen(base) * (1 - alpha) + over.green() * alpha + 0.5),
                static_cast<int>(qBlue(base) * (1 - alpha) + over.blue() * alpha + 0.5));
}

TEST_F(UnitConfigurationTest, OverlaysBlendAtFiftyInTheirOrder) {
    // Units 1 to 5 alike: 1 plain, 2 selected, 3 in error, 4 changed, 5 in error and changed.
    ASSERT_TRUE(Load({UnitOrderLine(Station(6)), UnitStatusLine(3, 0x0001), UnitStatusLine(5, 0x0004)}));
    Show();
    std::vector<uint8_t> changed(256, 0xA5);
    for (const uint8_t unit : {4, 5}) hub->SetUnitData(unit, DataBlock(changed.data(), 256, kUnitSettings, 0, 0, 3));
    page->NotifyState(0, 1);
    const QImage hovered = Grab();
    QTest::mouseMove(page->Window(), QPoint(2, 2));
    EXPECT_EQ(page->Hover(), -1);
    const QImage shown = Grab();
    const QRgb plain = shown.pixel(Inside(1));
    ExpectBlended(hovered.pixel(Inside(0)), shown.pixel(Inside(0)), CTabPosi::kHoverColour, "hover after connect");
    ExpectBlended(shown.pixel(Inside(3)), plain, CTabPosi::kErrorColour, "error");
    ExpectBlended(shown.pixel(Inside(4)), plain, CTabPosi::kChangedColour, "changed");
    ExpectBlended(shown.pixel(Inside(5)), Blend(plain, CTabPosi::kErrorColour), CTabPosi::kChangedColour,
                  "error, then changed");
    QTest::mouseClick(page->Window(), Qt::LeftButton, Qt::NoModifier, Inside(2));
    ExpectBlended(Grab().pixel(Inside(2)), plain, CTabPosi::kSelectedColour, "selected");
    EXPECT_EQ(Grab().pixel(Inside(1)), plain);
}

TEST_F(UnitConfigurationTest, CurrentSummaryNormalAndFactory) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8M8, kAnalogIn4})}));
    Show();
    auto* label = dynamic_cast<QLabel*>(page->GetDlgItem(CTabPosi::kCurrentTextId));
    EXPECT_EQ(label->text(), Text(117) + " 280 mA");
    SetRunMode(3);
    page->Button(CTabPosi::kZoomOutId)->click();
    page->UpdateView();
    SetRunMode(0);
    EXPECT_EQ(label->text(), Text(117) + " PS(115-165) PO(7-25)");
}

TEST_F(UnitConfigurationTest, ALanguageChangeRewritesTheCurrentSummary) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8M8, kAnalogIn4})}));
    Show();
    auto* label = dynamic_cast<QLabel*>(page->GetDlgItem(CTabPosi::kCurrentTextId));
    const uint16_t english = GetThreadUiLanguage();
    SetThreadUiLanguage(0x0411);
    page->NotifyState(1, 0x11);
    const QString japanese = Text(117) + " 280 mA";
    SetThreadUiLanguage(english);
    EXPECT_EQ(label->text().toStdString(), japanese.toStdString());
    EXPECT_NE(japanese, Text(117) + " 280 mA");
}

TEST_F(UnitConfigurationTest, ClickFillsTheListAndIconDoubleClickOpensTheSubWindow) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8M8, kAnalogIn4})}));
    Show();
    QTest::mouseClick(page->Window(), Qt::LeftButton, Qt::NoModifier, Inside(1));
    CUnitPosList& list = *page->InfoList();
    EXPECT_EQ(list.RowValue(0), " 1");
    EXPECT_EQ(list.RowValue(1), "KS-VKGZS08K");
    EXPECT_FALSE(list.RowValue(2).trimmed().isEmpty());
    EXPECT_EQ(list.RowValue(3), "M8");
    EXPECT_EQ(list.RowValue(4), "IN :  1 , OUT :  0");
    EXPECT_FALSE(list.RowValue(5).isEmpty());
    EXPECT_TRUE(page->Selection().bSelected);
    EXPECT_TRUE(mainWindow.shown.empty());

    CDrawnTexts drawn(page->Window()->size());
    drawn.Render(*page->Window());
    const QRect place = page->GetDlgItem(CTabPosi::kIconPlaceId)->geometry();
    const QRect reference = page->GetDlgItem(CTabPosi::kReferenceId)->geometry();
    bool icon = false;
    for (const QRectF& image : drawn.Images())
        icon |= image.toRect().topLeft() == place.topLeft() - reference.topLeft() && image.height() == 32;
    EXPECT_TRUE(icon);

    QTest::mouseDClick(page->Window(), Qt::LeftButton, Qt::NoModifier, Inside(2));
    EXPECT_EQ(mainWindow.shown, (std::vector<int>{2}));
    EXPECT_EQ(page->Selection().nPosition, 2);
    page->Button(CTabPosi::kSettingsId)->click();
    EXPECT_EQ(mainWindow.shown, (std::vector<int>{2, 2}));
}

// The strip as a keyboard user reaches it: Tab, then Left and Right along the units, scrolling
// the chosen one into sight, and Enter or Settings to open it.
TEST_F(UnitConfigurationTest, TheKeysChooseAUnitOnTheStripAndOpenIt) {
    ASSERT_TRUE(Load({UnitOrderLine(Station(18))}));
    Show();
    host->activateWindow();
    ASSERT_TRUE(WaitUntilActive(host.get()));
    QWidget* strip = page->StripFocus();
    TabTo(strip);
    ASSERT_FALSE(page->Selection().bSelected);
    QTest::keyClick(strip, Qt::Key_Right);
    EXPECT_TRUE(page->Selection().bSelected);
    EXPECT_EQ(page->Selection().nPosition, 0);
    EXPECT_EQ(page->InfoList()->RowValue(0), " 0");
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Left);
    EXPECT_EQ(page->Selection().nPosition, 1);
    EXPECT_EQ(page->InfoList()->RowValue(1), "KS-VKGZS08K");
    QTest::keyClick(strip, Qt::Key_Return);
    EXPECT_EQ(mainWindow.shown, (std::vector<int>{1}));

    // The last unit lies past the picture's right edge until the keys reach it.
    for (int step = 0; step < 20; ++step) QTest::keyClick(strip, Qt::Key_Right);
    EXPECT_EQ(page->Selection().nPosition, 17);
    page->UpdateView();
    const UnitPictureArea* last = AreaOf(17);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->right - last->left, page->UnitWidth()) << "the chosen unit is whole in sight";
    TabTo(page->Button(CTabPosi::kSettingsId));
    QTest::keyClick(page->Button(CTabPosi::kSettingsId), Qt::Key_Return);
    EXPECT_EQ(mainWindow.shown, (std::vector<int>{1, 17}));
}

TEST_F(UnitConfigurationTest, SettingsWithoutSelectionAsksToSelectAndOpensNothing) {
    ASSERT_TRUE(Load({UnitOrderLine(Station(3))}));
    Show();
    CMsgBoxAnswerer answerer;
    answerer.Answer(IDOK);
    page->Button(CTabPosi::kSettingsId)->click();
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].text, Text(280));
    EXPECT_TRUE(mainWindow.shown.empty());
}

// A unit whose picture cannot be had leaves its area as the page's background and can still be
// hovered, selected and opened.
TEST_F(UnitConfigurationTest, UnitWithoutPictureShowsThePageBackgroundAndCanBeOpened) {
    constexpr uint32_t kAnalogOut2 = 0x51100004;
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kAnalogOut2, kInput8M8})}));
    Show();
    const int pictureId = page->DataCnv().GetPictureBitmapId(kAnalogOut2);
    CPictureProvider::Instance().Register(pictureId, [] { return QImage(); });
    QTest::mouseMove(page->Window(), QPoint(2, 2));
    const QImage shown = Grab();
    RegisterUnitPictures();
    EXPECT_EQ(shown.pixel(Inside(1)), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(Inside(1, 40, 100)), qRgb(255, 255, 255));
    QTest::mouseMove(page->Window(), Inside(1));
    EXPECT_EQ(page->Hover(), 1);
    QTest::mouseDClick(page->Window(), Qt::LeftButton, Qt::NoModifier, Inside(1));
    EXPECT_EQ(mainWindow.shown, (std::vector<int>{1}));
    EXPECT_EQ(page->Selection().dwUnitId, kAnalogOut2);
}

// Zoomed out in a wide window the pictures are short: below them and beside the strip's end the
// page's own background shows, not a black block that grows with the window.
TEST_F(UnitConfigurationTest, BelowAndBesideShortPicturesThePageBackgroundShows) {
    // Four units zoomed in fill the area's height and leave its right side free; eight zoomed
    // out are 75 by 163 pixels in its 200.
    ASSERT_TRUE(Load({UnitOrderLine(Station(4))}));
    Show();
    const QRgb background = page->Window()->palette().color(QPalette::Window).rgb();
    QImage shown = Grab();
    const UnitPictureArea& last = page->PictureAreas().back();
    EXPECT_EQ(shown.pixel(last.drawn.right() + 40, last.drawn.center().y()), background) << "beside the strip";

    hub = std::make_unique<CPositionHub>();
    ASSERT_TRUE(Load({UnitOrderLine(Station(8))}));
    Show();
    ZoomOut();
    SetArea(600, 200);
    shown = Grab();
    ASSERT_EQ(page->UnitHeight(), 163);
    for (const UnitPictureArea& area : page->PictureAreas())
        EXPECT_EQ(shown.pixel(area.drawn.center().x(), area.drawn.bottom() + 10), background) << area.nPosition;
}

TEST_F(UnitConfigurationTest, NothingPaintedBeforeTheUnitOrderOrWithoutUnits) {
    for (const bool withReply : {false, true}) {
        SCOPED_TRACE(withReply);
        hub = std::make_unique<CPositionHub>();
        if (withReply) {
            ASSERT_TRUE(Load({"CMD=2000,CNT=01,DATA="}));
        }
        Show();
        CDrawnTexts drawn(page->Window()->size());
        drawn.Render(*page->Window());
        EXPECT_TRUE(drawn.Images().empty());
        EXPECT_TRUE(page->PictureAreas().empty());
        page.reset();
    }
}

// Positions the unit-id list does not reach name no unit: the slot draws nothing, has no picture
// area and opens nothing, and no word past the list is read.
TEST_F(UnitConfigurationTest, SlotWhosePositionIsPastTheUnitListIsLeftOut) {
    for (const uint8_t third : {5, 20}) {
        SCOPED_TRACE(third);
        hub = std::make_unique<CPositionHub>();
        ASSERT_TRUE(Load({UnitOrderLine(Station(3))}));
        hub->positions = {0, 1, third};
        Show();
        Grab();
        ASSERT_EQ(page->PictureAreas().size(), 2u);
        EXPECT_EQ(page->PictureAreas()[1].nPosition, 1);
        const QPoint third_slot(page->PictureAreas()[1].right + 10, page->PictureAreas()[1].top + 10);
        QTest::mouseDClick(page->Window(), Qt::LeftButton, Qt::NoModifier, third_slot);
        EXPECT_TRUE(mainWindow.shown.empty());
        EXPECT_EQ(Grab().pixel(third_slot), qRgb(255, 255, 255));
        page.reset();
    }
}

}  // namespace

namespace {

// The regions the page's window was asked to paint.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* window) { window->installEventFilter(this); }
    std::vector<QRegion> painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// Draws the page as its last refresh saw it, whole or only the region, into the image: a refresh
// paints and then moves the blink phase on, so the phase goes once round to the painted one.
void DrawAsLastRefreshed(CTabPosi& page, QImage& image, const QRegion& region = QRegion()) {
    for (int phase = 0; phase < 7; ++phase) page.AdvanceBlinkPhase();
    // A region's drawing lands with its corner at the offset given.
    page.Window()->render(&image, region.boundingRect().topLeft(), region);
    page.AdvanceBlinkPhase();
}

// Where two drawings of the same size differ; empty where they are alike.
QRect Difference(const QImage& one, const QImage& other) {
    QRect differing;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (one.pixel(x, y) != other.pixel(x, y)) differing |= QRect(x, y, 1, 1);
    return differing;
}

QImage Blank(const CTabPosi& page) {
    QImage blank(page.Window()->size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

// A screen that keeps what the page's paints left on it: each refresh's painted regions are drawn
// over the last picture, as a window system keeps a window's pixels between its paints.
class KeptScreen {
public:
    explicit KeptScreen(CTabPosi& page) : m_page(page), m_pixels(Blank(page)) { DrawAsLastRefreshed(m_page, m_pixels); }
    void Take(const std::vector<QRegion>& painted) {
        for (const QRegion& region : painted) DrawAsLastRefreshed(m_page, m_pixels, region);
    }
    const QImage& Pixels() const { return m_pixels; }

private:
    CTabPosi& m_page;
    QImage m_pixels;
};

QImage WholeDrawing(CTabPosi& page) {
    QImage whole = Blank(page);
    DrawAsLastRefreshed(page, whole);
    return whole;
}

}  // namespace

// Refreshes redraw only what changed: nothing while no LED changes, the LED's square while the
// terminal's access LED flashes, the whole picture when a unit's mark changes; what the paints
// leave on the screen is always what a whole drawing shows.
TEST_F(UnitConfigurationTest, RefreshRedrawsOnlyWhatChanged) {
    ASSERT_TRUE(Load({UnitOrderLine({kInput8M8, kAnalogIn4})}));
    Show();
    {
        PaintRecorder recorder(page->Window());
        for (int tick = 0; tick < 8; ++tick) page->UpdateView();
        EXPECT_TRUE(recorder.painted.empty()) << "an idle station without a flashing LED";
    }

    hub = std::make_unique<CPositionHub>();
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8M8, kAnalogIn4})}));
    Show();
    const UnitPictureArea terminal = *AreaOf(0);
    const QRect terminalRect(terminal.left, terminal.top, terminal.right - terminal.left, terminal.bottom - terminal.top);
    KeptScreen screen(*page);
    PaintRecorder recorder(page->Window());
    bool flashed = false;
    for (int tick = 0; tick < 8; ++tick) {
        recorder.painted.clear();
        page->UpdateView();
        // The drawings below paint too.
        const std::vector<QRegion> painted = std::exchange(recorder.painted, {});
        screen.Take(painted);
        EXPECT_EQ(Difference(screen.Pixels(), WholeDrawing(*page)), QRect()) << "tick " << tick;
        for (const QRegion& region : painted) {
            flashed = true;
            EXPECT_TRUE(terminalRect.contains(region.boundingRect())) << "only the terminal's picture changes";
            EXPECT_LT(region.boundingRect().width() * 4, terminalRect.width()) << "only an LED of it";
        }
    }
    EXPECT_TRUE(flashed) << "the access LED flashes";

    recorder.painted.clear();
    ASSERT_TRUE(hub->Deliver(UnitStatusLine(2, 0x0001)));
    page->UpdateView();
    const std::vector<QRegion> painted = std::exchange(recorder.painted, {});
    screen.Take(painted);
    const QRegion all = std::accumulate(painted.begin(), painted.end(), QRegion());
    EXPECT_TRUE(all.contains(Inside(1)) && all.contains(Inside(2))) << "a new error mark redraws the picture";
    EXPECT_EQ(Difference(screen.Pixels(), WholeDrawing(*page)), QRect());
}

// A settings edit marks its unit at the next refresh, and taking it back clears the mark, on the
// screen the refreshes' paints leave.
TEST_F(UnitConfigurationTest, ASettingsEditReachesTheScreenAtTheNextRefresh) {
    ASSERT_TRUE(Load({UnitOrderLine(Station(6))}));
    Show();
    page->UpdateView();
    KeptScreen screen(*page);
    PaintRecorder recorder(page->Window());
    const QRgb plain = screen.Pixels().pixel(Inside(4));
    DataBlock device(nullptr, 256, kUnitSettings, DataBlock::kModePlain, 0, DataBlock::kSelectorDevice);
    hub->GetUnitData(4, &device);
    ASSERT_NE(device.pData, nullptr);
    const std::vector<uint8_t> deviceCopy(device.pData, device.pData + device.wLength);

    std::vector<uint8_t> edited(deviceCopy);
    for (uint8_t& byte : edited) byte ^= 0xFF;
    hub->SetUnitData(4, DataBlock(edited.data(), static_cast<uint16_t>(edited.size()), kUnitSettings,
                                  DataBlock::kModePlain, 0, DataBlock::kSelectorEdit));
    page->UpdateView();
    screen.Take(std::exchange(recorder.painted, {}));
    ExpectBlended(screen.Pixels().pixel(Inside(4)), plain, CTabPosi::kChangedColour, "edited");
    EXPECT_EQ(screen.Pixels().pixel(Inside(3)), plain) << "the unit beside it";

    std::vector<uint8_t> takenBack(deviceCopy);
    hub->SetUnitData(4, DataBlock(takenBack.data(), static_cast<uint16_t>(takenBack.size()), kUnitSettings,
                                  DataBlock::kModePlain, 0, DataBlock::kSelectorEdit));
    page->UpdateView();
    screen.Take(std::exchange(recorder.painted, {}));
    EXPECT_EQ(screen.Pixels().pixel(Inside(4)), plain) << "taken back";
    EXPECT_EQ(Difference(screen.Pixels(), WholeDrawing(*page)), QRect());
}

namespace {

// One kind of change on the station, and the unit whose picture must show it.
struct ChangeCase {
    const char* name;
    std::function<void(CFakeHub&)> change;
    int shownOn;
};

// A terminal, an 8-point input unit, a 4-channel analog input unit and a 16-point output unit,
// all points off.
const std::vector<uint32_t> kChangeStation{kEtherCat, kInput8M8, kAnalogIn4, kOutput16};

void Deliver(CFakeHub& hub, const std::string& line) { ASSERT_TRUE(hub.Deliver(line)) << line; }

// The edit copy of the unit's settings made to differ from its device copy in every byte.
void EditSettings(CFakeHub& hub, int unit) {
    DataBlock device(nullptr, 256, kUnitSettings, DataBlock::kModePlain, 0, DataBlock::kSelectorDevice);
    hub.GetUnitData(unit, &device);
    ASSERT_NE(device.pData, nullptr);
    std::vector<uint8_t> edited(device.pData, device.pData + device.wLength);
    for (uint8_t& byte : edited) byte ^= 0xFF;
    hub.SetUnitData(unit, DataBlock(edited.data(), static_cast<uint16_t>(edited.size()), kUnitSettings,
                                    DataBlock::kModePlain, 0, DataBlock::kSelectorEdit));
}

std::vector<ChangeCase> ChangeCases() {
    const std::vector<uint8_t> outputsOff(2, 0);
    const std::vector<uint8_t> inputsOff(9, 0);
    std::vector<uint8_t> inputs(inputsOff);
    inputs[0] = 0x80;
    SettingsBytes allSet;
    allSet.fill(0xFF);
    return {
        {"DigitalInputOn", [=](CFakeHub& hub) { Deliver(hub, ProcessDataLine(outputsOff, inputs)); }, 1},
        {"DigitalOutputOn", [=](CFakeHub& hub) { Deliver(hub, ProcessDataLine({0x00, 0x80}, inputsOff)); }, 3},
        {"AnalogChannelsEnabled", [=](CFakeHub& hub) { Deliver(hub, SettingsLine(2, allSet)); }, 2},
        {"UnitErrorBit", [](CFakeHub& hub) { Deliver(hub, UnitStatusLine(3, 0x0001)); }, 3},
        {"ForcedOutputTurnsTheAccessLedAmber",
         [](CFakeHub& hub) { Deliver(hub, ForceLine(3, false, {0x00, 0x01}, {0x00, 0x01})); }, 0},
        {"SettingsEditMarksTheUnit", [](CFakeHub& hub) { EditSettings(hub, 2); }, 2},
    };
}

// The page as the next refresh will draw it while nothing changes: at the blink phase it is at.
QImage DrawnAtNextRefresh(CTabPosi& page) {
    QImage image = Blank(page);
    page.Window()->render(&image);
    return image;
}

class UnitStripChangeTest : public UnitConfigurationFixture, public testing::WithParamInterface<ChangeCase> {};

}  // namespace

// Each kind of change shows on its unit's picture at the next refresh, and the refresh's paints
// leave no part of the picture stale.
TEST_P(UnitStripChangeTest, ReachesThePictureAtTheNextRefresh) {
    ASSERT_TRUE(Load({UnitOrderLine(kChangeStation), ProcessDataLine({0x00, 0x00}, std::vector<uint8_t>(9, 0))}));
    Show();
    page->UpdateView();
    KeptScreen screen(*page);
    PaintRecorder recorder(page->Window());
    const QImage before = DrawnAtNextRefresh(*page);
    recorder.painted.clear();

    GetParam().change(*hub);
    page->UpdateView();
    screen.Take(std::exchange(recorder.painted, {}));
    const QImage after = WholeDrawing(*page);
    EXPECT_EQ(Difference(screen.Pixels(), after), QRect()) << "nothing shown stale";
    const UnitPictureArea* unit = AreaOf(GetParam().shownOn);
    ASSERT_NE(unit, nullptr);
    const QRect picture(unit->left, unit->top, unit->right - unit->left, unit->bottom - unit->top);
    EXPECT_NE(Difference(before.copy(picture), after.copy(picture)), QRect()) << "shown on its unit";
}

INSTANTIATE_TEST_SUITE_P(Table, UnitStripChangeTest, testing::ValuesIn(ChangeCases()),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// A refresh reads each block of a unit from the hub a few times, however many LEDs the unit has:
// never once for each of them. The terminal's access LED flashes, so each refresh also paints
// it, with the marks the refresh has just read.
TEST_F(UnitConfigurationTest, ARefreshReadsAUnitsBlocksAFewTimesWhateverItsLeds) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kOutput32, kInput16, kInOut8}),
                      ProcessDataLine({0x5A, 0x5A, 0x5A, 0x5A, 0x5A}, {0xC3, 0xC3, 0xC3})}));
    Show();
    page->UpdateView();
    PaintRecorder recorder(page->Window());
    for (int tick = 0; tick < 2; ++tick) {
        recorder.painted.clear();
        hub->ClearCalls();
        page->UpdateView();
        EXPECT_FALSE(recorder.painted.empty()) << "the access LED flashes, tick " << tick;
        std::map<std::string, int> reads;
        for (const std::string& call : hub->CallsStartingWith("GetUnitData(")) ++reads[call];
        for (const int unit : {1, 2, 3}) {
            const std::string prefix = "GetUnitData(" + std::to_string(unit) + ",";
            const auto first = reads.lower_bound(prefix);
            ASSERT_TRUE(first != reads.end() && first->first.starts_with(prefix)) << "unit " << unit;
            for (auto read = first; read != reads.end() && read->first.starts_with(prefix); ++read)
                EXPECT_LE(read->second, 3) << read->first << ", tick " << tick;
        }
    }
}

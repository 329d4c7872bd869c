#include <QAccessible>
#include <QString>
#include <algorithm>
#include <memory>
#include <string>

#include "ui/kit/CFakeHub.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/GuiTest.h"
#include "ui/pages/CNowUnit.h"
#include "ui/pages/ShownPage.h"
#include "ui/texts/CLanguage.h"

namespace {

constexpr uint8_t kInput16 = 1;
constexpr uint32_t kInput16Word = 0x2C080200;

// The 16-point input's status words with the error of point 3, and with point 5's besides.
const std::string kPoint3Error =
    "CMD=1020,UNIT=01,CH=00,DATA=0000;0000;0000;A000;0000;0000;0000;0000;0000;0000;0000;0000;0000;"
    "0000;0000;0000";
const std::string kPoints3And5Error =
    "CMD=1020,UNIT=01,CH=00,DATA=0000;0000;0000;A000;0000;A000;0000;0000;0000;0000;0000;"
    "0000;0000;0000;0000;0000";

// The current status page's unit picture as a screen reader finds it: the 16-point input of the
// current-status station, whose point 3 reports an error.
class UnitPictureReaderTest : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(hub.LoadStation("current_status"));
    }
    void TearDown() override {
        GetLanguageHolder().SetUiLanguage(0x0009);
        GuiTest::TearDown();
    }
    QAccessibleInterface* Picture(CNowUnit& page) {
        QAccessibleInterface* window = CScreenReader::Node(page.Window());
        for (int index = 0; index < window->childCount(); ++index) {
            QAccessibleInterface* child = window->child(index);
            if (child != nullptr && child->role() == QAccessible::Graphic) return child;
        }
        return nullptr;
    }

    // What the reader heard change about the picture.
    static int ChangesHeardOf(const CScreenReader& reader, const QObject* picture) {
        return static_cast<int>(std::count_if(reader.HeardSoFar().begin(), reader.HeardSoFar().end(),
                                              [picture](const CScreenReader::Heard& heard) {
                                                  return heard.object == picture &&
                                                         (heard.type == QAccessible::NameChanged ||
                                                          heard.type == QAccessible::DescriptionChanged ||
                                                          heard.type == QAccessible::ValueChanged);
                                              }));
    }
    static void Refresh(CNowUnit& page) { page.Timers().Fire(CDlgTmpTab::kRefreshTimer); }

    CFakeHub hub;
};

TEST_F(UnitPictureReaderTest, ThePictureIsAGraphicWhoseLitLedsAreToldInWordsInEveryLanguage) {
    ShownPage<CNowUnit> shown(hub, kInput16Word, kInput16);
    ASSERT_TRUE(shown.exposed);
    CNowUnit& page = *shown;
    const struct {
        int language;
        const char* name;
        const char* leds;
    } cases[] = {
        {0x0011, "ユニット図", "エラー：3"},
        {0x0004, "单元图", "错误：3"},
        {0x0009, "Unit picture", "Error: 3"},
    };
    for (const auto& c : cases) {
        GetLanguageHolder().SetUiLanguage(c.language);
        page.NotifyState(1, c.language);
        page.UpdateView();
        QAccessibleInterface* picture = Picture(page);
        ASSERT_NE(picture, nullptr) << "no graphic in the page";
        EXPECT_EQ(picture->text(QAccessible::Name), QString::fromUtf8(c.name)) << c.language;
        EXPECT_EQ(picture->text(QAccessible::Description), QString::fromUtf8(c.leds)) << c.language;
        EXPECT_FALSE(picture->state().invisible);
        EXPECT_TRUE(picture->rect().intersects(CScreenReader::Node(page.Window())->rect()));
    }
}

// A refresh that lights another LED is told once as a change of the picture, with the new words,
// whether a platform bridge listens (KSV_TEST_PLATFORM=xcb on a display with accessibility) or
// only the program's own listener; a refresh that leaves every LED as it was tells nothing.
TEST_F(UnitPictureReaderTest, ARefreshThatLightsAnotherLedIsToldAndAnUnchangedOneIsNot) {
    ShownPage<CNowUnit> shown(hub, kInput16Word, kInput16);
    ASSERT_TRUE(shown.exposed);
    CNowUnit& page = *shown;
    const struct {
        int language;
        const char* before;
        const char* after;
    } cases[] = {
        {0x0011, "エラー：3", "エラー：3 5"},
        {0x0004, "错误：3", "错误：3 5"},
        {0x0009, "Error: 3", "Error: 3 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(hub.Deliver(kPoint3Error));
        GetLanguageHolder().SetUiLanguage(c.language);
        page.NotifyState(1, c.language);
        Refresh(page);
        QAccessibleInterface* picture = Picture(page);
        ASSERT_NE(picture, nullptr) << "no graphic in the page";
        ASSERT_EQ(picture->text(QAccessible::Description), QString::fromUtf8(c.before));

        CScreenReader reader;
        Refresh(page);
        EXPECT_EQ(ChangesHeardOf(reader, picture->object()), 0) << "an unchanged refresh was told";

        ASSERT_TRUE(hub.Deliver(kPoints3And5Error));
        Refresh(page);
        ASSERT_TRUE(reader.WaitToHear([&picture](const CScreenReader::Heard& heard) {
            return heard.object == picture->object() && heard.type == QAccessible::DescriptionChanged;
        }));
        EXPECT_EQ(ChangesHeardOf(reader, picture->object()), 1);
        EXPECT_EQ(picture->text(QAccessible::Description), QString::fromUtf8(c.after));

        reader.Forget();
        Refresh(page);
        EXPECT_EQ(ChangesHeardOf(reader, picture->object()), 0) << "an unchanged refresh was told";
    }
}

}  // namespace

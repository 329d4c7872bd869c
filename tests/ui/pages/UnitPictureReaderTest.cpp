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

// The picture's name, and the words its lit error LEDs follow, language by language: Japanese and
// Chinese join them with their full-width colon.
const struct {
    int language;
    const char* name;
    const char* errorLeds;
} kLanguages[] = {
    {0x0011, "ユニット図", "エラー："},
    {0x0004, "单元图", "错误："},
    {0x0009, "Unit picture", "Error: "},
};

// The current status page's unit picture as a screen reader finds it: the 16-point input of the
// current-status station, whose point 3 reports an error.
class UnitPictureReaderTest : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(hub.LoadStation("current_status"));
        shown = std::make_unique<ShownPage<CNowUnit>>(hub, kInput16Word, kInput16);
        ASSERT_TRUE(shown->exposed);
    }
    void TearDown() override {
        shown.reset();
        GetLanguageHolder().SetUiLanguage(0x0009);
        GuiTest::TearDown();
    }
    CNowUnit& Page() { return shown->page; }
    QAccessibleInterface* Picture() {
        QAccessibleInterface* window = CScreenReader::Node(Page().Window());
        for (int index = 0; index < window->childCount(); ++index) {
            QAccessibleInterface* child = window->child(index);
            if (child != nullptr && child->role() == QAccessible::Graphic) return child;
        }
        return nullptr;
    }
    void SwitchLanguage(int language) {
        GetLanguageHolder().SetUiLanguage(language);
        Page().NotifyState(1, language);
    }
    void Refresh() { Page().Timers().Fire(CDlgTmpTab::kRefreshTimer); }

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

    CFakeHub hub;
    std::unique_ptr<ShownPage<CNowUnit>> shown;
};

TEST_F(UnitPictureReaderTest, ThePictureIsAGraphicWhoseLitLedsAreToldInWordsInEveryLanguage) {
    for (const auto& c : kLanguages) {
        SwitchLanguage(c.language);
        Page().UpdateView();
        QAccessibleInterface* picture = Picture();
        ASSERT_NE(picture, nullptr) << "no graphic in the page";
        EXPECT_EQ(picture->text(QAccessible::Name), QString::fromUtf8(c.name)) << c.language;
        EXPECT_EQ(picture->text(QAccessible::Description), QString::fromUtf8(c.errorLeds) + "3")
            << c.language;
        EXPECT_FALSE(picture->state().invisible);
        EXPECT_TRUE(picture->rect().intersects(CScreenReader::Node(Page().Window())->rect()));
    }
}

// A refresh that lights another LED is told once as a change of the picture, with the new words,
// whether a platform bridge listens (KSV_TEST_PLATFORM=xcb on a display with accessibility) or
// only the program's own listener; a refresh that leaves every LED as it was tells nothing.
TEST_F(UnitPictureReaderTest, ARefreshThatLightsAnotherLedIsToldAndAnUnchangedOneIsNot) {
    for (const auto& c : kLanguages) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(hub.Deliver(kPoint3Error));
        SwitchLanguage(c.language);
        Refresh();
        QAccessibleInterface* picture = Picture();
        ASSERT_NE(picture, nullptr) << "no graphic in the page";
        ASSERT_EQ(picture->text(QAccessible::Description), QString::fromUtf8(c.errorLeds) + "3");

        CScreenReader reader;
        Refresh();
        EXPECT_EQ(ChangesHeardOf(reader, picture->object()), 0) << "an unchanged refresh was told";

        ASSERT_TRUE(hub.Deliver(kPoints3And5Error));
        Refresh();
        ASSERT_TRUE(reader.WaitToHear([&picture](const CScreenReader::Heard& heard) {
            return heard.object == picture->object() && heard.type == QAccessible::DescriptionChanged;
        }));
        EXPECT_EQ(ChangesHeardOf(reader, picture->object()), 1);
        EXPECT_EQ(picture->text(QAccessible::Description), QString::fromUtf8(c.errorLeds) + "3 5");

        reader.Forget();
        Refresh();
        EXPECT_EQ(ChangesHeardOf(reader, picture->object()), 0) << "an unchanged refresh was told";
    }
}

}  // namespace

#include <QAccessible>
#include <QString>
#include <memory>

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

}  // namespace

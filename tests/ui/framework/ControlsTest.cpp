#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/CFontHelper.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/WaitUntil.h"

namespace {

class ControlsTest : public GuiTest {};

// Moves to the next item of the open list, then ends the list without a choice.
std::function<void(CCloseUpComboBox*)> DownThen(void (*dismiss)(QComboBox*)) {
    return [dismiss](CCloseUpComboBox* combo) {
        OpenPopup(combo);
        QTest::keyClick(combo->view(), Qt::Key_Down);
        dismiss(combo);
    };
}

// What a close-up handler reads, for every way a user ends the drop-down: it is called once, and
// only after the clicked or keyed item is the selection.
TEST_F(ControlsTest, TheCloseUpHandlerReadsTheItemTheUserChose) {
    const struct {
        const char* action;
        std::function<void(CCloseUpComboBox*)> act;
        const char* seen;
    } cases[] = {
        {"click on another item", [](CCloseUpComboBox* c) { ChooseItemByClick(c, QStringLiteral("Gamma")); },
         "Gamma"},
        {"click on the selected item",
         [](CCloseUpComboBox* c) { ChooseItemByClick(c, QStringLiteral("Alpha")); }, "Alpha"},
        {"Down and Enter", [](CCloseUpComboBox* c) { ChooseItemByKeys(c, 1); }, "Beta"},
        {"first letter and Enter", [](CCloseUpComboBox* c) { ChooseItemByTyping(c, QStringLiteral("g")); },
         "Gamma"},
        {"Down then Escape", DownThen(DismissByEscape), "Alpha"},
        {"Down then a click outside", DownThen(DismissByClickOutside), "Alpha"},
        {"Down on the closed box",
         [](CCloseUpComboBox* c) {
             // The only control of its window has the focus once the window is active.
             ASSERT_TRUE(c->hasFocus());
             QTest::keyClick(c, Qt::Key_Down);
             QApplication::processEvents();
         },
         "Beta"},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.resize(200, 120);
        auto* combo = new CCloseUpComboBox(&window);
        combo->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
        combo->setGeometry(10, 10, 120, 24);
        window.show();
        ASSERT_TRUE(WaitUntilExposed(&window));
        std::vector<std::string> seen;
        QObject::connect(combo, &CCloseUpComboBox::closedUp,
                         [&] { seen.push_back(combo->currentText().toStdString()); });

        c.act(combo);
        EXPECT_EQ(seen, std::vector<std::string>{c.seen}) << c.action;
        EXPECT_EQ(combo->currentText().toStdString(), c.seen) << c.action;
        window.hide();
    }
}

TEST_F(ControlsTest, DialogUnitsFollowTheDialogFont) {
    const QFont font = CFontHelper::DialogFont();
    const CDialogUnits units(font);
    const QFontMetrics metrics(font);
    EXPECT_EQ(units.Y(8), metrics.height());
    EXPECT_EQ(units.Y(0), 0);
    EXPECT_GT(units.X(4), 0);
    EXPECT_EQ(units.X(400), 100 * units.X(4));
    EXPECT_EQ(units.ToPixels(4, 8, 40, 16), QRect(units.X(4), units.Y(8), units.X(40), units.Y(16)));
}

}  // namespace

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>
#include <vector>

#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/SettingsPagesStation.h"
#include "ui/kit/WaitUntil.h"
#include "ui/pages/CSetCHDlg.h"
#include "ui/pages/CSetUnitDlg.h"
#include "ui/pages/SetConnectorDlg.h"
#include "ui/pages/SettingsPagesFixture.h"

namespace {

using namespace SettingsPagesStation;

class SettingsPageTabOrderTest : public SettingsPagesFixture {
protected:
    // The controls drawn above the list that take the keys, left to right, then the list.
    std::vector<QWidget*> DrawnOrder() const {
        std::vector<QWidget*> order;
        for (QWidget* control : page->Window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus) &&
                control->geometry().bottom() < List().geometry().top())
                order.push_back(control);
        std::sort(order.begin(), order.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        order.push_back(&List());
        return order;
    }
};

// The window's first stop and each Tab from it go where a user looks next: along the buttons drawn
// above the list, then into the list; a reader names each stop as it is drawn.
TEST_F(SettingsPageTabOrderTest, TheKeysReachTheButtonsDrawnAboveTheListBeforeTheList) {
    const std::function<void()> opens[] = {
        [this] { Open<CSetUnitDlg>(kOpcUa); },
        [this] { Open<CSetCHDlg>(kDigitalIn16); },
        [this] { Open<SetConnectorDlg>(kDigitalIn16); },
    };
    for (const auto& open : opens) {
        open();
        page->Window()->activateWindow();
        ASSERT_TRUE(WaitUntilActive(page->Window()));
        ASSERT_TRUE(WaitUntil([] { return QApplication::focusWidget() != nullptr; }));
        const std::vector<QWidget*> expected = DrawnOrder();
        ASSERT_GE(expected.size(), 3u);
        std::vector<QString> stops{CScreenReader::Node(QApplication::focusWidget())->text(QAccessible::Name)};
        for (size_t step = 1; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            stops.push_back(CScreenReader::Node(QApplication::focusWidget())->text(QAccessible::Name));
        }
        std::vector<QString> drawn;
        for (QWidget* control : expected) drawn.push_back(CScreenReader::Node(control)->text(QAccessible::Name));
        EXPECT_EQ(stops, drawn) << page->Window()->metaObject()->className();
    }
}

}  // namespace

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/CFontHelper.h"
#include "ui/kit/GuiTest.h"

namespace {

class ControlsTest : public GuiTest {};

TEST_F(ControlsTest, TheComboBoxReportsEveryClosingOfItsPopUpChangedOrNot) {
    CCloseUpComboBox combo;
    combo.addItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    QSignalSpy closedUp(&combo, &CCloseUpComboBox::closedUp);
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);

    combo.showPopup();
    combo.hidePopup();
    EXPECT_EQ(closedUp.count(), 1);
    EXPECT_EQ(changed.count(), 0);

    combo.showPopup();
    QTest::keyClick(combo.view(), Qt::Key_Down);
    QTest::keyClick(combo.view(), Qt::Key_Return);
    EXPECT_EQ(closedUp.count(), 2);
    EXPECT_EQ(combo.currentIndex(), 1);
    combo.hide();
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

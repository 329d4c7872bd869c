/*
 * Opens a unit's sub-window by a double click on its picture, then one of its pages by a click on
 * the tab with the page's title. A failed ASSERT leaves only the function it stands in, so
 * OpenUnitPage() asks for a fatal failure before it touches the sub-window.
 */
#include "ui/kit/shell/OpenUnitPage.h"

#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "ui/kit/shell/CShellRun.h"
#include "ui/pages/CTabPosi.h"

void OpenUnitWindow(CShellRun& run, int position) {
    auto* posi = dynamic_cast<CTabPosi*>(run.Main().PageObject(0));
    ASSERT_NE(posi, nullptr);
    // Unlike update(), repaint() paints at once, so the picture is drawn before its areas are
    // read.
    posi->Window()->repaint();
    const auto& areas = posi->PictureAreas();
    const auto unit = std::find_if(areas.begin(), areas.end(),
                                   [position](const UnitPictureArea& area) { return area.nPosition == position; });
    ASSERT_NE(unit, areas.end()) << position;
    QTest::mouseDClick(posi->Window(), Qt::LeftButton, {},
                       QPoint((unit->left + unit->right) / 2, (unit->top + unit->bottom) / 2));
    ASSERT_TRUE(run.Sub(position).Window()->isVisible()) << position;
}

void OpenUnitPage(CShellRun& run, int position, SubPageId page) {
    OpenUnitWindow(run, position);
    if (testing::Test::HasFatalFailure()) return;
    QTabBar* tabs = run.Sub(position).TabCtrl()->TabBar();
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->tabText(tab) == CSubDlg::SubPageTitle(page))
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
}

/*
 * Tests each tab's rectangle against the bar and its title's text width; a tab exactly as wide as
 * its title passes.
 */
#include "ui/kit/CutTabTitles.h"

#include <QTabBar>

std::vector<QString> CutTabTitles(const QTabBar& bar) {
    std::vector<QString> cut;
    for (int i = 0; i < bar.count(); ++i) {
        const QRect tab = bar.tabRect(i);
        const bool inside = bar.rect().contains(tab);
        const bool wideEnough = tab.width() >= bar.fontMetrics().horizontalAdvance(bar.tabText(i));
        if (!inside || !wideEnough) cut.push_back(bar.tabText(i));
    }
    return cut;
}

#pragma once

#include <QString>
#include <vector>

class QTabBar;

// The titles of the bar's tabs a user cannot read whole: a tab that lies partly or wholly outside
// the bar (scrolled away behind its arrows) or that is narrower than its title.
std::vector<QString> CutTabTitles(const QTabBar& bar);

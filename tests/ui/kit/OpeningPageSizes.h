#pragma once

#include <QSize>

// The page area of the windows at their opening sizes, where a page shown alone for a picture is
// given the size it opens at in the program: the main window's five station pages and a unit
// sub-window's pages.
inline constexpr QSize kMainWindowPageSize(944, 589);
// The main window's page area at the window's minimum size (720 x 680, opening at 960 x 760).
inline constexpr QSize kMainWindowMinimumPageSize(704, 509);
inline constexpr QSize kSubWindowPageSize(624, 483);

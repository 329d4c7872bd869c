#pragma once

#include <QSize>

// The page area of the windows at their opening sizes, where a page shown alone for a picture is
// given the size it opens at in the program: the main window's five station pages and a unit
// sub-window's pages.
inline constexpr QSize kMainWindowPageSize(944, 589);
inline constexpr QSize kSubWindowPageSize(624, 483);

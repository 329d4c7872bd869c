#pragma once

#include <functional>

class QWidget;

// Runs action with the window of the next modal run once it is the active modal window and
// exposed, for dialogs a page builds and runs by itself; fails the test when none opens.
void WhenModalOpens(std::function<void(QWidget& window)> action);

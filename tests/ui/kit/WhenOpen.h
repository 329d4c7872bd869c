#pragma once

#include <functional>

class CTmplDlg;

// Runs action once the dialog's modal run has started and its window is exposed.
void WhenOpen(CTmplDlg& dialog, std::function<void()> action);

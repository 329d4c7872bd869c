#pragma once

#include "ui/units/SubPageId.h"

class CShellRun;

// As a user: a double click on the unit at the position in the picture of the main window's unit
// configuration page opens the unit's sub-window (a failed check when it does not show).
void OpenUnitWindow(CShellRun& run, int position);
// The same, then a click on the tab of the page in the sub-window.
void OpenUnitPage(CShellRun& run, int position, SubPageId page);

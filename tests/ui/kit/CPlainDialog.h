#pragma once

#include "ui/framework/CTmplDlg.h"

// A dialog with no controls of its own: a message-box owner, a window to run modally or a
// top-level window that a test needs.
class CPlainDialog : public CTmplDlg {
public:
    explicit CPlainDialog(CTmplDlg* parent = nullptr) : CTmplDlg(0, parent) {}

    bool IsOwnControl(QWidget*) override { return false; }
};

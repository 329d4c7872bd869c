#pragma once

#include "ui/framework/CDlgTmpTab.h"

// A tab page that shows nothing but keeps the tab-page protocol: the stand-in for a page class
// the program does not have.
class CEmptyPage : public CDlgTmpTab {
public:
    CEmptyPage(int templateId, CTmplDlg* parent) : CDlgTmpTab(templateId, parent) {}

    bool IsOwnControl(QWidget*) override { return false; }
};

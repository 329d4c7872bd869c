#pragma once

#include <QColor>
#include <QPointer>
#include <vector>

#include "ui/framework/CTmplDlg.h"
#include "ui/framework/DisableSomeTabsCtrl.h"

class CDlgTmpTab;

// The base of every window that holds tab pages: a tab control, a table of pages (owned by the
// derived window) whose windows are children of the tab control, and exactly the selected page
// visible while the window is shown.
class CDlgHaveTab : public CTmplDlg {
public:
    // The colour of the green bands the derived windows paint.
    static const QColor kBandColor;

    CDlgHaveTab(int templateId, CTmplDlg* parent);

    void AllocPages(int count);
    void SetPage(int index, CDlgTmpTab* page);
    CDlgTmpTab* Page(int index) const;
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    DisableSomeTabsCtrl* TabCtrl() const { return m_pTabCtrl; }

    // Creates the page's window hidden, as a child of the tab control, in its page area.
    bool CreatePageWindow(int index);
    void ShowSelectedPage();
    // A language change, or a connection state other than the last one, first ends every open
    // edit of the pages unwritten: it was typed for what the window showed before.
    void NotifyPages(int kind, int value);
    void LayoutPages();
    void DestroyPages();

protected:
    // The derived window makes its tab control with this in OnInitDialog.
    DisableSomeTabsCtrl* CreateTabCtrl(int controlId);
    void OnShowWindow(bool shown) override;

private:
    template <typename Visit>
    void ForEachPageWithWindow(Visit visit) const;

    QPointer<DisableSomeTabsCtrl> m_pTabCtrl;
    std::vector<CDlgTmpTab*> m_pages;
    int m_nNotifiedConnection = 0;
};

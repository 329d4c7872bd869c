/*
 * Manages the pages of a tab control through a table of pointers it does not own. A derived window
 * makes the tab control, sizes the table with AllocPages, enters its pages and then creates their
 * windows; entries that are null or have no window yet are passed over. Selection changes,
 * resizing and showing the window all come back here to swap or lay out the pages.
 */
#include "ui/framework/CDlgHaveTab.h"

#include <QWidget>

#include "ui/framework/CDlgTmpTab.h"

const QColor CDlgHaveTab::kBandColor(0, 167, 108);

CDlgHaveTab::CDlgHaveTab(int templateId, CTmplDlg* parent) : CTmplDlg(templateId, parent) {}

template <typename Visit>
void CDlgHaveTab::ForEachPageWithWindow(Visit visit) const {
    for (CDlgTmpTab* page : m_pages)
        if (page != nullptr && page->HasWindow()) visit(*page);
}

// Forgets the earlier entries without deleting them; a negative count gives an empty table.
void CDlgHaveTab::AllocPages(int count) { m_pages.assign(static_cast<size_t>(std::max(count, 0)), nullptr); }

void CDlgHaveTab::SetPage(int index, CDlgTmpTab* page) {
    if (index >= 0 && index < PageCount()) m_pages[static_cast<size_t>(index)] = page;
}

CDlgTmpTab* CDlgHaveTab::Page(int index) const {
    return index >= 0 && index < PageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

DisableSomeTabsCtrl* CDlgHaveTab::CreateTabCtrl(int controlId) {
    // A child of this dialog's window, which must therefore exist already. The QPointer turns null
    // when the control is destroyed.
    m_pTabCtrl = new DisableSomeTabsCtrl(Window());
    m_pTabCtrl->OnSelChange([this] { ShowSelectedPage(); });
    m_pTabCtrl->OnResized([this] { LayoutPages(); });
    RegisterControl(controlId, m_pTabCtrl);
    return m_pTabCtrl;
}

bool CDlgHaveTab::CreatePageWindow(int index) {
    CDlgTmpTab* page = Page(index);
    if (page == nullptr || m_pTabCtrl.isNull()) return false;
    if (!page->CreateWindow(m_pTabCtrl)) return false;
    // Hidden until ShowSelectedPage picks it, so creating several pages shows none of them.
    page->Window()->hide();
    page->Window()->setGeometry(m_pTabCtrl->DisplayArea());
    m_pTabCtrl->BindPage(index, page->Window());
    return true;
}

void CDlgHaveTab::ShowSelectedPage() {
    // With -1 no page matches, so all are hidden and none is shown.
    const int selected = m_pTabCtrl.isNull() ? -1 : m_pTabCtrl->GetCurSel();
    // Hide first, so that two pages never run their refresh at the same time.
    for (int i = 0; i < PageCount(); ++i)
        if (i != selected && Page(i) != nullptr && Page(i)->HasWindow()) Page(i)->Window()->hide();
    if (CDlgTmpTab* page = Page(selected); page != nullptr && page->HasWindow()) page->Window()->show();
}

void CDlgHaveTab::NotifyPages(int kind, int value) {
    // The remembered state starts at 0: a first (0, 0) leaves edits open, (0, 3) ends them, and a
    // repeated (0, 3) does not.
    const bool endsEdits = kind == 1 || (kind == 0 && value != m_nNotifiedConnection);
    if (kind == 0) m_nNotifiedConnection = value;
    ForEachPageWithWindow([kind, value, endsEdits](CDlgTmpTab& page) {
        if (endsEdits) page.DiscardEdits();
        page.NotifyState(kind, value);
    });
}

void CDlgHaveTab::LayoutPages() {
    if (m_pTabCtrl.isNull()) return;
    const QRect area = m_pTabCtrl->DisplayArea();
    ForEachPageWithWindow([&area](CDlgTmpTab& page) { page.Window()->setGeometry(area); });
    if (HasWindow()) Window()->repaint();
}

void CDlgHaveTab::DestroyPages() {
    ForEachPageWithWindow([](CDlgTmpTab& page) {
        page.Window()->hide();
        page.DestroyWindow();
    });
    if (!m_pTabCtrl.isNull()) m_pTabCtrl->DeleteAllItems();
    // From here Page() gives null for every index until AllocPages and SetPage fill the table
    // again.
    m_pages.clear();
}

void CDlgHaveTab::OnShowWindow(bool shown) {
    if (shown) {
        ShowSelectedPage();
        return;
    }
    ForEachPageWithWindow([](CDlgTmpTab& page) { page.Window()->hide(); });
}

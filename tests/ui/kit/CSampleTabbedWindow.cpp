/*
 * The window creates its page objects in the constructor, but their windows and tabs only in
 * BuildPages, once the tab control exists. RebuildPages repeats that second half on the same
 * objects, so their logs survive.
 */
#include "ui/kit/CSampleTabbedWindow.h"

#include <QWidget>

#include "ui/texts/LoadStringById.h"

namespace {

// Used in turn: a fourth page, index 3, gets 119 again.
const unsigned kTabTextIds[] = {119, 118, 117};

}  // namespace

CSampleTabbedWindow::CSampleTabbedWindow(CUItoDataIF* hub, int pageCount) : CDlgHaveTab(0, nullptr), m_pHub(hub) {
    for (int i = 0; i < pageCount; ++i) {
        m_pages.push_back(std::make_unique<CSamplePage>("page" + std::to_string(i), this));
        m_pages.back()->ShareLog(&m_log);
    }
}

bool CSampleTabbedWindow::IsOwnControl(QWidget*) { return false; }

bool CSampleTabbedWindow::OnInitDialog() {
    CreateTabCtrl(kTabCtrl);
    Window()->resize(480, 300);
    BuildPages();
    return true;
}

void CSampleTabbedWindow::BuildPages() {
    AllocPages(static_cast<int>(m_pages.size()));
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const int index = static_cast<int>(i);
        SetPage(index, m_pages[i].get());
        m_pages[i]->SetDataIF(m_pHub);
        CreatePageWindow(index);
        QString text;
        TabCtrl()->InsertItem(index, LoadStringById(text, kTabTextIds[i % 3]));
    }
    TabCtrl()->SetCurSel(0);
}

void CSampleTabbedWindow::RebuildPages() {
    DestroyPages();
    BuildPages();
    if (Window()->isVisible()) ShowSelectedPage();
}

void CSampleTabbedWindow::OnSize(int width, int height) {
    // The size can change before OnInitDialog has created the tab control. A size of 480 by 300
    // gives it 468 by 288.
    if (TabCtrl() != nullptr) TabCtrl()->setGeometry(6, 6, width - 12, height - 12);
}

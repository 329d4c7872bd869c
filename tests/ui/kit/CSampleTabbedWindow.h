#pragma once

#include <memory>
#include <vector>

#include "ui/framework/CDlgHaveTab.h"
#include "ui/kit/CSamplePage.h"

class CUItoDataIF;

// A tabbed window with sample pages, as the main window and the sub-windows build theirs: the
// tab control fills the window, one tab per page, the pages bound to the hub.
class CSampleTabbedWindow : public CDlgHaveTab {
public:
    static constexpr int kTabCtrl = 1000;

    CSampleTabbedWindow(CUItoDataIF* hub, int pageCount);

    bool IsOwnControl(QWidget* control) override;
    CSamplePage& SamplePage(int index) { return *m_pages[static_cast<size_t>(index)]; }
    // Creates the pages' windows and tabs again (as a sub-window does for another unit).
    void RebuildPages();
    std::vector<std::string>& Log() { return m_log; }

protected:
    bool OnInitDialog() override;
    void OnSize(int width, int height) override;

private:
    void BuildPages();

    CUItoDataIF* m_pHub;
    std::vector<std::unique_ptr<CSamplePage>> m_pages;
    std::vector<std::string> m_log;
};

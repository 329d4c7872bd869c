#pragma once

#include <QApplication>
#include <QWidget>
#include <initializer_list>
#include <memory>
#include <string>

#include "ui/framework/CDlgTmpTab.h"
#include "ui/framework/DisableSomeTabsCtrl.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/GuiTest.h"

// A station page shown in a host window over the fake hub (or a hub of the test's own kind
// derived from it), as its tab control would show it.
template <typename Page, typename Hub = CFakeHub>
class PageTestHost : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    void SetUp() override {
        GuiTest::SetUp();
        hub = std::make_unique<Hub>();
        host = std::make_unique<QWidget>();
        host->resize(1000, 720);
    }
    void TearDown() override {
        if (page) page->DestroyWindow();
        host->hide();
        page.reset();
        host.reset();
        GuiTest::TearDown();
    }
    // Loads the lines into the hub; false at the first line the model refuses.
    template <typename Lines = std::initializer_list<std::string>>
    bool Load(const Lines& lines) {
        for (const std::string& line : lines)
            if (!hub->Deliver(line)) {
                ADD_FAILURE() << "refused: " << line;
                return false;
            }
        return true;
    }
    // Makes the page's window in the host and shows both, which refreshes the page.
    Page& Show() {
        page = std::make_unique<Page>(nullptr);
        page->SetDataIF(hub.get());
        page->CreateWindow(host.get());
        page->Window()->resize(host->size());
        // A tab control as host holds the page under its first tab, as a tabbed window does.
        if (auto* tabs = dynamic_cast<DisableSomeTabsCtrl*>(host.get())) tabs->BindPage(0, page->Window());
        host->show();
        page->Window()->show();
        QApplication::processEvents();
        return *page;
    }

    std::unique_ptr<Hub> hub;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<Page> page;
};

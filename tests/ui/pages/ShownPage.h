#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "ui/framework/CDlgTmpTab.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/WaitUntil.h"

// A page of the kind on the hub, bound to the unit, with the connection state, shown and
// active as a top-level window; hidden again when it ends.
template <typename Page>
class ShownPage {
public:
    ShownPage(CFakeHub& hub, uint32_t unitIdWord, uint8_t unit, int connection = 1) {
        page.SetDataIF(&hub);
        page.CreateWindow();
        page.NotifyState(0, connection);
        page.SetUnit(unitIdWord, unit);
        page.Window()->show();
        page.Window()->activateWindow();
        exposed = WaitUntilExposed(page.Window());
    }
    ~ShownPage() {
        if (page.HasWindow()) page.Window()->hide();
    }
    ShownPage(const ShownPage&) = delete;
    ShownPage& operator=(const ShownPage&) = delete;

    Page* operator->() { return &page; }
    Page& operator*() { return page; }

    Page page;
    bool exposed = false;
};

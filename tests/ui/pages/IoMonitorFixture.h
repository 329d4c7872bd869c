#pragma once

#include <QString>
#include <memory>

#include "PageTestHost.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/CDrawnTexts.h"
#include "ui/kit/OpeningPageSizes.h"
#include "ui/kit/UserChoice.h"
#include "ui/pages/CIOList.h"
#include "ui/pages/CTabIOMntr.h"

// The I/O monitor shown over the fake hub at the size it opens at in the main window; cells are
// read from what the list draws.
class IoMonitorFixture : public PageTestHost<CTabIOMntr> {
protected:
    CIOList& ShowList() {
        Show();
        host->resize(kMainWindowPageSize);
        page->Window()->resize(host->size());
        QApplication::processEvents();
        CIOList& list = *page->List();
        page->UpdateView();
        return list;
    }
    std::unique_ptr<CDrawnTexts> Drawn(CIOList& list) {
        auto drawn = std::make_unique<CDrawnTexts>(list.viewport()->size());
        drawn->Render(*list.viewport());
        return drawn;
    }
    QString Cell(CIOList& list, int row, int column) { return Drawn(list)->JoinedIn(list.GetCellRect(row, column)); }
    // Clicks the mode in the box's pop-up, as the user does.
    void ChooseMode(int index) {
        ChooseItemByClickAt(page->ModeBox(), index);
        page->UpdateView();
    }
};

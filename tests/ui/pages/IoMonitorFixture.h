#pragma once

#include <QString>
#include <memory>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/CDrawnTexts.h"
#include "ui/kit/UserChoice.h"
#include "ui/pages/CIOList.h"
#include "ui/pages/CTabIOMntr.h"
#include "PageTestHost.h"

// The I/O monitor shown over the fake hub with every row in view; cells are read from what the
// list draws.
class IoMonitorFixture : public PageTestHost<CTabIOMntr> {
protected:
    CIOList& ShowList() {
        Show();
        CIOList& list = *page->List();
        list.setGeometry(0, 0, 980, 700);
        list.FitColumnWidths();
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

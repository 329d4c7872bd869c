#pragma once

#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "ui/kit/CFakeHub.h"
#include "ui/pages/CTabPosi.h"
#include "ui/pages/SubWindowShowIF.h"
#include "PageTestHost.h"

// A hub whose unit-order reply can name positions of its own choosing.
class CPositionHub : public CFakeHub {
public:
    std::vector<uint8_t> positions;  // by slot; slots past them as the station reported

    uint8_t GetUnitPosition(uint8_t slot) override {
        if (slot < positions.size()) return positions[slot];
        return CFakeHub::GetUnitPosition(slot);
    }
};

// The main window as the unit configuration page sees it: it records every sub-window asked for.
class CFakeMainWindow : public SubWindowShowIF {
public:
    std::vector<int> shown;

    void ShowSubWindow(int index) override { shown.push_back(index); }
};

// The unit configuration page over the fake hub and a fake main window, its picture frame set so
// that the picture area is the size a test names.
class UnitConfigurationFixture : public PageTestHost<CTabPosi, CPositionHub> {
protected:
    // Shows the page with a picture area of width x height and refreshes it.
    void Show(int width = 600, int height = 200) {
        PageTestHost::Show();
        page->SetMainWindow(&mainWindow);
        SetArea(width, height);
    }
    // The frame keeps its place; its left edge is 10 pixels left of the area's.
    void SetArea(int width, int height) {
        QWidget* frame = page->GetDlgItem(CTabPosi::kFrameId);
        frame->setGeometry(QRect(frame->geometry().topLeft(), QSize(width + 10, height)));
        page->UpdateView();
    }
    void ZoomOut() {
        SetArea(100, 200);
        page->Button(CTabPosi::kZoomOutId)->click();
    }
    QImage Grab() { return page->Window()->grab().toImage(); }
    const UnitPictureArea* AreaOf(int position) {
        for (const UnitPictureArea& area : page->PictureAreas())
            if (area.nPosition == position) return &area;
        return nullptr;
    }
    // A point of the unit's picture away from its LEDs.
    QPoint Inside(int position, int dx = 6, int dy = 150) {
        const UnitPictureArea* area = AreaOf(position);
        return area == nullptr ? QPoint(-1, -1) : QPoint(area->left + dx, area->top + dy);
    }

    CFakeMainWindow mainWindow;
};

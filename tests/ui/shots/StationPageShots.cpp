/*
 * Captures the unit configuration, the I/O monitor and the I/O memory page at the size of the main
 * window's pages. One template handles the life of a page, and each sample passes a lambda that
 * zooms, chooses a mode or selects a unit in between. Most samples draw the station of the hub
 * they are handed; one loads a larger station into a hub of its own.
 */
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CShotRegistry.h"
#include "ui/kit/OpeningPageSizes.h"
#include "ui/pages/CManifoldListCtl.h"
#include "ui/pages/CTabIOMem.h"
#include "ui/pages/CTabIOMntr.h"
#include "ui/pages/CTabPosi.h"

namespace {

// Makes the page's window over the hub, shows and refreshes it, lets prepare act on it as a user
// would, and hands it to capture.
template <typename Page, typename Prepare>
void ShowPage(CFakeHub& hub, const ShotSample::Capture& capture, Prepare prepare) {
    Page page(nullptr);
    page.SetDataIF(&hub);
    page.CreateWindow(nullptr);
    page.Window()->resize(kMainWindowPageSize);
    page.Window()->show();
    // Lets the show and resize events through first, so that the refresh works with the final
    // size.
    QApplication::processEvents();
    page.UpdateView();
    prepare(page);
    // Refreshed a second time, so that the picture shows what prepare has changed.
    page.UpdateView();
    capture(*page.Window());
    page.Window()->hide();
    page.DestroyWindow();
}

void ShowUnitConfiguration(CFakeHub& hub, const ShotSample::Capture& capture, bool zoomOut) {
    ShowPage<CTabPosi>(hub, capture, [zoomOut](CTabPosi& page) {
        if (zoomOut) page.Button(CTabPosi::kZoomOutId)->click();
        // Zooming moves and resizes the units, so the page is refreshed before the click position
        // is read from its picture areas.
        page.UpdateView();
        const UnitPictureArea& area = page.PictureAreas().at(2);
        // Clicks 5 to the right of and 20 below the area's top left corner: an area at (100, 40)
        // is clicked at (105, 60). Index 2 above makes it the third area, so the station needs at
        // least three.
        QTest::mouseClick(page.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(area.left + 5, area.top + 20));
    });
}

// The mode is an index into the mode box; the samples below pass 0 for binary, 1 for hexadecimal
// and 2 for decimal.
void ShowIoMonitor(CFakeHub& hub, const ShotSample::Capture& capture, int mode) {
    ShowPage<CTabIOMntr>(hub, capture, [mode](CTabIOMntr& page) {
        page.ModeBox()->setCurrentIndex(mode);
        // Setting the index is a change made by code; hidePopup adds the closing of the pop-up
        // with which a user's choice ends.
        page.ModeBox()->hidePopup();
    });
}

const ShotRegistration kZoomedIn("unit_configuration_zoomed_in",
                                 [](CFakeHub& hub, const ShotSample::Capture& capture) {
                                     ShowUnitConfiguration(hub, capture, false);
                                 });
const ShotRegistration kZoomedOut("unit_configuration_zoomed_out",
                                  [](CFakeHub& hub, const ShotSample::Capture& capture) {
                                      ShowUnitConfiguration(hub, capture, true);
                                  });
const ShotRegistration kStation18("unit_configuration_station18", [](CFakeHub&,
                                                                     const ShotSample::Capture& capture) {
    // Takes the place of the hub passed in, whose parameter is left unnamed, because this sample
    // needs another station.
    CFakeHub hub;
    // Zoomed out, every unit of the station shows at once.
    if (hub.LoadStation("station18"))
        ShowPage<CTabPosi>(hub, capture, [](CTabPosi& page) { page.Button(CTabPosi::kZoomOutId)->click(); });
});
const ShotRegistration kMonitorBin("io_monitor_bin", [](CFakeHub& hub, const ShotSample::Capture& capture) {
    ShowIoMonitor(hub, capture, 0);
});
const ShotRegistration kMonitorHex("io_monitor_hex", [](CFakeHub& hub, const ShotSample::Capture& capture) {
    ShowIoMonitor(hub, capture, 1);
});
const ShotRegistration kMonitorDec("io_monitor_dec", [](CFakeHub& hub, const ShotSample::Capture& capture) {
    ShowIoMonitor(hub, capture, 2);
});
const ShotRegistration kMemory("io_memory_unit_selected", [](CFakeHub& hub, const ShotSample::Capture& capture) {
    ShowPage<CTabIOMem>(hub, capture, [](CTabIOMem& page) {
        CManifoldListCtl* list = page.UnitList();
        // Selects row 3, the fourth. Item rectangles are relative to the viewport, so the click is
        // sent there and not to the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->GetItemRect(3).center());
    });
});

}  // namespace
